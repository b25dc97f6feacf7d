#pragma once

#include <QString>

#include <optional>

// Receipts numbered from a sequence of their own, one number for each receipt handed to a guest.
// (Ledger rows written before keep the references they were booked under.)
namespace Receipts
{

// Takes the next number for a receipt of that folio (0 for a stay not yet checked in), covering
// its lines up to lastLine, and records who issued it and when: "R-000042". No value, with the
// reason, when it cannot be written.
std::optional<QString> issue(qint64 folioNo, qint64 lastLine, QString* error = nullptr);

QString numberText(qint64 number);

} // namespace Receipts
