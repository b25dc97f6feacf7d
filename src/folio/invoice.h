#pragma once

#include <QString>

#include <optional>

// Numbered invoices of a folio. A number comes from one unbroken sequence per hotel and is never
// given twice; the invoice's text is kept with it, so a reprint is the same invoice marked "COPY".
// A folio posted to since its last invoice gets a new number.
namespace Invoices
{

struct Printed {
    QString number; // INV-000001
    QString text; // what is printed, line by line
    bool copy = false;
};

QString numberText(qint64 number);

// The folio's invoice: a new one, or the last one again when nothing was posted since. No value,
// with the reason, for a folio with no line or when it cannot be written.
std::optional<Printed> issue(qint64 folioNo, QString* error = nullptr);

} // namespace Invoices
