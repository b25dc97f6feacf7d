/*
 * Works out a clerk's shift. The span runs from the clerk's last close, or from the current login
 * when there is none, up to now. It counts that clerk's folio payments, refunds and drawer
 * expenses by their row numbers in that span. open() assembles such a shift for display; close()
 * stores it with the counted cash, its takings by method and its report in one transaction. Each
 * close keeps the last line and expense numbers it counted, so the next shift starts after them.
 * closedOn and openOn give DayBook a day's closed and still running shifts.
 */
#include "closing/shiftbook.h"

#include "accounts/drawerexpenses.h"
#include "closing/closingtext.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/rights.h"
#include "data/session.h"
#include "data/storedvalues.h"
#include "data/transaction.h"
#include "data/userlog.h"
#include "folio/foliostore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ShiftBook
{
namespace
{

// Tags shift-close rows in CloseFigure_Table, which day closes share under their own kind.
const QString kShiftKind = QStringLiteral("Shift");
// Section names of a method's two stored rows; readTakings treats any section other than Paid as
// refunds.
const QString kPaidSection = QStringLiteral("Paid");
const QString kRefundedSection = QStringLiteral("Refunded");
const QString kLogIn = QStringLiteral("Log In");

// Unlike the day book's helper, this overwrites: the last message set is the one kept.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// A stored row with no valid date, such as a shift whose start was never found, gives an invalid
// moment.
QDateTime momentOf(const QVariant& day, const QVariant& time)
{
    const QDate date = StoredValues::date(day);
    return date.isValid() ? QDateTime(date, StoredValues::time(time)) : QDateTime();
}

QString momentText(const QDateTime& moment) { return moment.isValid() ? Formats::moment(moment) : QStringLiteral("-"); }

// The user's login nearest to a moment: the first after it, or the last up to it.
QDateTime login(const QString& user, const QDateTime& moment, bool firstAfter, QString* error)
{
    const QString sql = firstAfter
        ? QStringLiteral("SELECT LogDate, LogTime FROM userlog_Table WHERE UserName = ? AND Activity = ? AND %1 "
                         "ORDER BY LogDate, LogTime LIMIT 1")
              .arg(StoredValues::afterSql(QStringLiteral("LogDate"), QStringLiteral("LogTime")))
        : QStringLiteral("SELECT LogDate, LogTime FROM userlog_Table WHERE UserName = ? AND Activity = ? AND %1 "
                         "ORDER BY LogDate DESC, LogTime DESC LIMIT 1")
              .arg(StoredValues::upToSql(QStringLiteral("LogDate"), QStringLiteral("LogTime")));
    QVariantList values { user, kLogIn };
    values << StoredValues::momentValues(moment);
    QSqlQuery query = Database::select(sql, values);
    if (!query.isActive())
        setError(error, query.lastError().text());
    return query.next() ? momentOf(query.value(0), query.value(1)) : QDateTime();
}

// The clerk's latest close, or all zeros when there is none. `at` is where that shift ended,
// nextFloat is the cash it left in the drawer, and the two numbers are the last folio line and
// drawer expense it counted.
struct PreviousClose {
    qint64 no = 0;
    QDateTime at;
    Money nextFloat;
    qint64 lastLine = 0;
    qint64 lastExpense = 0;
};

// Newest ShiftNo for the user; a clerk who never closed a shift gets a zero record, so their float
// starts at 0 and their ranges start from row 0.
std::optional<PreviousClose> previousClose(const QString& user, QString* error)
{
    QSqlQuery query = Database::select(QStringLiteral("SELECT ShiftNo, ToOn, ToAt, NextFloatSen, LastLineNo, "
                                                      "LastExpenseNo FROM ShiftClose_Table "
                                                      "WHERE UserName = ? ORDER BY ShiftNo DESC LIMIT 1"),
        { user });
    if (!query.isActive()) {
        setError(error, query.lastError().text());
        return std::nullopt;
    }
    if (!query.next())
        return PreviousClose();
    return PreviousClose { query.value(0).toLongLong(), momentOf(query.value(1), query.value(2)),
        Money::fromSen(query.value(3).toLongLong()), query.value(4).toLongLong(), query.value(5).toLongLong() };
}

// The column order here is the one shiftOfRow reads by index; the trailing space lets a WHERE
// clause be appended.
QString shiftColumnsSql()
{
    return QStringLiteral("SELECT ShiftNo, UserName, FromOn, FromAt, ToOn, ToAt, FloatSen, ExpenseCount, "
                          "CashExpenseSen, CountedSen, NextFloatSen, Note FROM ShiftClose_Table ");
}

Shift shiftOfRow(const QSqlQuery& q)
{
    Shift shift;
    shift.no = q.value(0).toLongLong();
    shift.user = q.value(1).toString();
    shift.from = momentOf(q.value(2), q.value(3));
    shift.to = momentOf(q.value(4), q.value(5));
    shift.openingFloat = Money::fromSen(q.value(6).toLongLong());
    shift.expenseCount = q.value(7).toInt();
    shift.cashExpenses = Money::fromSen(q.value(8).toLongLong());
    shift.counted = Money::fromSen(q.value(9).toLongLong());
    shift.nextFloat = Money::fromSen(q.value(10).toLongLong());
    shift.note = q.value(11).toString();
    return shift;
}

// The takings by method stored with the close.
bool readTakings(Shift& shift, QString* error)
{
    QSqlQuery query = Database::select(QStringLiteral("SELECT Section, Label, LineCount, AmountSen FROM "
                                                      "CloseFigure_Table WHERE CloseKind = ? AND CloseNo = ? "
                                                      "ORDER BY Label"),
        { kShiftKind, shift.no });
    if (!query.isActive()) {
        setError(error, query.lastError().text());
        return false;
    }
    while (query.next()) {
        const QString method = query.value(1).toString();
        auto found = std::find_if(shift.takings.methods.begin(), shift.takings.methods.end(),
            [&](const Takings::ByMethod& m) { return m.method == method; });
        if (found == shift.takings.methods.end()) {
            Takings::ByMethod added;
            added.method = method;
            shift.takings.methods << added;
            found = shift.takings.methods.end() - 1;
        }
        const int count = query.value(2).toInt();
        const Money amount = Money::fromSen(query.value(3).toLongLong());
        if (query.value(0).toString() == kPaidSection) {
            found->payments = count;
            found->paid = amount;
        } else {
            found->refunds = count;
            found->refunded = amount;
        }
    }
    return true;
}

// Writes both rows for every method, even when a count is 0, which readTakings later merges back
// by method; it needs shift.no to be set already.
bool writeFigures(const Shift& shift, QString* error)
{
    for (const Takings::ByMethod& m : shift.takings.methods) {
        for (const auto& [section, count, amount] : { std::tuple { kPaidSection, m.payments, m.paid },
                 std::tuple { kRefundedSection, m.refunds, m.refunded } }) {
            if (!Database::execute(QStringLiteral("INSERT INTO CloseFigure_Table (CloseKind, CloseNo, Section, Label, "
                                                  "LineCount, AmountSen) VALUES (?, ?, ?, ?, ?, ?)"),
                    { kShiftKind, shift.no, section, m.method, count, amount.sen() }, error))
                return false;
        }
    }
    return true;
}

// The note must pass TextRules, and the counted cash and the next float (0 when not given) must
// each be at least 0 and within Money's limit.
bool acceptable(const Count& count, QString* error)
{
    if (const QString refused = TextRules::refusal(noteField(count.note)); !refused.isEmpty()) {
        setError(error, refused);
        return false;
    }
    for (Money amount : { count.counted, count.nextFloat.value_or(Money()) }) {
        if (amount < Money()) {
            setError(error, QStringLiteral("An amount of cash cannot be below 0."));
            return false;
        }
        if (!amount.withinLimit()) {
            setError(error, amount.pastLimitRefusal());
            return false;
        }
    }
    return true;
}

// Whether the user logged in after their previous close, or took money or paid an expense that
// was written after it, on the day.
bool activeAfter(const QString& user, const QDate& day, const PreviousClose& previous, QString* error)
{
    const QString payment = QString::fromLatin1(FolioStore::kPayment);
    const QString refund = QString::fromLatin1(FolioStore::kRefund);
    QString logins = QStringLiteral("SELECT 1 FROM userlog_Table WHERE UserName = ? AND LogDate = ? AND Activity = ?");
    QVariantList loginValues { user, day, kLogIn };
    // With no close ever made, every login of the day counts; the number limits of 0 already admit
    // every line and expense.
    if (previous.no > 0) {
        logins
            += QStringLiteral(" AND ") + StoredValues::afterSql(QStringLiteral("LogDate"), QStringLiteral("LogTime"));
        loginValues << StoredValues::momentValues(previous.at);
    }
    const std::pair<QString, QVariantList> sources[] = {
        { logins, loginValues },
        { QStringLiteral("SELECT 1 FROM FolioLine_Table WHERE UserName = ? AND PostedOn = ? AND Kind IN (?, ?) "
                         "AND LineNo > ?"),
            { user, day, payment, refund, previous.lastLine } },
        { QStringLiteral("SELECT 1 FROM DrawerExpense_Table WHERE UserName = ? AND PaidOn = ? AND ExpenseNo > ?"),
            { user, day, previous.lastExpense } },
    };
    for (const auto& [sql, values] : sources) {
        QSqlQuery query = Database::select(sql + QStringLiteral(" LIMIT 1"), values);
        if (!query.isActive()) {
            setError(error, query.lastError().text());
            return false;
        }
        if (query.next())
            return true;
    }
    return false;
}

// The rows the shift counts: those written after the previous close (money taken after a close
// belongs to the next shift, even before a new login), or for a user who never closed a shift,
// from this session's login (its second included); up to the last row written now.
bool readRanges(Shift& shift, const PreviousClose& previous, QString* error)
{
    const std::optional<qint64> lastLine = Takings::lastLine(error);
    const std::optional<qint64> lastExpense = DrawerExpenses::lastExpense(error);
    std::optional<qint64> lineBefore = previous.lastLine;
    std::optional<qint64> expenseBefore = previous.lastExpense;
    if (previous.no == 0 && shift.from.isValid()) {
        lineBefore = Takings::lineBefore(shift.from, error);
        expenseBefore = DrawerExpenses::expenseBefore(shift.from, error);
    }
    // Any one of the four reads failing fails the shift, its message already in `error`.
    if (!lastLine || !lastExpense || !lineBefore || !expenseBefore)
        return false;
    shift.lines = { *lineBefore, *lastLine };
    shift.expenses = { *expenseBefore, *lastExpense };
    return true;
}

} // namespace

// previousNo records which close this shift follows; close() compares it to detect a close made
// elsewhere since. The opening float is the next float left by the previous close.
std::optional<Shift> open(const QString& user, const QDateTime& now, QString* error)
{
    QString problem;
    const std::optional<PreviousClose> previous = previousClose(user, &problem);
    if (!previous) {
        setError(error, problem);
        return std::nullopt;
    }
    Shift shift;
    shift.user = user;
    shift.to = now;
    shift.previousNo = previous->no;
    shift.openingFloat = previous->nextFloat;
    // After a close, the shift starts at the first login following it, or at the close's own end
    // when the clerk has not logged in since; without a close, it starts at the latest login up to
    // now.
    if (previous->no > 0) {
        shift.from = login(user, previous->at, true, &problem);
        if (!shift.from.isValid())
            shift.from = previous->at;
    } else {
        shift.from = login(user, now, false, &problem);
    }
    // login() reports failure only through `problem`, so it is checked here before the ranges are
    // read.
    if (!problem.isEmpty() || !readRanges(shift, *previous, &problem)) {
        setError(error, problem);
        return std::nullopt;
    }
    const std::optional<Takings::Summary> takings = Takings::ofUser(user, shift.lines, &problem);
    const std::optional<DrawerExpenses::Total> expenses = DrawerExpenses::ofUser(user, shift.expenses, &problem);
    if (!takings || !expenses) {
        setError(error, problem);
        return std::nullopt;
    }
    shift.takings = *takings;
    shift.expenseCount = expenses->count;
    shift.cashExpenses = expenses->amount;
    return shift;
}

// Describes the note to TextRules: its label in messages, its text and the rule it is held to.
TextRules::Field noteField(const QString& note) { return { QStringLiteral("the note"), note, TextRules::kPurpose }; }

std::optional<Shift> close(const Shift& open, const Count& count, QString* error)
{
    if (!acceptable(count, error))
        return std::nullopt;
    Shift closed = open;
    closed.counted = count.counted;
    // With no next float given, the whole count stays in the drawer: counting 500.00 with no next
    // float makes 500.00 the next float.
    closed.nextFloat = count.nextFloat.value_or(count.counted);
    closed.note = count.note.trimmed();
    const bool done = Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            if (!Rights::check(Rights::Holder::LoggedIn, QStringLiteral("close a shift"), failure))
                return false;
            // A shift may be closed only by its own clerk, who must be the one logged in.
            if (closed.user != Session::currentUser()) {
                setError(failure, QStringLiteral("Only %1 may close the shift of %1.").arg(closed.user));
                return false;
            }
            const std::optional<PreviousClose> previous = previousClose(closed.user, failure);
            if (!previous)
                return false;
            // The clerk's newest close must still be the one open() saw; otherwise another desk
            // closed this shift first and its rows are already counted.
            if (previous->no != open.previousNo) {
                setError(failure, QStringLiteral("This shift was closed meanwhile at another desk."));
                return false;
            }
            // An unknown start is stored as null date and time, which momentOf later reads back as
            // an invalid moment.
            const QVariant from = closed.from.isValid() ? QVariant(closed.from.date()) : QVariant();
            const QVariant fromTime = closed.from.isValid() ? QVariant(closed.from.time()) : QVariant();
            if (!Database::execute(
                    QStringLiteral("INSERT INTO ShiftClose_Table (UserName, FromOn, FromAt, ToOn, ToAt, LastLineNo, "
                                   "LastExpenseNo, FloatSen, CashInSen, CashOutSen, ExpenseCount, CashExpenseSen, "
                                   "ExpectedSen, CountedSen, DifferenceSen, TakingsSen, NextFloatSen, Note) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    { closed.user, from, fromTime, closed.to.date(), closed.to.time(), closed.lines.upTo,
                        closed.expenses.upTo, closed.openingFloat.sen(), closed.cashPayments().sen(),
                        closed.cashRefunds().sen(), closed.expenseCount, closed.cashExpenses.sen(),
                        closed.cashExpected().sen(), closed.counted.sen(), closed.difference().sen(),
                        closed.takings.net().sen(), closed.nextFloat.sen(), closed.note },
                    failure))
                return false;
            // Inside the transaction, the clerk's highest ShiftNo is the row just inserted; its
            // number keys the figure rows and appears in the report, so both wait until it is
            // known.
            QSqlQuery number = Database::select(
                QStringLiteral("SELECT max(ShiftNo) FROM ShiftClose_Table WHERE UserName = ?"), { closed.user });
            if (!number.next()) {
                setError(failure, number.lastError().text());
                return false;
            }
            closed.no = number.value(0).toLongLong();
            QString reason;
            if (!writeFigures(closed, failure)
                || !Database::execute(QStringLiteral("UPDATE ShiftClose_Table SET Report = ? WHERE ShiftNo = ?"),
                    { reportText(closed), closed.no }, failure))
                return false;
            // The log row takes the shift's end moment, so it matches the stored ToOn and ToAt.
            if (!appendUserLog(QStringLiteral("Close Shift"), closed.to, &reason)) {
                setError(failure, QStringLiteral("The user log could not be written: %1").arg(reason));
                return false;
            }
            return true;
        },
        error);
    if (!done)
        return std::nullopt;
    return closed;
}

// While the shift is open, the report stops at the expected cash, and the number line reads
// "(open)". A refund line appears only when a method had refunds, shown as a negative amount, as
// the drawer's outgoing cash is.
QString reportText(const Shift& shift)
{
    ClosingText text(QStringLiteral("Shift Report"));
    text.figure(QStringLiteral("Shift No."), shift.isOpen() ? QStringLiteral("(open)") : QString::number(shift.no));
    text.figure(QStringLiteral("Clerk"), shift.user);
    text.figure(QStringLiteral("From"), momentText(shift.from));
    text.figure(QStringLiteral("To"), momentText(shift.to));
    text.heading(QStringLiteral("Takings by method"));
    for (const Takings::ByMethod& m : shift.takings.methods) {
        text.countedMoney(m.method, m.payments, m.paid);
        if (m.refunds > 0 || m.refunded != Money())
            text.countedMoney(m.method + QStringLiteral(" refunds"), m.refunds, -m.refunded);
    }
    text.countedMoney(QStringLiteral("Total"), shift.takings.count(), shift.takings.net());
    text.heading(QStringLiteral("Cash drawer"));
    text.money(QStringLiteral("Opening float"), shift.openingFloat);
    text.money(QStringLiteral("Cash payments"), shift.cashPayments());
    text.money(QStringLiteral("Cash refunds"), -shift.cashRefunds());
    text.money(QStringLiteral("Expenses from the drawer (%1)").arg(shift.expenseCount), -shift.cashExpenses);
    text.money(QStringLiteral("Cash expected"), shift.cashExpected());
    if (!shift.isOpen()) {
        text.money(QStringLiteral("Cash counted"), shift.counted);
        text.money(QStringLiteral("Difference"), shift.difference());
        text.money(QStringLiteral("Next float"), shift.nextFloat);
        if (!shift.note.isEmpty()) {
            text.blank();
            text.text(QStringLiteral("Note: ") + shift.note);
        }
    }
    return text.toString();
}

// Every shift whose end falls on the day, with its stored takings; a failure reading any one of
// them fails the whole list.
std::optional<QVector<Shift>> closedOn(const QDate& day, QString* error)
{
    QSqlQuery query = Database::select(shiftColumnsSql() + QStringLiteral("WHERE ToOn = ? ORDER BY ShiftNo"), { day });
    if (!query.isActive()) {
        setError(error, query.lastError().text());
        return std::nullopt;
    }
    QVector<Shift> shifts;
    while (query.next())
        shifts << shiftOfRow(query);
    for (Shift& shift : shifts)
        if (!readTakings(shift, error))
            return std::nullopt;
    return shifts;
}

// Candidates are every clerk who logged in, took a payment or refund, or paid a drawer expense
// that day. A clerk counts as open only with such activity after their last close. For example, a
// clerk who closed at 15:00 with nothing after it is skipped. Each open shift is built as it
// stands at `now`.
std::optional<QVector<Shift>> openOn(const QDate& day, const QDateTime& now, QString* error)
{
    const QString payment = QString::fromLatin1(FolioStore::kPayment);
    const QString refund = QString::fromLatin1(FolioStore::kRefund);
    QSqlQuery users = Database::select(
        QStringLiteral("SELECT UserName FROM userlog_Table WHERE LogDate = ? AND Activity = ? "
                       "UNION SELECT UserName FROM FolioLine_Table WHERE PostedOn = ? AND Kind IN (?, ?) "
                       "UNION SELECT UserName FROM DrawerExpense_Table WHERE PaidOn = ? ORDER BY 1"),
        { day, kLogIn, day, payment, refund, day });
    if (!users.isActive()) {
        setError(error, users.lastError().text());
        return std::nullopt;
    }
    QStringList names;
    while (users.next())
        names << users.value(0).toString();
    QVector<Shift> shifts;
    for (const QString& user : std::as_const(names)) {
        QString problem;
        const std::optional<PreviousClose> previous = previousClose(user, &problem);
        if (!previous) {
            setError(error, problem);
            return std::nullopt;
        }
        // activeAfter returns false on a failed query too, so the message decides between an error
        // and no activity.
        const bool active = activeAfter(user, day, *previous, &problem);
        if (!problem.isEmpty()) {
            setError(error, problem);
            return std::nullopt;
        }
        if (!active)
            continue;
        const std::optional<Shift> shift = open(user, now, error);
        if (!shift)
            return std::nullopt;
        shifts << *shift;
    }
    return shifts;
}

} // namespace ShiftBook
