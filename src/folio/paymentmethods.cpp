/*
 * Reads, adds and retires the desk's payment methods in PayMethod_Table. A method is only ever
 * flagged Retired and is never deleted. Both writes check their input first. They then run the
 * CHIEF rights check and the change inside one Transaction::run, so a caller without the right
 * changes nothing. isInUse is a plain read through list.
 */
#include "folio/paymentmethods.h"

#include "data/database.h"
#include "data/rights.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace PaymentMethods
{

std::optional<QStringList> list(bool withRetired, QString* error)
{
    // The bound value is 1 only when retired methods are wanted, so the OR adds them; otherwise
    // both tests ask for 0. Sorting by Retired first puts every retired method after the active
    // ones, each group in MethodNo order.
    QSqlQuery found
        = Database::select(QStringLiteral("SELECT Name FROM PayMethod_Table WHERE Retired = 0 OR Retired = ? "
                                          "ORDER BY Retired, MethodNo"),
            { withRetired ? 1 : 0 });
    if (!found.isActive()) {
        if (error)
            *error = found.lastError().text();
        return std::nullopt;
    }
    QStringList names;
    while (found.next())
        names << found.value(0).toString();
    return names;
}

TextRules::Field nameField(const QString& name)
{
    return { QStringLiteral("the payment method's name"), name, TextRules::kName };
}

bool add(const QString& name, QString* error)
{
    const QString trimmed = name.trimmed();
    const QString refused = trimmed.isEmpty() ? QStringLiteral("Type the payment method's name.")
                                              : TextRules::refusal(nameField(trimmed));
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            int revived = 0;
            if (!Rights::check(Rights::Holder::Chief, QStringLiteral("change the payment methods"), failure))
                return false;
            // This case-blind update revives a retired row and also matches an active one. Adding
            // "card" while "Card" is in use sets revived to 1 and inserts nothing, so no second
            // row of that name is made.
            if (!Database::execute(
                    QStringLiteral("UPDATE PayMethod_Table SET Retired = 0 WHERE lower(Name) = lower(?)"), { trimmed },
                    failure, &revived))
                return false;
            return revived > 0
                || Database::execute(
                    QStringLiteral("INSERT INTO PayMethod_Table (Name, Retired) VALUES (?, 0)"), { trimmed }, failure);
        },
        error);
}

bool retire(const QString& name, QString* error)
{
    // Cash is refused whatever its case or surrounding spaces, while the update below matches the
    // name exactly as given.
    if (name.trimmed().compare(QLatin1String(kCash), Qt::CaseInsensitive) == 0) {
        if (error)
            *error = QStringLiteral("Cash is always taken: it cannot be retired.");
        return false;
    }
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            return Rights::check(Rights::Holder::Chief, QStringLiteral("change the payment methods"), failure)
                && Database::execute(
                    QStringLiteral("UPDATE PayMethod_Table SET Retired = 1 WHERE Name = ?"), { name }, failure);
        },
        error);
}

bool isInUse(const QString& name, QString* error)
{
    const std::optional<QStringList> names = list(false, error);
    // A failed read gives false, with the error set by list. The match is exact, case included,
    // and counts only active methods.
    return names && names->contains(name);
}

} // namespace PaymentMethods
