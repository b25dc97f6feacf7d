#include "accounts/ledger.h"
#include "accounts/ledgerreport.h"
#include "data/clock.h"
#include "data/database.h"
#include "frontdesk/chargerules.h"
#include "frontdesk/frontdeskscreens.h"
#include "frontdesk/staystore.h"
#include "frontdesk/stayupdate.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

using namespace ScreenHelpers;

namespace
{

Money rm(double ringgit) { return *Money::nearest(ringgit); }

StayStore::CheckInRequest arrival(const QString& id, const QString& room, std::optional<Money> advance, bool toAccounts)
{
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest.id = id;
    in.guest.name = QStringLiteral("Guest ") + id;
    in.roomType = QStringLiteral("Double Room");
    in.roomNo = room;
    in.advance = advance;
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = Clock::today().addDays(2);
    in.toAccounts = toAccounts;
    return in;
}

StayStore::Stay stayInRoom(const QString& room)
{
    for (const StayStore::Stay& stay : StayStore::staysInHouse())
        if (stay.roomNo == room)
            return stay;
    return {};
}

// Checks the stay out with the bill the screen shows, the over heads left as priced.
bool departure(const StayStore::Stay& stay, bool toAccounts, QString* error)
{
    const ChargeRules::CheckOutQuote quote = ChargeRules::priceCheckOut(stay);
    if (!quote.price) {
        *error = quote.reason;
        return false;
    }
    StayStore::CheckOutRequest out;
    out.date = Clock::today();
    out.time = Clock::timeNow();
    out.stay = stay;
    out.overHeads = quote.price->overHeads;
    const ChargeRules::OverHeadsResult figures = ChargeRules::applyOverHeads(*out.overHeads, stay.advance);
    out.billAmount = figures.billAmount;
    out.balance = figures.balance;
    out.extraPersons = stay.extraPersons;
    out.toAccounts = toAccounts;
    return StayStore::checkOut(out, error);
}

StayUpdate::Request extension(const StayStore::Stay& stay, Money amount)
{
    StayUpdate::Request update;
    update.stay = stay;
    update.guest = stay.guest;
    update.roomType = stay.roomType;
    update.roomNo = stay.roomNo;
    update.checkOutDate = stay.checkOutDate.addDays(1);
    update.extension = amount;
    update.date = Clock::today();
    return update;
}

} // namespace

class TestStayStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFrontdeskScreens(); }

    void checkInThenCheckOut_withoutScreens();
    void dayAtTheDesk_ledgerHoldsEachAmountReceivedOnce_data();
    void dayAtTheDesk_ledgerHoldsEachAmountReceivedOnce();
    void stayCheckedInByAnEarlierVersion_itsCheckInIncomeIsNotBookedAgain();
    void twoStaysUnderOneId_editingAndCheckingOutOneLeavesTheOther();
    void twoDesksExtendingOneStay_theSecondIsTold();
    void guestWithApostrophe_isCheckedInFoundAndCheckedOutThroughTheScreens();
};

void TestStayStore::checkInThenCheckOut_withoutScreens()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    QString error;
    StayStore::CheckInRequest in = arrival(QStringLiteral("P123"), QStringLiteral("203"), rm(360), true);
    in.extraPersons = 1;
    in.checkOutDate = QDate(2026, 12, 13);
    QVERIFY2(StayStore::checkIn(in, &error), qPrintable(error));

    Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(11, 0)));
    const auto stay = StayStore::findStay(QStringLiteral("P123"), &error);
    QVERIFY(stay);
    QCOMPARE(stay->checkedInOn, QDate(2026, 12, 10));
    QCOMPARE(stay->checkedInAt, QTime(9, 0));
    QCOMPARE(stay->advance, rm(360));
    QCOMPARE(stay->extraPersons, 1.0);
    // 3 days of 120 and 1 extra person for 3 days; leaving before noon adds no late hours.
    const ChargeRules::CheckOutQuote quote = ChargeRules::priceCheckOut(*stay);
    QVERIFY(quote.price);
    QCOMPARE(quote.price->bill, rm(375));
    QCOMPARE(quote.price->overHeads, rm(15));
    QVERIFY2(departure(*stay, true, &error), qPrintable(error));

    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table"), QStringLiteral("RefNo = '131226P123'")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("StayIncome_Table")), 0);
    QVERIFY(!StayStore::findStay(QStringLiteral("P123")));
    // A second check-out of the same stay finds it gone and writes nothing.
    QVERIFY(!departure(*stay, true, &error));
    QVERIFY2(error.contains(QStringLiteral("no longer in house")), qPrintable(error));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table")), 1);
}

void TestStayStore::dayAtTheDesk_ledgerHoldsEachAmountReceivedOnce_data()
{
    QTest::addColumn<bool>("bookAtCheckIn");
    QTest::addColumn<bool>("bookAtCheckOut");
    QTest::newRow("ticked at both") << true << true;
    QTest::newRow("ticked at check-in only") << true << false;
    QTest::newRow("ticked at check-out only") << false << true;
}

// Three guests in a day: paid at check-in, extended, and paid the rest at check-out; an expense
// from the drawer. What the ledger and the account report say came in is what the guests paid.
void TestStayStore::dayAtTheDesk_ledgerHoldsEachAmountReceivedOnce()
{
    QFETCH(bool, bookAtCheckIn);
    QFETCH(bool, bookAtCheckOut);
    TestDatabase db(QDateTime(QDate(2026, 12, 12), QTime(14, 0)));
    QString error;
    QVERIFY2(StayStore::checkIn(arrival("A1", "201", rm(240), bookAtCheckIn), &error), qPrintable(error));
    QVERIFY2(StayStore::checkIn(arrival("B2", "202", rm(89.9), bookAtCheckIn), &error), qPrintable(error));
    QVERIFY2(StayStore::checkIn(arrival("C3", "203", std::nullopt, bookAtCheckIn), &error), qPrintable(error));
    // Guest B stays a night longer and pays for it at once.
    QVERIFY2(StayUpdate::write(extension(stayInRoom("202"), rm(120)), &error), qPrintable(error));

    Clock::setNow(QDateTime(QDate(2026, 12, 14), QTime(16, 0))); // 2 days, 4 late hours: 240 + 10
    QVERIFY2(departure(stayInRoom("201"), bookAtCheckOut, &error), qPrintable(error));
    QVERIFY2(departure(stayInRoom("202"), bookAtCheckOut, &error), qPrintable(error));
    QVERIFY2(departure(stayInRoom("203"), bookAtCheckOut, &error), qPrintable(error));
    QVERIFY2(
        Ledger::append(
            { QString::fromLatin1(Ledger::kExpense), "V1", Clock::today(), "Laundry", "Sheets", rm(45.5) }, &error),
        qPrintable(error));

    // Money in: A paid 240 + 10, B 89.90 + 120 + 40.10, C 250 at check-out. Each ticked box books
    // what came in at that moment, or what the earlier one left unbooked.
    const Money paidIn = rm(240) + rm(10) + rm(89.9) + rm(120) + rm(40.1) + rm(250);
    const LedgerReport::Report report = LedgerReport::reportBetween(QDate(2026, 12, 1), QDate(2026, 12, 31), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(report.income.plainText(), paidIn.plainText());
    QCOMPARE(report.expense, rm(45.5));
    QCOMPARE(report.profitOrLoss(), paidIn - rm(45.5));
    QCOMPARE(TestDatabase::count(QStringLiteral("StayIncome_Table")), 0);
}

// A database carried over with a guest in house: no note of what the check-in booked, only its
// "Checked In" row in the ledger.
void TestStayStore::stayCheckedInByAnEarlierVersion_itsCheckInIncomeIsNotBookedAgain()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
    TestDatabase::exec(
        QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, TOChk, RoomType, RoomNo, Advance, "
                       "ExtraPerson, StayType, ChkOut, Hours) VALUES ('2026-12-12', 'OLD1', 'Old Guest', "
                       "'15:00:00', 'Double Room', '203', 240, 0, 'Day', '2026-12-14', 0)"));
    TestDatabase::exec(QStringLiteral("INSERT INTO tbl_accounts VALUES ('Income', 'OLD1121226', '2026-12-12', "
                                      "'Old Guest', 'Checked In', 240)"));
    QString error;
    QVERIFY2(departure(stayInRoom("203"), true, &error), qPrintable(error));
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts"), QStringLiteral("purpose = 'Pay at Checkout'")), 0);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT sum(amount) FROM tbl_accounts")).toDouble(), 240.0);
}

void TestStayStore::twoStaysUnderOneId_editingAndCheckingOutOneLeavesTheOther()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 12), QTime(14, 0)));
    QString error;
    QVERIFY(StayStore::checkIn(arrival("PASS1", "201", rm(240), true), &error));
    QVERIFY(StayStore::checkIn(arrival("PASS1", "204", rm(240), true), &error));
    const QVector<StayStore::Stay> stays = StayStore::staysInHouse(&error);
    QCOMPARE(stays.size(), 2);
    QCOMPARE(stays[0].roomNo, QStringLiteral("201"));
    QCOMPARE(stays[1].roomNo, QStringLiteral("204"));

    StayUpdate::Request move = extension(stays[1], rm(0));
    move.extension.reset();
    move.roomNo = QStringLiteral("205");
    move.guest.name = QStringLiteral("Renamed");
    QVERIFY2(StayUpdate::write(move, &error), qPrintable(error));
    const QVector<StayStore::Stay> after = StayStore::staysInHouse();
    QCOMPARE(after[0], stays[0]); // untouched
    QCOMPARE(after[1].roomNo, QStringLiteral("205"));
    QCOMPARE(after[1].guest.name, QStringLiteral("Renamed"));
    QCOMPARE(after[1].checkedInOn, stays[1].checkedInOn);

    QVERIFY2(departure(after[1], true, &error), qPrintable(error));
    const QVector<StayStore::Stay> left = StayStore::staysInHouse();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left[0], stays[0]);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table"), QStringLiteral("RoomNo = '205'")), 1);
}

void TestStayStore::twoDesksExtendingOneStay_theSecondIsTold()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 12), QTime(14, 0)));
    QString error;
    QVERIFY(StayStore::checkIn(arrival("X1", "201", rm(240), true), &error));
    const StayStore::Stay readByBoth = stayInRoom("201");
    QVERIFY2(StayUpdate::write(extension(readByBoth, rm(120)), &error), qPrintable(error));
    QVERIFY(!StayUpdate::write(extension(readByBoth, rm(120)), &error));
    QCOMPARE(error, StayStore::changedElsewhere());
    QCOMPARE(stayInRoom("201").advance, rm(360)); // one extension, not two, and none lost
    // Nor does a check-out priced on what was read before the extension go through.
    QVERIFY(!departure(readByBoth, true, &error));
    QCOMPARE(error, StayStore::changedElsewhere());
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts"), QStringLiteral("purpose = 'Extended CheckOut'")), 1);
}

void TestStayStore::guestWithApostrophe_isCheckedInFoundAndCheckedOutThroughTheScreens()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 12), QTime(16, 0)));
    QWidget* checkIn = Forms::load(QStringLiteral("frmcheckIn"));
    type(checkIn, "lblGID", QStringLiteral("O'N1"));
    leave(checkIn, "lblGID");
    type(checkIn, "txtname", QStringLiteral("Sean O'Neil"));
    type(checkIn, "txtaddress", QStringLiteral("1 O'Connell St"));
    choose(checkIn, "cboRoomType", QStringLiteral("Single Room"));
    choose(checkIn, "cboRoomNo", QStringLiteral("104"));
    choose(checkIn, "cboStayType", QStringLiteral("Day"));
    leave(checkIn, "cboStayType");
    control<QDateEdit>(checkIn, "DtpFrom")->setDate(QDate(2026, 12, 13));
    click(checkIn, "cmdAdd");
    QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully Checked In.."));
    processDeletes();

    Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(12, 30)));
    QWidget* checkOut = Forms::load(QStringLiteral("frmCheckOut"));
    choose(checkOut, "cboGuID", QStringLiteral("O'N1"));
    QCOMPARE(text(checkOut, "txtname"), QStringLiteral("Sean O'Neil"));
    QCOMPARE(caption(checkOut, "Label5"), QStringLiteral("80"));
    QCOMPARE(caption(checkOut, "lblStayRoom"), QStringLiteral("Room 104"));
    click(checkOut, "cmdDelete");
    QCOMPARE(Messages::last().text, QStringLiteral("Record Is Successfully Checked Out"));

    // "To Accounts" ticked on both screens: what was paid at check-in is income once.
    QCOMPARE(storedRows(QStringLiteral("SELECT ref_no, name, purpose, amount FROM tbl_accounts ORDER BY rowid")),
        QStringList({ "O'N1121226|Sean O'Neil|Checked In|80", "131226O'N1|Sean O'Neil|Check Out Over Heads|0" }));
    QCOMPARE(
        TestDatabase::scalar(QStringLiteral("SELECT visits FROM tbl_Cust_Info WHERE GuID = ?"), { "O'N1" }).toInt(), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
}

QTEST_MAIN(TestStayStore)
#include "test_staystore.moc"
