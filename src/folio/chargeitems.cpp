/*
 * Reads and writes the list of charge items. save checks an item in two stages. refusalOf needs no
 * database and runs first. Then, inside one Transaction::run unit, come the CHIEF right, the count
 * of items already using the name, and the write. Because of this, no other desk can add the same
 * name between the count and the insert. Items are only marked retired, never deleted.
 */
#include "folio/chargeitems.h"

#include "data/database.h"
#include "data/rights.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ChargeItems
{
namespace
{

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

TextRules::Field nameField(const QString& name)
{
    return { QStringLiteral("the item's name"), name, TextRules::kName };
}

namespace
{

QString refusalOf(const Item& item)
{
    // The name is trimmed before every check, so a name of spaces alone counts as blank.
    if (item.name.trimmed().isEmpty())
        return QStringLiteral("Type the item's name.");
    if (const QString refused = TextRules::refusal(nameField(item.name.trimmed())); !refused.isEmpty())
        return refused;
    // Money() is zero, so only a negative amount or one beyond Money's limit is refused.
    if (item.unitAmount < Money() || !item.unitAmount.withinLimit())
        return QStringLiteral("The item's amount must be 0 or more, and within what the program holds.");
    return {};
}

bool nameTaken(const Item& item, QString* error, bool* taken)
{
    // lower() on both sides makes "Minibar" and "MINIBAR" clash. Only items in use are compared.
    // ItemNo <> ? leaves out the item being changed, so saving an item under its own name passes.
    // For a new item the number is 0.
    QSqlQuery found = Database::select(QStringLiteral("SELECT count(*) FROM ChargeItem_Table WHERE lower(Name) = "
                                                      "lower(?) AND Retired = 0 AND ItemNo <> ?"),
        { item.name.trimmed(), item.no });
    // count(*) always yields one row, so no row means the query itself failed.
    if (!found.next()) {
        setError(error, found.lastError().text());
        return false;
    }
    *taken = found.value(0).toLongLong() > 0;
    return true;
}

} // namespace

std::optional<QVector<Item>> list(bool withRetired, QString* error)
{
    QSqlQuery found
        = Database::select(QStringLiteral("SELECT ItemNo, Name, UnitSen, Taxable, Retired FROM "
                                          "ChargeItem_Table WHERE Retired = 0 OR Retired = ? ORDER BY Name, ItemNo"),
            { withRetired ? 1 : 0 });
    if (!found.isActive()) {
        setError(error, found.lastError().text());
        return std::nullopt;
    }
    QVector<Item> items;
    while (found.next())
        items << Item { found.value(0).toLongLong(), found.value(1).toString(),
            Money::fromSen(found.value(2).toLongLong()), found.value(3).toInt() != 0, found.value(4).toInt() != 0 };
    return items;
}

bool save(const Item& item, QString* error)
{
    const QString refusal = refusalOf(item);
    if (!refusal.isEmpty()) {
        setError(error, refusal);
        return false;
    }
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            bool taken = false;
            if (!Rights::check(Rights::Holder::Chief, QStringLiteral("change the charge items"), failure)
                || !nameTaken(item, failure, &taken))
                return false;
            if (taken) {
                setError(failure, QStringLiteral("There is already an item called \"%1\".").arg(item.name.trimmed()));
                return false;
            }
            // A number above 0 means an existing item. The update leaves Retired as it is, so
            // saving never brings a retired item back.
            if (item.no > 0)
                return Database::execute(
                    QStringLiteral("UPDATE ChargeItem_Table SET Name = ?, UnitSen = ?, Taxable = ? WHERE ItemNo = ?"),
                    { item.name.trimmed(), item.unitAmount.sen(), item.taxable ? 1 : 0, item.no }, failure);
            // A new item is always written as in use.
            return Database::execute(
                QStringLiteral("INSERT INTO ChargeItem_Table (Name, UnitSen, Taxable, Retired) VALUES (?, ?, ?, 0)"),
                { item.name.trimmed(), item.unitAmount.sen(), item.taxable ? 1 : 0 }, failure);
        },
        error);
}

bool retire(qint64 itemNo, QString* error)
{
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            // The && stops before the update when the right is refused.
            return Rights::check(Rights::Holder::Chief, QStringLiteral("retire a charge item"), failure)
                && Database::execute(
                    QStringLiteral("UPDATE ChargeItem_Table SET Retired = 1 WHERE ItemNo = ?"), { itemNo }, failure);
        },
        error);
}

} // namespace ChargeItems
