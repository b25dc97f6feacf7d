// Shifts and days closed through the closing rules, on either engine: two clerks' takings by
// method, a refund, drawer expenses, a counted shortfall, the next float, and the day over them.
#include "accounts/drawerexpenses.h"
#include "closing/daybook.h"
#include "closing/shiftbook.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"
#include "data/userlog.h"
#include "folio/foliostore.h"
#include "frontdesk/staystore.h"
#include "testdatabase.h"

#include <QTest>

namespace
{

// Every scenario runs on this day; at() defaults to it, and the day-close figures and the day
// named in the close errors come from it.
const QDate kDay(2026, 12, 14);

// Ringgit as Money through Money::nearest; the tests pass whole sen (12.5 becomes 1250 in the Sen
// columns), so the stored figures come out exact.
Money rm(double ringgit) { return *Money::nearest(ringgit); }

// Seconds are always zero, so at(14, 0).addSecs(-60) lands on 13:59 of the same day.
QDateTime at(int hour, int minute, const QDate& day = kDay) { return QDateTime(day, QTime(hour, minute)); }

// The clerk is at the desk from that moment: logged in (an account of that access type made the
// first time), the clock there.
void logIn(const QString& user, const QDateTime& moment, const char* accessType = Session::kFrontOffice)
{
    // The clock is set first because a check-in right after the login, as in annasDay, takes its
    // date and time from the clock, not from moment.
    Clock::setNow(moment);
    // The account is made only when the name is missing, so logging ANNA in twice adds no second
    // row and never changes an existing account's access type.
    if (TestDatabase::count(QStringLiteral("Password_Table"), QStringLiteral("UserName = ?"), { user }) == 0)
        TestDatabase::exec(QStringLiteral("INSERT INTO Password_Table VALUES (?, ?, 'unused', ?)"),
            { user, user, QString::fromLatin1(accessType) });
    // The session's user and access type decide later who may close or reopen the day: BEN, a
    // front-office clerk, is refused and MANAGER, an Administrator, is not.
    Session::setCurrentUser(user);
    Session::setCurrentAccessType(QString::fromLatin1(accessType));
    // The Log In entry is where the clerk's shift starts: the day's shift opens at the 09:00
    // login. QVERIFY here returns only from this helper.
    QVERIFY(appendUserLog(QStringLiteral("Log In"), moment));
}

// Checks the guest in at the clock's moment, with the advance taken by method; the advance then
// counts as a payment of that method in the shift.
void checkIn(const QString& guestId, const QString& room, Money advance, const QString& method)
{
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest.id = guestId;
    in.guest.name = QStringLiteral("Guest ") + guestId;
    in.guest.country = QStringLiteral("Malaysia");
    in.roomType = QStringLiteral("Single Room");
    in.roomNo = room;
    in.advance = advance;
    in.stayType = QStringLiteral("Day");
    // Two nights booked, whose charges (RM 160) are posted at check-in and appear as the day's
    // roomCharges.
    in.checkOutDate = Clock::today().addDays(2);
    in.payMethod = method;
    QString error;
    QVERIFY2(StayStore::checkIn(in, &error), qPrintable(error));
}

// A refund is recorded under the same method and counted apart: the RM 20 cash refund shows as one
// refund and cashRefunds 20, lowering the net.
void pay(const QString& guestId, const QDateTime& moment, const QString& method, Money amount, bool refund = false)
{
    Clock::setNow(moment);
    QString error;
    // The guest must already be checked in, since findStay's result is used without a check.
    const FolioStore::Stay stay = StayStore::folioStay(*StayStore::findStay(guestId));
    QVERIFY2(FolioStore::takePayment(stay, { method, amount, QString(), refund }, &error), qPrintable(error));
}

// Only an expense with fromDrawer set comes out of the shift's cash: of RM 12.50 and RM 99,
// expenseCount is 1 and cashExpenses 12.50.
void payExpense(const QDateTime& moment, Money amount, bool fromDrawer)
{
    QString error;
    const Ledger::Row expense { QString::fromLatin1(Ledger::kExpense), QStringLiteral("V1"), moment.date(),
        QStringLiteral("Kedai Ali"), QStringLiteral("Light bulbs"), amount };
    QVERIFY2(DrawerExpenses::record(expense, fromDrawer, moment, &error), qPrintable(error));
}

// Reads the user's shift as of now. qFatal stands in for QVERIFY because QVERIFY returns without a
// value and cannot be used in a function returning a Shift.
ShiftBook::Shift openShift(const QString& user, const QDateTime& now)
{
    QString error;
    const auto shift = ShiftBook::open(user, now, &error);
    if (!shift)
        qFatal("shift unreadable: %s", qPrintable(error));
    return *shift;
}

// Sets the clock, reads the shift as of now and closes it at once; the note "counted twice"
// reappears as "Note: counted twice" in the stored report.
ShiftBook::Shift closeShift(
    const QString& user, const QDateTime& now, Money counted, std::optional<Money> nextFloat = {})
{
    Clock::setNow(now);
    QString error;
    const auto closed
        = ShiftBook::close(openShift(user, now), { counted, nextFloat, QStringLiteral("counted twice") }, &error);
    if (!closed)
        qFatal("shift not closed: %s", qPrintable(error));
    return *closed;
}

// ANNA, the duty manager (an Administrator: expenses are theirs to enter), closes an empty shift
// the evening before, leaving RM 100 as the float; on the day she takes the stay's RM 150 advance
// in cash, RM 40 by card, pays back RM 20 in cash, and pays an expense of RM 12.50 from the drawer
// (another of RM 99 is paid by the office).
void annasDay()
{
    logIn(QStringLiteral("ANNA"), at(20, 0, kDay.addDays(-1)), Session::kAdministrator);
    // An empty shift closed with nothing counted and RM 100 typed leaves RM 100 as the opening
    // float of the next day's shift.
    closeShift(QStringLiteral("ANNA"), at(20, 5, kDay.addDays(-1)), Money(), rm(100));
    // This login, not the evening close, starts the day's shift: its from is 09:00.
    logIn(QStringLiteral("ANNA"), at(9, 0), Session::kAdministrator);
    checkIn(QStringLiteral("G1"), QStringLiteral("101"), rm(150), QStringLiteral("Cash"));
    pay(QStringLiteral("G1"), at(9, 20), QStringLiteral("Card"), rm(40));
    pay(QStringLiteral("G1"), at(9, 30), QStringLiteral("Cash"), rm(20), true);
    payExpense(at(9, 40), rm(12.5), true);
    payExpense(at(9, 45), rm(99), false);
}

} // namespace

// Each slot builds its own TestDatabase, so no scenario sees another's rows.
class TestShiftBook : public QObject
{
    Q_OBJECT

private slots:
    void shiftClose_cashCardRefundAndDrawerExpense_figuresStoredAndNextFloat();
    void shiftClose_closedMeanwhileOrNegativeCount_refusedAndNothingStored();
    void shiftClose_moneyAfterTheClose_inTheNextShiftOnly_data();
    void shiftClose_moneyAfterTheClose_inTheNextShiftOnly();
    void dayClose_twoClerksShifts_figuresClosedOnceReopenedByChiefOnly();
};

void TestShiftBook::shiftClose_cashCardRefundAndDrawerExpense_figuresStoredAndNextFloat()
{
    TestDatabase db;
    annasDay();
    // Reading the shift does not close it; the same figures are closed later.
    const ShiftBook::Shift open = openShift(QStringLiteral("ANNA"), at(14, 0));
    QCOMPARE(open.from, at(9, 0));
    QCOMPARE(open.openingFloat, rm(100));
    QCOMPARE(open.takings.method(QStringLiteral("Cash")).payments, 1);
    QCOMPARE(open.takings.method(QStringLiteral("Cash")).refunds, 1);
    QCOMPARE(open.cashPayments(), rm(150));
    QCOMPARE(open.cashRefunds(), rm(20));
    QCOMPARE(open.takings.method(QStringLiteral("Card")).net(), rm(40));
    QCOMPARE(open.takings.net(), rm(170));
    QCOMPARE(open.expenseCount, 1);
    QCOMPARE(open.cashExpenses, rm(12.5));
    // Card takings and the office-paid expense stay out of the drawer: 100 float + 150 cash in -
    // 20 out - 12.50 = 217.50.
    QCOMPARE(open.cashExpected(), rm(217.5)); // 100 + 150 - 20 - 12.50

    // Counted RM 2.50 short; no float typed, so the counted cash stays as the next float.
    const ShiftBook::Shift closed = closeShift(QStringLiteral("ANNA"), at(14, 0), rm(215));
    // A stored close gets a number above zero; zero is what closeOf reports for a day with no
    // standing close.
    QVERIFY(closed.no > 0);
    // Counted minus expected: 215 - 217.50 = -2.50.
    QCOMPARE(closed.difference(), rm(-2.5));
    QCOMPARE(closed.nextFloat, rm(215));
    // In sen: takings 17000 is 150 + 40 - 20 over all methods, and the next float 21500 is the
    // counted cash since none was typed.
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT FloatSen || '|' || CashInSen || '|' || CashOutSen || '|' || "
                                                 "CashExpenseSen || '|' || ExpectedSen || '|' || CountedSen || '|' || "
                                                 "DifferenceSen || '|' || TakingsSen || '|' || NextFloatSen || '|' || "
                                                 "FromOn || ' ' || FromAt || '|' || ToOn || ' ' || ToAt "
                                                 "FROM ShiftClose_Table WHERE ShiftNo = ?"),
                 { closed.no })
                 .toString(),
        QStringLiteral("10000|15000|2000|1250|21750|21500|-250|17000|21500|2026-12-14 09:00:00|2026-12-14 14:00:00"));
    const QString report
        = TestDatabase::scalar(QStringLiteral("SELECT Report FROM ShiftClose_Table WHERE ShiftNo = ?"), { closed.no })
              .toString();
    // The report stored with the close is the one reportText builds from the returned shift.
    QCOMPARE(report, ShiftBook::reportText(closed));
    for (const QString& expected : { QStringLiteral("Cash refunds"), QStringLiteral("-RM 2.50"),
             QStringLiteral("Note: counted twice"), QStringLiteral("RM 217.50") })
        QVERIFY2(report.contains(expected), qPrintable(expected));
    // Two Close Shift entries: the empty evening close and this one.
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("UserName = ? AND Activity = ?"),
                 { QStringLiteral("ANNA"), QStringLiteral("Close Shift") }),
        2);

    // Money taken after the close, before any new login, opens the next shift on the float left.
    pay(QStringLiteral("G1"), at(14, 5), QStringLiteral("Cash"), rm(10));
    // With no login since the close, the next shift starts at the close (14:00), chained to it by
    // previousNo.
    const ShiftBook::Shift next = openShift(QStringLiteral("ANNA"), at(15, 0));
    QCOMPARE(next.previousNo, closed.no);
    QCOMPARE(next.from, at(14, 0));
    QCOMPARE(next.openingFloat, rm(215));
    QCOMPARE(next.takings.net(), rm(10));
    // 215 left in the drawer + 10 taken = 225.
    QCOMPARE(next.cashExpected(), rm(225));
    // A float typed at the close replaces the counted cash.
    QCOMPARE(closeShift(QStringLiteral("ANNA"), at(15, 0), rm(225), rm(50)).nextFloat, rm(50));
    QCOMPARE(openShift(QStringLiteral("ANNA"), at(16, 0)).openingFloat, rm(50));
}

void TestShiftBook::shiftClose_closedMeanwhileOrNegativeCount_refusedAndNothingStored()
{
    TestDatabase db;
    annasDay();
    const ShiftBook::Shift open = openShift(QStringLiteral("ANNA"), at(14, 0));
    // Rows before the attempts, so the last check can show exactly one close stored.
    const int closes = TestDatabase::count(QStringLiteral("ShiftClose_Table"));
    QString error;
    // A negative count is refused before anything is written.
    QVERIFY(!ShiftBook::close(open, { rm(-1), std::nullopt, QString() }, &error));
    QCOMPARE(error, QStringLiteral("An amount of cash cannot be below 0."));
    QVERIFY(ShiftBook::close(open, { rm(217.5), std::nullopt, QString() }, &error));
    // The same shift, closed again from a screen read before the first close.
    QVERIFY(!ShiftBook::close(open, { rm(217.5), std::nullopt, QString() }, &error));
    QCOMPARE(error, QStringLiteral("This shift was closed meanwhile at another desk."));
    QCOMPARE(TestDatabase::count(QStringLiteral("ShiftClose_Table")), closes + 1);
}

void TestShiftBook::shiftClose_moneyAfterTheClose_inTheNextShiftOnly_data()
{
    QTest::addColumn<int>("secondsAfterClose");
    QTest::newRow("minutes later") << 300;
    QTest::newRow("in the second of the close") << 0;
    // A payment stamped a minute before the close, yet written after it, must still land in the
    // next shift.
    QTest::newRow("at a desk whose clock is behind") << -60;
}

// Whenever the clock says it was taken, money written after the close is counted once: in the
// next shift, and the closed shift keeps what it was closed with.
void TestShiftBook::shiftClose_moneyAfterTheClose_inTheNextShiftOnly()
{
    QFETCH(int, secondsAfterClose);
    TestDatabase db;
    annasDay();
    // Counted equals expected, so the difference is 0 and the next float is 217.50.
    const ShiftBook::Shift closed = closeShift(QStringLiteral("ANNA"), at(14, 0), rm(217.5));
    const QDateTime after = at(14, 0).addSecs(secondsAfterClose);
    pay(QStringLiteral("G1"), after, QStringLiteral("Cash"), rm(10));
    payExpense(after, rm(4), true);

    const ShiftBook::Shift next = openShift(QStringLiteral("ANNA"), at(15, 0));
    QCOMPARE(next.takings.net(), rm(10));
    QCOMPARE(next.cashExpenses, rm(4));
    // 217.50 float + 10 cash - 4 drawer expense = 223.50.
    QCOMPARE(next.cashExpected(), rm(223.5)); // 217.50 + 10 - 4
    // The closed row keeps RM 170 even when the later payment carries an earlier time.
    QCOMPARE(
        TestDatabase::scalar(QStringLiteral("SELECT TakingsSen FROM ShiftClose_Table WHERE ShiftNo = ?"), { closed.no })
            .toLongLong(),
        17000);
    // Nothing lost or counted twice: 170 + 10 equals the day's RM 180.
    QCOMPARE(closed.takings.net() + next.takings.net(), Takings::betweenDays(kDay, kDay)->net());
    // The day close lists the shift as open.
    const std::optional<DayBook::Figures> day = DayBook::figuresOf(kDay, at(15, 0));
    QVERIFY(day);
    QCOMPARE(day->openShifts.size(), 1);
    QCOMPARE(day->openShifts[0].takings.net(), rm(10));
}

void TestShiftBook::dayClose_twoClerksShifts_figuresClosedOnceReopenedByChiefOnly()
{
    TestDatabase db;
    annasDay();
    closeShift(QStringLiteral("ANNA"), at(14, 0), rm(215));
    // BEN's login at 14:30 starts his own shift; ANNA's closed shift keeps its figures.
    logIn(QStringLiteral("BEN"), at(14, 30));
    pay(QStringLiteral("G1"), at(14, 40), QStringLiteral("Card"), rm(60));

    QString error;
    std::optional<DayBook::Figures> day = DayBook::figuresOf(kDay, at(15, 0), &error);
    QVERIFY2(day, qPrintable(error));
    QCOMPARE(day->closedShifts.size(), 1);
    QCOMPARE(day->closedShifts[0].difference(), rm(-2.5));
    QCOMPARE(day->openShifts.size(), 1);
    QCOMPARE(day->openShifts[0].user, QStringLiteral("BEN"));

    // BEN took only a card payment, so he counts no cash.
    closeShift(QStringLiteral("BEN"), at(15, 0), Money());
    day = DayBook::figuresOf(kDay, at(22, 0), &error);
    QVERIFY2(day, qPrintable(error));
    QCOMPARE(day->closedShifts.size(), 2);
    QVERIFY(day->openShifts.isEmpty());
    QCOMPARE(day->shiftDifference(), rm(-2.5));
    // Two cash entries, the 150 advance and the 20 refund, net 130; card is 40 + 60 = 100.
    QCOMPARE(day->takings.method(QStringLiteral("Cash")).count(), 2);
    QCOMPARE(day->takings.method(QStringLiteral("Cash")).net(), rm(130));
    QCOMPARE(day->takings.method(QStringLiteral("Card")).net(), rm(100));
    QCOMPARE(day->roomCharges, rm(160)); // both nights booked are posted at check-in
    QCOMPARE(day->extras, Money());
    QCOMPARE(day->arrivals, 1);
    QCOMPARE(day->occupiedRooms, 1);
    QCOMPARE(day->roomIncome, rm(150));
    // Matches RM 150 of room income over one occupied room.
    QCOMPARE(day->averageDailyRate(), rm(150));

    // The clerk may not close the day; the manager may.
    QVERIFY(!DayBook::close(*day, at(15, 5), &error));
    QCOMPARE(error, QStringLiteral("Only an Administrator may close the day."));
    QCOMPARE(TestDatabase::count(QStringLiteral("DayClose_Table")), 0);
    logIn(QStringLiteral("MANAGER"), at(22, 0), Session::kAdministrator);
    error.clear();
    const std::optional<DayBook::Figures> tomorrow = DayBook::figuresOf(kDay.addDays(1), at(22, 0));
    // Tomorrow's figures can be read, but a day cannot be closed before it comes.
    QVERIFY(!DayBook::close(*tomorrow, at(22, 0), &error));
    QCOMPARE(error, QStringLiteral("The day 15/12/2026 has not come yet."));
    error.clear();
    QVERIFY2(DayBook::close(*day, at(22, 0), &error), qPrintable(error));
    // A second close of the same day is refused and names who closed it.
    QVERIFY(!DayBook::close(*day, at(22, 1), &error));
    QCOMPARE(error, QStringLiteral("The day 14/12/2026 was closed by MANAGER."));
    // 23000 is 130 cash + 100 card, -250 is ANNA's shortfall, 16000 the two nights.
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT TakingsSen || '|' || DifferenceSen || '|' || RoomChargeSen "
                                                 "FROM DayClose_Table WHERE CloseDay = ?"),
                 { kDay })
                 .toString(),
        QStringLiteral("23000|-250|16000"));
    QCOMPARE(TestDatabase::count(QStringLiteral("CloseFigure_Table"), QStringLiteral("CloseKind = 'Day'")), 4);

    error.clear();
    // MANAGER is an Administrator, yet only CHIEF may reopen.
    QVERIFY(!DayBook::reopen(kDay, at(22, 5), &error));
    QCOMPARE(error, QStringLiteral("Only CHIEF may reopen a closed day."));
    logIn(QStringLiteral("CHIEF"), at(22, 5), Session::kAdministrator);
    QVERIFY2(DayBook::reopen(kDay, at(22, 5), &error), qPrintable(error));
    // After the reopen the day has no standing close.
    QCOMPARE(DayBook::closeOf(kDay)->no, 0);
    QVERIFY2(DayBook::close(*day, at(22, 10), &error), qPrintable(error));
    // Closing again adds a row: the reopened close stays alongside the new one.
    QCOMPARE(TestDatabase::count(QStringLiteral("DayClose_Table"), QStringLiteral("CloseDay = ?"), { kDay }), 2);
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("Activity = ?"),
                 { QStringLiteral("Reopen Day 14/12/2026") }),
        1);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestShiftBook)
#include "test_shiftbook.moc"
