/*
 * Records cash expenses and reads them back for the shift close. record checks the texts and the
 * amount before touching the database. Inside one transaction it then checks the Administrator
 * right, appends the ledger row and, only for drawer payments, inserts the drawer row; any false
 * return ends it. ofUser, lastExpense and expenseBefore read the drawer table through its
 * ExpenseNo numbering, so a close can count one user's expenses within a numbered range.
 */
#include "accounts/drawerexpenses.h"

#include "data/database.h"
#include "data/rights.h"
#include "data/session.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace DrawerExpenses
{
namespace
{

const QString kTable = QStringLiteral("DrawerExpense_Table");
const QString kExpenseNo = QStringLiteral("ExpenseNo");

} // namespace

// The guest payment screen checks this same list before calling record, so the screen and record
// refuse the same texts.
QVector<TextRules::Field> textFields(const Ledger::Row& expense)
{
    return { { QStringLiteral("the person's name"), expense.name, TextRules::kName },
        { QStringLiteral("the reference"), expense.reference, TextRules::kShort },
        { QStringLiteral("the purpose"), expense.purpose, TextRules::kPurpose } };
}

bool record(const Ledger::Row& expense, bool fromDrawer, const QDateTime& at, QString* error)
{
    // Runs before Transaction::run, so refused input never opens a transaction or reaches the
    // rights check.
    const std::optional<TextRules::Fault> fault = TextRules::check(textFields(expense));
    // A negative expense would raise the profit and the cash the drawer should hold.
    if (fault || !expense.amount || *expense.amount <= Money()) {
        if (error)
            *error = fault ? fault->message : QStringLiteral("An expense must be above zero.");
        return false;
    }
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            // The right is checked first inside the transaction, so a refused user gets no ledger
            // row and no drawer row.
            if (!Rights::check(Rights::Holder::Administrator, QStringLiteral("enter an expense"), failure)
                || !Ledger::append(expense, failure))
                return false;
            // An expense not paid from the drawer ends after its ledger row and is never counted
            // against a shift.
            if (!fromDrawer)
                return true;
            return Database::execute(
                QStringLiteral("INSERT INTO DrawerExpense_Table (UserName, PaidOn, PaidAt, RefNo, Name, Purpose, "
                               "AmountSen) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                { Session::userOfRecord(), at.date(), at.time(), expense.reference, expense.name, expense.purpose,
                    expense.amount.value_or(Money()).sen() },
                failure);
        },
        error);
}

std::optional<Total> ofUser(const QString& user, const NumberedRows::Range& expenses, QString* error)
{
    // The range's SQL is appended after the trailing AND. coalesce turns the NULL sum of an empty
    // range into 0, so no expenses gives a count of 0 and a zero amount.
    QSqlQuery query = Database::select(QStringLiteral("SELECT count(*), coalesce(sum(AmountSen), 0) FROM "
                                                      "DrawerExpense_Table WHERE UserName = ? AND ")
            + expenses.sql(kExpenseNo),
        QVariantList { user } + expenses.values());
    // An aggregate query yields one row whenever it runs, so a missing row means the query failed.
    if (!query.next()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return Total { query.value(0).toInt(), Money::fromSen(query.value(1).toLongLong()) };
}

std::optional<qint64> lastExpense(QString* error) { return NumberedRows::last(kTable, kExpenseNo, error); }

std::optional<qint64> expenseBefore(const QDateTime& moment, QString* error)
{
    return NumberedRows::before(kTable, kExpenseNo, QStringLiteral("PaidOn"), QStringLiteral("PaidAt"), moment, error);
}

} // namespace DrawerExpenses
