// Four days of a small hotel's money, through the rules the screens call: check-ins paid and
// unpaid, an extension, an early departure with a refund, a room move, an extra and its reversal,
// a guest leaving owing. After each day the ledger, the takings by method and the clerk's shift
// say the same, and every stay's folio is its one balance.
#include "accounts/drawerexpenses.h"
#include "accounts/ledger.h"
#include "closing/shiftbook.h"
#include "data/clock.h"
#include "folio/foliostore.h"
#include "folio/invoice.h"
#include "folio/takings.h"
#include "folio/taxes.h"
#include "frontdesk/staystore.h"
#include "frontdesk/stayupdate.h"
#include "screenhelpers.h"
#include "testdatabase.h"

#include <QRegularExpression>

using namespace ScreenHelpers;

namespace
{

Money rm(double ringgit) { return *Money::nearest(ringgit); }

const QString kCash = QStringLiteral("Cash");
const QString kCard = QStringLiteral("Card");

struct Arrival {
    const char* id;
    const char* country;
    const char* roomType;
    const char* roomNo;
    QDate departure;
};

StayStore::CheckInRequest arrivalOf(const Arrival& a)
{
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest.id = QString::fromLatin1(a.id);
    in.guest.name = QStringLiteral("Guest ") + in.guest.id;
    in.guest.country = QString::fromLatin1(a.country);
    in.roomType = QString::fromLatin1(a.roomType);
    in.roomNo = QString::fromLatin1(a.roomNo);
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = a.departure;
    return in;
}

// Checks the guest in, paying what the check-in screen shows as due (or nothing when `method` is
// empty); what was taken.
Money checkIn(const Arrival& a, const QString& method)
{
    StayStore::CheckInRequest in = arrivalOf(a);
    QString error;
    const auto quote = StayStore::quoteCheckIn(in, &error);
    if (!quote) {
        qWarning() << error;
        return Money();
    }
    in.toAccounts = !method.isEmpty();
    in.advance = quote->total;
    in.payMethod = method;
    if (!StayStore::checkIn(in, &error))
        qWarning() << error;
    return in.toAccounts ? quote->total : Money();
}

StayStore::Stay stayOf(const QString& guestId) { return StayStore::findStay(guestId).value_or(StayStore::Stay()); }

// Checks the guest out, settling `settled` of the balance shown by `method`; the balance shown.
Money checkOut(
    const QString& guestId, const QString& method, std::optional<Money> settled = {}, const QString& reason = {})
{
    const StayStore::Stay stay = stayOf(guestId);
    QString error;
    const auto plan = StayStore::planCheckOut(stay, Clock::now(), {}, &error);
    if (!plan) {
        qWarning() << error;
        return Money();
    }
    StayStore::CheckOutRequest out;
    out.date = Clock::today();
    out.time = Clock::timeNow();
    out.stay = stay;
    out.balanceShown = plan->balance();
    out.settled = settled.value_or(std::max(plan->balance(), -plan->balance()));
    out.payMethod = method;
    out.owedReason = reason;
    if (!StayStore::checkOut(out, &error))
        qWarning() << error;
    return plan->balance();
}

FolioStore::Charge extra(const QString& what, Money amount)
{
    FolioStore::Charge charge;
    charge.description = what;
    charge.unitAmount = amount;
    return charge;
}

FolioStore::Folio folioOf(const QString& guestId)
{
    const QString where = QStringLiteral("GuID = '%1'").arg(guestId);
    const qint64 no
        = TestDatabase::scalar(QStringLiteral("SELECT FolioNo FROM Folio_Table WHERE ") + where).toLongLong();
    return FolioStore::readByNo(no).value_or(FolioStore::Folio());
}

Money ledgerIncomeOn(const QDate& day)
{
    return Money::fromStored(
        TestDatabase::scalar(QStringLiteral("SELECT coalesce(sum(amount), 0) FROM tbl_accounts WHERE type_of_tran = ? "
                                            "AND dat_of_tran = ?"),
            { QString::fromLatin1(Ledger::kIncome), day }));
}

// A night's room revenue in a room: its room charge lines, net of reversals, without taxes.
Money nightIn(const QDate& night, const QString& room)
{
    return Money::fromSen(
        TestDatabase::scalar(QStringLiteral("SELECT coalesce(sum(l.AmountSen), 0) FROM FolioLine_Table l "
                                            "JOIN FolioNight_Table n ON n.LineNo = l.LineNo "
                                            "WHERE n.NightOf = ? AND n.RoomNo = ? AND l.Kind = ?"),
            { night, room, QString::fromLatin1(FolioStore::kRoomCharge) })
            .toLongLong());
}

} // namespace

class TestStayMoney : public QObject
{
    Q_OBJECT

private slots:
    void fourDays_everyBookSaysTheSame();

private:
    // The day's close of the clerk's shift, counted right; checks the three books agree and the
    // drawer holds what the day put in it.
    void closeTheDay(Money cashIn, Money takings, Money drawerExpenses = {});
};

void TestStayMoney::closeTheDay(Money cashIn, Money takings, Money drawerExpenses)
{
    QString error;
    const QDate day = Clock::today();
    const auto takenToday = Takings::betweenDays(day, day, &error);
    QVERIFY2(takenToday, qPrintable(error));
    QCOMPARE(takenToday->net(), takings);
    QCOMPARE(ledgerIncomeOn(day), takings);
    Clock::setNow(QDateTime(day, QTime(23, 0)));
    const auto shift = ShiftBook::open(QStringLiteral("CHIEF"), Clock::now(), &error);
    QVERIFY2(shift, qPrintable(error));
    QCOMPARE(shift->takings.net(), takings);
    QCOMPARE(shift->cashPayments() - shift->cashRefunds(), cashIn);
    QCOMPARE(shift->cashExpenses, drawerExpenses);
    QCOMPARE(shift->cashExpected(), shift->openingFloat + cashIn - drawerExpenses);
    QVERIFY2(ShiftBook::close(*shift, { shift->cashExpected(), {}, {} }, &error), qPrintable(error));
}

void TestStayMoney::fourDays_everyBookSaysTheSame()
{
    const QDate day1(2026, 12, 10);
    TestDatabase db(QDateTime(day1, QTime(9, 0)));
    Taxes::Settings taxes;
    taxes.serviceTaxBp = 800;
    taxes.nightLevy = rm(10);
    QString error;
    QVERIFY2(Taxes::save(taxes, &error), qPrintable(error));

    // Day 1: A pays two nights by card, B (from abroad) three nights in cash, C pays nothing yet.
    QCOMPARE(checkIn({ "A", "Malaysia", "Double Room", "201", day1.addDays(2) }, kCard), rm(259.2));
    QCOMPARE(checkIn({ "B", "Japan", "Single Room", "101", day1.addDays(3) }, kCash), rm(289.2));
    QCOMPARE(checkIn({ "C", "Malaysia", "Double Room", "202", day1.addDays(1) }, QString()), Money());
    QCOMPARE(folioOf("C").totals.balance(), rm(129.6));
    closeTheDay(rm(289.2), rm(548.4));

    // Day 2: A stays a night longer and pays it in cash; B leaves after one night and is paid back
    // the two nights not stayed with their taxes; C pays by card; D arrives for two nights.
    Clock::setNow(QDateTime(day1.addDays(1), QTime(9, 0)));
    StayUpdate::Request longer;
    longer.stay = stayOf("A");
    longer.guest = longer.stay.guest;
    longer.roomType = longer.stay.roomType;
    longer.roomNo = longer.stay.roomNo;
    longer.checkOutDate = day1.addDays(3);
    longer.date = Clock::today();
    const auto extension = StayUpdate::plan(longer, &error);
    QVERIFY2(extension, qPrintable(error));
    QCOMPARE(extension->amount, rm(129.6));
    longer.payment = extension->amount;
    longer.payMethod = kCash;
    QVERIFY2(StayUpdate::write(longer, &error), qPrintable(error));
    QCOMPARE(stayOf("A").advance, rm(388.8));
    Clock::setNow(QDateTime(day1.addDays(1), QTime(10, 0)));
    QCOMPARE(checkOut("B", kCash), rm(-192.8));
    Clock::setNow(QDateTime(day1.addDays(1), QTime(11, 0)));
    QCOMPARE(checkOut("C", kCard), rm(129.6));
    Clock::setNow(QDateTime(day1.addDays(1), QTime(14, 0)));
    QCOMPARE(checkIn({ "D", "Malaysia", "Single Room", "102", day1.addDays(3) }, kCash), rm(172.8));
    QVERIFY2(DrawerExpenses::record({ QString::fromLatin1(Ledger::kExpense), "V1", Clock::today(), "Kedai Runcit",
                                        "Light bulbs", rm(12.5) },
                 true, Clock::now(), &error),
        qPrintable(error));
    closeTheDay(rm(129.6) - rm(192.8) + rm(172.8), rm(239.2), rm(12.5));

    // Day 3: D moves to a double room from tonight; A has laundry posted, reversed, and a minibar;
    // E arrives for a night and pays nothing.
    Clock::setNow(QDateTime(day1.addDays(2), QTime(9, 0)));
    StayUpdate::Request move;
    move.stay = stayOf("D");
    move.guest = move.stay.guest;
    move.roomType = QStringLiteral("Double Room");
    move.roomNo = QStringLiteral("203");
    move.checkOutDate = move.stay.checkOutDate;
    move.date = Clock::today();
    QVERIFY2(StayUpdate::write(move, &error), qPrintable(error));
    const FolioStore::Stay a = StayStore::folioStay(stayOf("A"));
    QVERIFY2(FolioStore::postCharge(a, extra(QStringLiteral("Laundry"), rm(15)), &error), qPrintable(error));
    QVERIFY2(FolioStore::reverse(a, folioOf("A").lines.constLast().no - 1, QStringLiteral("Not ours"), &error),
        qPrintable(error));
    QVERIFY2(FolioStore::postCharge(a, extra(QStringLiteral("Minibar"), rm(20)), &error), qPrintable(error));
    QCOMPARE(checkIn({ "E", "Malaysia", "Single Room", "104", day1.addDays(3) }, QString()), Money());
    closeTheDay(Money(), Money());

    // Day 4: D pays the difference of the move by card, A the minibar in cash; E leaves owing, an
    // Administrator's word on it.
    Clock::setNow(QDateTime(day1.addDays(3), QTime(10, 0)));
    QCOMPARE(checkOut("D", kCard), rm(43.2));
    QCOMPARE(checkOut("A", kCash), rm(21.6));
    QCOMPARE(checkOut("E", kCash, Money(), QStringLiteral("Company pays")), rm(86.4));
    closeTheDay(rm(21.6), rm(64.8));

    // Each night in the room it was spent in, once; the nights not stayed given back.
    QCOMPARE(nightIn(day1, "101"), rm(80));
    QCOMPARE(nightIn(day1.addDays(1), "101"), Money());
    QCOMPARE(nightIn(day1.addDays(2), "101"), Money());
    QCOMPARE(nightIn(day1.addDays(1), "102"), rm(80));
    QCOMPARE(nightIn(day1.addDays(2), "102"), Money());
    QCOMPARE(nightIn(day1.addDays(2), "203"), rm(120));
    QCOMPARE(nightIn(day1.addDays(2), "201"), rm(120));

    // One balance per folio; only E's is left, owed.
    for (const char* guest : { "A", "B", "C", "D" })
        QCOMPARE(folioOf(guest).totals.balance(), Money());
    QCOMPARE(folioOf("E").totals.balance(), rm(86.4));
    const auto owed = FolioStore::owedFolios(&error);
    QVERIFY2(owed, qPrintable(error));
    QCOMPARE(owed->size(), 1);
    // The invoice shows that one balance, and every room the guest slept in.
    const auto invoiceE = Invoices::issue(folioOf("E").no, &error);
    QVERIFY2(invoiceE, qPrintable(error));
    QVERIFY(invoiceE->text.contains(QRegularExpression(QStringLiteral("Balance +RM 86.40"))));
    const auto invoiceD = Invoices::issue(folioOf("D").no, &error);
    QVERIFY2(invoiceD, qPrintable(error));
    QVERIFY2(invoiceD->text.contains(QStringLiteral("Rooms: 102, 203")), qPrintable(invoiceD->text));
    QVERIFY(invoiceD->text.contains(QRegularExpression(QStringLiteral("Balance +RM 0.00"))));
    // The archive's figures are the folio's: B paid 289.20 for a stay of 96.40 and was paid back.
    QCOMPARE(storedRows(QStringLiteral("SELECT GuID, Advance, BillAmount, OverHeads, Balance FROM CheckOut_Table "
                                       "ORDER BY GuID")),
        QStringList({ "A|388.8|410.4|21.6|0", "B|289.2|96.4|-192.8|0", "C|0|129.6|129.6|0", "D|172.8|216|43.2|0",
            "E|0|86.4|86.4|86.4" }));
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts"), QStringLiteral("amount = 0")), 0);
    const auto wholeStory = Takings::betweenDays(day1, day1.addDays(3), &error);
    QVERIFY2(wholeStory, qPrintable(error));
    QCOMPARE(wholeStory->net(), rm(548.4) + rm(239.2) + rm(64.8));
}

QTEST_MAIN(TestStayMoney)
#include "test_staymoney.moc"
