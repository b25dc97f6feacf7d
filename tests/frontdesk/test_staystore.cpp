#include "accounts/ledger.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/layoutupgrade.h"
#include "data/session.h"
#include "departure.h"
#include "frontdesk/chargerules.h"
#include "frontdesk/frontdeskscreens.h"
#include "frontdesk/staystore.h"
#include "frontdesk/stayupdate.h"
#include "layoutone.h"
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

// A stay in house as an earlier version left it: its row in a Double Room, and the "Checked In"
// row of its advance in the ledger; no folio.
void earlierStay(const QString& id, const QString& room, const QString& from, const QString& to, int advance)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, TOChk, RoomType, RoomNo, "
                                      "Advance, ExtraPerson, StayType, ChkOut, Hours) VALUES (?, ?, 'Old Guest', "
                                      "'15:00:00', 'Double Room', ?, ?, 0, 'Day', ?, 0)"),
        { from, id, room, advance, to });
    TestDatabase::exec(QStringLiteral("INSERT INTO tbl_accounts VALUES ('Income', ?, ?, 'Old Guest', 'Checked In', ?)"),
        { ChargeRules::checkInReference(id, QDate::fromString(from, Qt::ISODate)), from, advance });
}

StayUpdate::Request extension(const StayStore::Stay& stay, std::optional<Money> payment)
{
    StayUpdate::Request update;
    update.stay = stay;
    update.guest = stay.guest;
    update.roomType = stay.roomType;
    update.roomNo = stay.roomNo;
    update.checkOutDate = stay.checkOutDate.addDays(1);
    update.payment = payment;
    update.payMethod = QStringLiteral("Cash");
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
    void stayCheckedInByAnEarlierVersion_getsAFolioWithItsBalance();
    void olderDatabaseOpened_staysInHouseGetTheirFoliosOnce();
    void checkOut_refusals_data();
    void checkOut_refusals();
    void folioMoney_isWhatTheStaysRowSaysWasPaid();
    void twoStaysUnderOneId_editingAndCheckingOutOneLeavesTheOther();
    void twoDesksExtendingOneStay_theSecondIsTold();
    void guestWithApostrophe_isCheckedInFoundAndCheckedOutThroughTheScreens();
};

void TestStayStore::checkInThenCheckOut_withoutScreens()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    QString error;
    StayStore::CheckInRequest in = arrival(QStringLiteral("P123"), QStringLiteral("203"), rm(375), true);
    in.extraPersons = 1;
    in.checkOutDate = QDate(2026, 12, 13);
    // 3 nights of 120 and 1 extra person each night.
    const std::optional<StayStore::CheckInQuote> quote = StayStore::quoteCheckIn(in, &error);
    QVERIFY2(quote, qPrintable(error));
    QCOMPARE(quote->total, rm(375));
    QVERIFY2(StayStore::checkIn(in, &error), qPrintable(error));

    Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(11, 0)));
    const auto stay = StayStore::findStay(QStringLiteral("P123"), &error);
    QVERIFY(stay);
    QCOMPARE(stay->checkedInOn, QDate(2026, 12, 10));
    QCOMPARE(stay->checkedInAt, QTime(9, 0));
    QCOMPARE(stay->advance, rm(375));
    QCOMPARE(stay->extraPersons, 1.0);
    // Leaving before noon on the day booked: nothing added, nothing due.
    const auto plan = StayStore::planCheckOut(*stay, Clock::now(), {}, &error);
    QVERIFY2(plan, qPrintable(error));
    QCOMPARE(plan->nights, 3);
    QCOMPARE(plan->adjustment, Money());
    QCOMPARE(plan->balance(), Money());
    QVERIFY2(departure(*stay, &error), qPrintable(error));

    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
    QCOMPARE(storedRows(QStringLiteral("SELECT Advance, BillAmount, OverHeads, Balance FROM CheckOut_Table "
                                       "WHERE RefNo = '131226P123'")),
        QStringList { "375|375|0|0" });
    // Nothing was taken at check-out: no ledger row of 0.00.
    QCOMPARE(storedRows(QStringLiteral("SELECT purpose, amount FROM tbl_accounts")), QStringList { "Checked In|375" });
    QVERIFY(!StayStore::findStay(QStringLiteral("P123")));
    // A second check-out of the same stay finds it gone and writes nothing.
    QVERIFY(!departure(*stay, &error));
    QVERIFY2(error.contains(QStringLiteral("no longer in house")), qPrintable(error));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table")), 1);
}

// A database carried over with a guest in house and no folio: the stay's folio is made from its
// stored figures, so it owes what it owed, and the check-in's money is not taken or booked again.
void TestStayStore::stayCheckedInByAnEarlierVersion_getsAFolioWithItsBalance()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
    earlierStay(
        QStringLiteral("OLD1"), QStringLiteral("203"), QStringLiteral("2026-12-11"), QStringLiteral("2026-12-13"), 240);
    QString error;
    // Booked two nights, paid them; stayed a third: 120 due for it.
    const auto plan = StayStore::planCheckOut(stayInRoom("203"), Clock::now(), {}, &error);
    QVERIFY2(plan, qPrintable(error));
    QCOMPARE(plan->received, rm(240));
    QCOMPARE(plan->charges, rm(360));
    QCOMPARE(plan->balance(), rm(120));
    QVERIFY2(departure(stayInRoom("203"), &error), qPrintable(error));
    QCOMPARE(storedRows(QStringLiteral("SELECT purpose, amount FROM tbl_accounts ORDER BY rowid")),
        QStringList({ "Checked In|240", "Pay at Checkout|120" }));
    QCOMPARE(TestDatabase::count(QStringLiteral("FolioLine_Table"), QStringLiteral("Kind = 'Paid Before Folio'")), 1);
}

// Opening a database of the earlier layout gives every stay in house its folio in the upgrade:
// one without a folio from its stored figures, one whose folio missed an extension's payment
// gets it as paid before. Opened again, nothing more is added.
void TestStayStore::olderDatabaseOpened_staysInHouseGetTheirFoliosOnce()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
    earlierStay(
        QStringLiteral("OLD1"), QStringLiteral("203"), QStringLiteral("2026-12-13"), QStringLiteral("2026-12-15"), 100);
    // A stay whose folio the earlier version opened with one line for the stay and the deposit; its
    // extension's 120 went to the stay's row and the ledger only.
    earlierStay(
        QStringLiteral("OLD2"), QStringLiteral("204"), QStringLiteral("2026-12-13"), QStringLiteral("2026-12-16"), 360);
    TestDatabase::exec(QStringLiteral("INSERT INTO Folio_Table (GuID, DOChk, TOChk, Name, RoomType, RoomNo, DueOut) "
                                      "VALUES ('OLD2', '2026-12-13', '15:00:00', 'Old Guest', 'Double Room', '204', "
                                      "'2026-12-15')"));
    TestDatabase::exec(QStringLiteral("INSERT INTO FolioLine_Table (FolioNo, Kind, PostedOn, PostedAt, UserName, "
                                      "Description, Qty, UnitSen, AmountSen, Method, Reference, Reverses, TaxOf, "
                                      "Nights, Reason) SELECT FolioNo, 'Room Charge', '2026-12-13', '15:00:00', "
                                      "'CHIEF', 'Room 204, 2 night(s)', 1, 24000, 24000, '', '', 0, 0, 2, '' FROM "
                                      "Folio_Table WHERE GuID = 'OLD2'"));
    TestDatabase::exec(QStringLiteral("INSERT INTO FolioLine_Table (FolioNo, Kind, PostedOn, PostedAt, UserName, "
                                      "Description, Qty, UnitSen, AmountSen, Method, Reference, Reverses, TaxOf, "
                                      "Nights, Reason) SELECT FolioNo, 'Payment', '2026-12-13', '15:00:00', "
                                      "'CHIEF', 'Payment (Cash)', 1, 24000, 24000, 'Cash', '', 0, 0, 0, '' FROM "
                                      "Folio_Table WHERE GuID = 'OLD2'"));
    LayoutOne::downgrade();
    Database::detach();
    LayoutUpgrade::clearAdoptions();
    LayoutUpgrade::addAdoption({ QStringLiteral("the folios of the stays in house"), StayStore::adoptStaysInHouse });
    for (int opening = 0; opening < 2; ++opening) {
        QCOMPARE(Database::attach(db.ownerLocation()), QString());
        QCOMPARE(storedRows(QStringLiteral("SELECT f.GuID, l.Kind, l.AmountSen FROM FolioLine_Table l JOIN "
                                           "Folio_Table f ON f.FolioNo = l.FolioNo ORDER BY l.LineNo")),
            QStringList({ "OLD2|Room Charge|24000", "OLD2|Payment|24000", "OLD1|Room Charge|12000",
                "OLD1|Room Charge|12000", "OLD1|Paid Before Folio|10000", "OLD2|Paid Before Folio|12000" }));
        Database::detach();
    }
    LayoutUpgrade::clearAdoptions();
    QCOMPARE(Database::attach(db.filePath()), QString());
    // Two nights booked at 120, 100 paid: 140 owed, as before; the ledger is as it was.
    const auto folio = FolioStore::read(StayStore::folioStay(stayInRoom("203")));
    QVERIFY(folio);
    QCOMPARE(folio->totals.balance(), rm(140));
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), 2);
    // The earlier folio covers two nights; the third, booked by the extension and paid for, is
    // charged at check-out (no taxes are set), so nothing is due.
    Clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    const auto old = StayStore::planCheckOut(stayInRoom("204"), Clock::now());
    QVERIFY(old);
    QCOMPARE(old->charges, rm(360));
    QCOMPARE(old->balance(), Money());
}

// What a clerk may meet at check-out, refused in the store with nothing written.
void TestStayStore::checkOut_refusals_data()
{
    QTest::addColumn<QString>("change"); // what happens between the screen's reading and CheckOut
    QTest::addColumn<int>("settledRinggit");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("accessType");
    QTest::addColumn<QString>("message");
    QTest::newRow("charge posted at another desk") << "charge" << 0 << "Cash"
                                                   << "Administrator"
                                                   << "changed since it was shown: its balance is now RM 20.00";
    QTest::newRow("more than is owed back") << "" << 200 << "Cash"
                                            << "Administrator"
                                            << "must be between 0 and RM 120.00";
    QTest::newRow("no method for the money") << "" << 120 << ""
                                             << "Administrator"
                                             << "Choose how the balance is paid back.";
    QTest::newRow("credit kept without an Administrator") << "" << 0 << "Cash"
                                                          << "Front Office"
                                                          << "owed to the guest. Pay it back, or an Administrator";
    QTest::newRow("credit kept without a reason") << "" << 0 << "Cash"
                                                  << "Administrator"
                                                  << "with the reason";
}

void TestStayStore::checkOut_refusals()
{
    QFETCH(QString, change);
    QFETCH(int, settledRinggit);
    QFETCH(QString, method);
    QFETCH(QString, accessType);
    QFETCH(QString, message);
    TestDatabase db(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    QString error;
    // Two nights paid, the guest leaves the same day: one night, 120, is owed back.
    QVERIFY2(StayStore::checkIn(arrival("R1", "201", rm(240), true), &error), qPrintable(error));
    const StayStore::Stay stay = stayInRoom("201");
    const auto plan = StayStore::planCheckOut(stay, Clock::now(), {}, &error);
    QVERIFY2(plan, qPrintable(error));
    QCOMPARE(plan->balance(), rm(-120));
    if (change == QLatin1String("charge")) {
        FolioStore::Charge laundry;
        laundry.description = QStringLiteral("Laundry");
        laundry.unitAmount = rm(140);
        QVERIFY2(FolioStore::postCharge(StayStore::folioStay(stay), laundry, &error), qPrintable(error));
    }
    const int lines = TestDatabase::count(QStringLiteral("FolioLine_Table"));
    const int ledger = TestDatabase::count(QStringLiteral("tbl_accounts"));
    if (accessType != QLatin1String(Session::kAdministrator)) {
        TestDatabase::addUser(QStringLiteral("Desk Clerk"), QStringLiteral("CLERK"), QStringLiteral("pw"), accessType);
        Session::setCurrentUser(QStringLiteral("CLERK"));
        Session::setCurrentAccessType(accessType);
    }
    StayStore::CheckOutRequest out;
    out.date = Clock::today();
    out.time = Clock::timeNow();
    out.stay = stayInRoom("201");
    out.balanceShown = plan->balance();
    out.settled = Money::fromRinggit(settledRinggit);
    out.payMethod = method;
    QVERIFY(!StayStore::checkOut(out, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(TestDatabase::count(QStringLiteral("FolioLine_Table")), lines);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), ledger);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 1);
}

// The stay's row says what the folio has received, whichever desk or screen took the money.
void TestStayStore::folioMoney_isWhatTheStaysRowSaysWasPaid()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    QString error;
    QVERIFY2(StayStore::checkIn(arrival("P1", "201", rm(100), true), &error), qPrintable(error));
    QCOMPARE(stayInRoom("201").advance, rm(100));
    const FolioStore::Stay key = StayStore::folioStay(stayInRoom("201"));
    QVERIFY2(
        FolioStore::takePayment(key, { QStringLiteral("Card"), rm(50), QString(), false }, &error), qPrintable(error));
    QCOMPARE(stayInRoom("201").advance, rm(150));
    QVERIFY2(
        FolioStore::takePayment(key, { QStringLiteral("Cash"), rm(30), QString(), true }, &error), qPrintable(error));
    QCOMPARE(stayInRoom("201").advance, rm(120));
    // An unticked check-in takes nothing: nothing is paid.
    QVERIFY2(StayStore::checkIn(arrival("P2", "202", rm(240), false), &error), qPrintable(error));
    QCOMPARE(stayInRoom("202").advance, Money());
}

void TestStayStore::twoStaysUnderOneId_editingAndCheckingOutOneLeavesTheOther()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 12), QTime(14, 0)));
    QString error;
    QVERIFY(StayStore::checkIn(arrival("PASS1", "201", rm(240), true), &error));
    // The same ID in the same second is refused: the moment is the stay's key.
    QVERIFY(!StayStore::checkIn(arrival("PASS1", "204", rm(240), true), &error));
    QVERIFY2(error.contains(QStringLiteral("this very moment")), qPrintable(error));
    Clock::setNow(Clock::now().addSecs(1));
    QVERIFY2(StayStore::checkIn(arrival("PASS1", "204", rm(240), true), &error), qPrintable(error));
    const QVector<StayStore::Stay> stays = StayStore::staysInHouse(&error);
    QCOMPARE(stays.size(), 2);
    QCOMPARE(stays[0].roomNo, QStringLiteral("201"));
    QCOMPARE(stays[1].roomNo, QStringLiteral("204"));

    StayUpdate::Request move = extension(stays[1], std::nullopt);
    move.checkOutDate = stays[1].checkOutDate;
    move.roomNo = QStringLiteral("205");
    move.guest.name = QStringLiteral("Renamed");
    QVERIFY2(StayUpdate::write(move, &error), qPrintable(error));
    const QVector<StayStore::Stay> after = StayStore::staysInHouse();
    QCOMPARE(after[0], stays[0]); // untouched
    QCOMPARE(after[1].roomNo, QStringLiteral("205"));
    QCOMPARE(after[1].guest.name, QStringLiteral("Renamed"));
    QCOMPARE(after[1].checkedInOn, stays[1].checkedInOn);

    QVERIFY2(departure(after[1], &error), qPrintable(error));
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
    QVERIFY(!departure(readByBoth, &error));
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
    QCOMPARE(caption(checkOut, "Label5"), QStringLiteral("RM 80.00"));
    QCOMPARE(text(checkOut, "txtBalance"), QStringLiteral("RM 0.00"));
    QCOMPARE(caption(checkOut, "lblStayRoom"), QStringLiteral("Room 104"));
    Messages::queueAnswer(QMessageBox::Yes); // check out, nothing due
    click(checkOut, "cmdDelete");
    QCOMPARE(checkOutOutcome(), QStringLiteral("Record Is Successfully Checked Out"));

    // What was paid at check-in is income once; nothing was due at check-out.
    QCOMPARE(storedRows(QStringLiteral("SELECT ref_no, name, purpose, amount FROM tbl_accounts ORDER BY rowid")),
        QStringList({ "O'N1121226|Sean O'Neil|Checked In|80" }));
    QCOMPARE(
        TestDatabase::scalar(QStringLiteral("SELECT visits FROM tbl_Cust_Info WHERE GuID = ?"), { "O'N1" }).toInt(), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
}

QTEST_MAIN(TestStayStore)
#include "test_staystore.moc"
