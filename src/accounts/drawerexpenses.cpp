#include "accounts/drawerexpenses.h"

#include "data/database.h"
#include "data/session.h"
#include "data/storedvalues.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace DrawerExpenses
{

bool record(const Ledger::Row& expense, bool fromDrawer, const QDateTime& at, QString* error)
{
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            if (!Ledger::append(expense, failure))
                return false;
            if (!fromDrawer)
                return true;
            return Database::execute(
                QStringLiteral("INSERT INTO DrawerExpense_Table (UserName, PaidOn, PaidAt, RefNo, Name, Purpose, "
                               "AmountSen) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                { Session::userOfRecord(), at.date(), at.time(), expense.reference,
                    expense.name, expense.purpose, expense.amount.value_or(Money()).sen() },
                failure);
        },
        error);
}

std::optional<Total> ofUser(const QString& user, const QDateTime& after, const QDateTime& upTo, QString* error)
{
    QString sql = QStringLiteral("SELECT count(*), coalesce(sum(AmountSen), 0) FROM DrawerExpense_Table "
                                 "WHERE UserName = ? AND ")
        + StoredValues::upToSql(QStringLiteral("PaidOn"), QStringLiteral("PaidAt"));
    QVariantList values { user };
    values << StoredValues::momentValues(upTo);
    if (after.isValid()) {
        sql += QStringLiteral(" AND ") + StoredValues::afterSql(QStringLiteral("PaidOn"), QStringLiteral("PaidAt"));
        values << StoredValues::momentValues(after);
    }
    QSqlQuery query = Database::select(sql, values);
    if (!query.next()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return Total { query.value(0).toInt(), Money::fromSen(query.value(1).toLongLong()) };
}

} // namespace DrawerExpenses
