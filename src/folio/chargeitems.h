#pragma once

#include "data/money.h"
#include "data/textrules.h"

#include <QString>
#include <QVector>

#include <optional>

// What the desk may post to a folio as an extra charge (minibar, laundry, a late check-out...).
// An item is retired, never deleted: folio lines and invoices keep naming it.
namespace ChargeItems
{

struct Item {
    qint64 no = 0;
    QString name;
    Money unitAmount; // the default; the clerk may change it on a posting
    bool taxable = true;
    bool retired = false;
};

// In name order; retired ones only when asked for. No value, with the reason, on a failed read.
std::optional<QVector<Item>> list(bool withRetired, QString* error = nullptr);
// Adds an item, or changes the one of that number (its name, amount and taxable mark). A blank
// name, a negative amount or a name another item in use has is refused with the reason. Both
// writes are CHIEF's only.
// The item's name as the text rules see it; a name they refuse is not saved.
TextRules::Field nameField(const QString& name);
bool save(const Item& item, QString* error = nullptr);
bool retire(qint64 itemNo, QString* error = nullptr);

} // namespace ChargeItems
