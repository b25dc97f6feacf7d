/*
 * Exercises the check-in screen through its widgets against a fresh test database whose clock
 * starts on a fixed morning. Each test loads frmcheckIn, fills guest, room and stay choices with
 * the ScreenHelpers calls, presses CheckIn or Show Bill, and then checks the messages shown, the
 * pricing labels and the rows written to the stay, customer, ledger, folio and user-log tables.
 * Pricing is driven by choosing a stay type, leaving the date picker or typing a discount, and
 * refusals are expected only when a button is pressed. The last two tests follow the Show Bill
 * receipt and its print back into the same check-in screen, including through nested modal loops.
 */
#include "../rooms/claimfixtures.h"
#include "data/clock.h"
#include "data/database.h"
#include "folio/foliostore.h"
#include "folio/taxes.h"
#include "frontdesk/checkin.h"
#include "frontdesk/frontdeskscreens.h"
#include "rooms/roomcatalogue.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"

#include <QLayout>
#include <QSqlQuery>

#include <memory>

using namespace ScreenHelpers;

class TestCheckIn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFrontdeskScreens(); }
    void init();
    void cleanup();

    void load_offersRoomTypesAndStayTypesWithNothingChosen();
    void roomType_listsItsRoomsSortedAsText();
    void guestLookup_returningGuest_fillsDetails();
    void guestLookup_unknownGuest_emptiesDetails();
    void checkIn_returningGuest_raisesVisitsAndOverwritesDetails();
    void checkIn_dayStay_writesStayLedgerAndLog();
    void checkIn_withoutToAccounts_writesNoLedgerRow();
    void checkIn_refusals_data();
    void checkIn_refusals();
    void checkIn_occupiedRoom_isAskedAndYesChecksIn();
    void roomNotice_namesWhatClaimsTheRoom_andYesChecksInAnyway();
    void checkIn_failingWrite_leavesNothingWrittenAndNoSuccess();
    void pricing_refusals_data();
    void pricing_refusals();
    void pricing_hourStay_roundsHalfToEven();
    void pricing_dayStay_priceOf80point5();
    void pricing_leavingTheDateWithNothingChosen_asksNothingAndTabMovesOn();
    void pricing_followsTheChoicesAndRunsAgainOnLeavingTheDatePicker();
    void pricing_newPriceOfTheRoomType_chargesTheNextCheckIn();
    void pricing_totalTooLargeToHold_showsNoTotal();
    void pricing_unreadablePrice_isReportedAndPricesNothing();
    void pricing_followsAnotherRoom();
    void pricing_runsWhenTheFocusLeavesTheDatePicker();
    void discount_isTakenFromTheStoredTotalAndStored();
    void taxes_areInTheTotalTakenAtCheckIn();
    void departureBeforeArrival_isRefused();
    void typedNumbers_notHeld_refusedQuotingWhatWasTyped_data();
    void typedNumbers_notHeld_refusedQuotingWhatWasTyped();
    void checkIn_guestIdWithEmoji_referenceKeepsWholeCharacters();
    void stayType_choosingDay_emptiesAndDisablesHours();
    void showBill_fillsTheReceiptAndHidesTheScreen();
    void flow_showBillPrintCheckIn_throughTheModalLoop();

private:
    // Looked up again each time, since several tests unload and reload the screen or let a
    // successful check-in delete it.
    QWidget* screen() const { return Forms::find(QStringLiteral("frmcheckIn")); }
    // Leaving the ID box is what triggers the returning-guest lookup, so the name is typed after
    // it; typed before, a lookup could overwrite or empty it.
    void enterGuest(const QString& id, const QString& name);
    // Choosing the stay type and leaving its box prices the stay. The departure is set to today
    // plus nights, so 0 means leaving today and a negative count a departure before arrival.
    void chooseDayStay(const QString& roomType, const QString& roomNo, int nights);
    // Reads the first 18 columns of the first stay row and gives an empty list when no stay was
    // written, so size checks also prove that a row exists.
    QVariantList storedStay();

    std::unique_ptr<TestDatabase> m_db;
};

void TestCheckIn::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(Forms::load<CheckIn>(QStringLiteral("frmcheckIn")));
}

void TestCheckIn::cleanup() { m_db.reset(); }

void TestCheckIn::enterGuest(const QString& id, const QString& name)
{
    type(screen(), "lblGID", id);
    leave(screen(), "lblGID");
    type(screen(), "txtname", name);
}

void TestCheckIn::chooseDayStay(const QString& roomType, const QString& roomNo, int nights)
{
    choose(screen(), "cboRoomType", roomType);
    choose(screen(), "cboRoomNo", roomNo);
    choose(screen(), "cboStayType", QStringLiteral("Day"));
    leave(screen(), "cboStayType");
    control<QDateEdit>(screen(), "DtpFrom")->setDate(Clock::today().addDays(nights));
}

QVariantList TestCheckIn::storedStay()
{
    QSqlQuery row = Database::select(QStringLiteral("SELECT * FROM CheckIn_Table"));
    QVariantList values;
    if (row.next())
        for (int i = 0; i < 18; ++i)
            values << row.value(i);
    return values;
}

void TestCheckIn::load_offersRoomTypesAndStayTypesWithNothingChosen()
{
    // Room types come in the order of the seeded table; none is chosen at first, so no room list
    // or price can appear until the clerk picks one.
    QCOMPARE(items(screen(), "cboRoomType"), QStringList({ "Single Room", "Double Room", "3 Bed Room", "4 Bed Room" }));
    QCOMPARE(control<QComboBox>(screen(), "cboRoomType")->currentIndex(), -1);
    QCOMPARE(items(screen(), "cboStayType"), QStringList({ "Day", "Hour" }));
    QCOMPARE(control<QComboBox>(screen(), "cboStayType")->currentIndex(), -1);
    QVERIFY(!control<QLineEdit>(screen(), "txtHour")->isEnabled());
    // The to-accounts box starts ticked, so a check-in writes a ledger row unless the clerk clears
    // it.
    QVERIFY(control<QCheckBox>(screen(), "Check1")->isChecked());
    QCOMPARE(control<QDateEdit>(screen(), "DtpFrom")->date(), QDate(2026, 12, 13));
    QCOMPARE(caption(screen(), "lbldate"), QStringLiteral("13/12/2026"));
    // The time shown is the test clock's at load; the day-stay test later stores this same time.
    QCOMPARE(caption(screen(), "lbltime"), QStringLiteral("10:30"));
    QCOMPARE(screen()->windowTitle(), QStringLiteral("Check Information"));
}

void TestCheckIn::roomType_listsItsRoomsSortedAsText()
{
    // Rooms 9 and 10 are added so that a text sort ("10" before "9") can be told apart from a
    // numeric one.
    TestDatabase::exec(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES ('Suite', 300)"));
    TestDatabase::exec(
        QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES ('Suite', '9'), ('Suite', '10')"));
    // The screen reads room types only when loaded, so it is reloaded to see the new Suite.
    Forms::unload(QStringLiteral("frmcheckIn"));
    Forms::load(QStringLiteral("frmcheckIn"));
    choose(screen(), "cboRoomType", QStringLiteral("Suite"));
    QCOMPARE(items(screen(), "cboRoomNo"), QStringList({ "10", "9" }));
    // A new room type fills the room list but leaves no room chosen.
    QCOMPARE(control<QComboBox>(screen(), "cboRoomNo")->currentIndex(), -1);
    choose(screen(), "cboRoomType", QStringLiteral("4 Bed Room"));
    QCOMPARE(items(screen(), "cboRoomNo"), QStringList({ "401", "402" }));
}

void TestCheckIn::guestLookup_returningGuest_fillsDetails()
{
    // The apostrophes in the ID and name check that the lookup and the writes bind values instead
    // of splicing them into SQL.
    TestDatabase::exec(QStringLiteral("INSERT INTO tbl_Cust_Info VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 3)"),
        { "IC'77", "Sean O'Neil", "1 Quay St", "Cork", "Munster", "Ireland", "Acme", "Chef", "555" });
    type(screen(), "lblGID", QStringLiteral("IC'77"));
    leave(screen(), "lblGID");
    QCOMPARE(guestDetails(screen()),
        QStringList({ "Sean O'Neil", "1 Quay St", "Cork", "Munster", "Ireland", "Acme", "Chef", "555" }));
    // A known guest fills the details silently; no message is raised.
    QVERIFY(Messages::shown().isEmpty());
}

void TestCheckIn::guestLookup_unknownGuest_emptiesDetails()
{
    // Text typed earlier must be cleared by a failed lookup, so a stranger's ID never carries over
    // someone else's details; the ID itself is kept.
    type(screen(), "txtname", QStringLiteral("left over"));
    type(screen(), "txtcity", QStringLiteral("left over"));
    type(screen(), "lblGID", QStringLiteral("NOBODY"));
    leave(screen(), "lblGID");
    QVERIFY(text(screen(), "txtname").isEmpty());
    QVERIFY(text(screen(), "txtcity").isEmpty());
    QCOMPARE(text(screen(), "lblGID"), QStringLiteral("NOBODY"));
}

void TestCheckIn::checkIn_returningGuest_raisesVisitsAndOverwritesDetails()
{
    // The guest starts with 1 visit, which the check-in must raise to 2.
    TestDatabase::exec(QStringLiteral("INSERT INTO tbl_Cust_Info VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
        { "IC'77", "Sean O'Neil", "1 Quay St", "Cork", "Munster", "Ireland", "Acme", "Chef", "555" });
    type(screen(), "lblGID", QStringLiteral("IC'77"));
    leave(screen(), "lblGID");
    // The changed city must replace the stored one, while the customer table keeps a single row
    // for the ID.
    type(screen(), "txtcity", QStringLiteral("Dublin"));
    chooseDayStay(QStringLiteral("Single Room"), QStringLiteral("101"), 1);
    click(screen(), "cmdAdd");
    QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully Checked In.."));
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_Cust_Info")), 1);
    QSqlQuery customer = Database::select(QStringLiteral("SELECT cus_name, city, visits FROM tbl_Cust_Info"));
    QVERIFY(customer.next());
    QCOMPARE(customer.value(0).toString(), QStringLiteral("Sean O'Neil"));
    QCOMPARE(customer.value(1).toString(), QStringLiteral("Dublin"));
    QCOMPARE(customer.value(2).toInt(), 2);
}

void TestCheckIn::checkIn_dayStay_writesStayLedgerAndLog()
{
    enterGuest(QStringLiteral("A1234567"), QStringLiteral("Sean O'Neil"));
    type(screen(), "txtaddress", QStringLiteral("1 Quay St"));
    // Two nights of Double Room at 120 each plus one extra person at 5 a night: 2 × 120 + 2 × 5 =
    // 250.
    type(screen(), "txtExtraPerson", QStringLiteral("1"));
    chooseDayStay(QStringLiteral("Double Room"), QStringLiteral("202"), 2);
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 250.00"));
    QCOMPARE(control<QComboBox>(screen(), "cboPayMethod")->currentText(), QStringLiteral("Cash"));
    choose(screen(), "cboPayMethod", QStringLiteral("Bank Transfer"));
    // The clock moves on before CheckIn, yet the stored check-in time must stay at the time the
    // screen opened.
    Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(11, 45))); // the clerk takes a while
    click(screen(), "cmdAdd");

    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully Checked In.."));
    QCOMPARE(Messages::last().title, QStringLiteral("Vantora"));
    const QVariantList stay = storedStay();
    QCOMPARE(stay.size(), 18);
    QCOMPARE(stay[0].toString(), QStringLiteral("2026-12-13"));
    QCOMPARE(stay[1].toString(), QStringLiteral("A1234567"));
    QCOMPARE(stay[2].toString(), QStringLiteral("Sean O'Neil"));
    QCOMPARE(stay[3].toString(), QStringLiteral("1 Quay St"));
    QCOMPARE(stay[7].toString(), QStringLiteral("10:30:00")); // when the screen opened
    QCOMPARE(stay[11].toString(), QStringLiteral("Double Room"));
    QCOMPARE(stay[12].toString(), QStringLiteral("202"));
    QCOMPARE(stay[13].toDouble(), 250.0);
    QCOMPARE(stay[14].toDouble(), 1.0);
    QCOMPARE(stay[15].toString(), QStringLiteral("Day"));
    QCOMPARE(stay[16].toString(), QStringLiteral("2026-12-15"));
    QCOMPARE(stay[17].toDouble(), 0.0);

    // The ledger reference is the first four characters of the guest ID followed by the check-in
    // date as day, month and two-digit year.
    QCOMPARE(storedRows(QStringLiteral("SELECT * FROM tbl_accounts")),
        QStringList({ "Income|A123131226|2026-12-13|Sean O'Neil|Checked In|250" }));
    // The folio opens with each night in its room with its extra person, and the advance paid by
    // the method chosen; the advance's ledger row is the one above.
    QCOMPARE(storedRows(QStringLiteral("SELECT l.Kind, l.AmountSen, l.Method, n.NightOf, n.RoomNo FROM "
                                       "FolioLine_Table l LEFT JOIN FolioNight_Table n ON n.LineNo = l.LineNo "
                                       "ORDER BY l.LineNo")),
        QStringList({ "Room Charge|12000||2026-12-13|202", "Extra Charge|500||2026-12-13|202",
            "Room Charge|12000||2026-12-14|202", "Extra Charge|500||2026-12-14|202",
            "Payment|25000|Bank Transfer||" }));

    // The user log keeps one successful entry for the CHIEF user on the check-in day.
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"),
                 QStringLiteral("UserName = 'CHIEF' AND Activity = 'Add Guest Record' AND "
                                "LogDate = '2026-12-13' AND Status = 'Successful'")),
        1);
    QCOMPARE(
        TestDatabase::scalar(QStringLiteral("SELECT visits FROM tbl_Cust_Info WHERE GuID = 'A1234567'")).toInt(), 1);
    // A successful check-in closes the screen by a deferred delete, so deletes are run before
    // checking it unloaded.
    processDeletes();
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmcheckIn")));
}

void TestCheckIn::checkIn_withoutToAccounts_writesNoLedgerRow()
{
    enterGuest(QStringLiteral("B1"), QStringLiteral("Bea"));
    chooseDayStay(QStringLiteral("Single Room"), QStringLiteral("103"), 1);
    // With to-accounts cleared the stay and customer are still written, but the ledger is not.
    control<QCheckBox>(screen(), "Check1")->setChecked(false);
    click(screen(), "cmdAdd");
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_Cust_Info")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), 0);
}

void TestCheckIn::checkIn_refusals_data()
{
    // Each row leaves out one required entry; the screen must name it and put the focus in that
    // box.
    QTest::addColumn<QString>("guestId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("roomType");
    QTest::addColumn<QString>("roomNo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no name") << "A1"
                             << ""
                             << "Single Room"
                             << "101"
                             << "Fill in the guest's name."
                             << "txtname";
    QTest::newRow("no guest ID") << ""
                                 << "Ann"
                                 << "Single Room"
                                 << "101"
                                 << "Fill in the guest's ID."
                                 << "lblGID";
    QTest::newRow("no room type") << "A1"
                                  << "Ann"
                                  << ""
                                  << ""
                                  << "Select Room Type"
                                  << "cboRoomType";
    QTest::newRow("no room") << "A1"
                             << "Ann"
                             << "Single Room"
                             << ""
                             << "Select Room No."
                             << "cboRoomNo";
}

void TestCheckIn::checkIn_refusals()
{
    QFETCH(QString, guestId);
    QFETCH(QString, name);
    QFETCH(QString, roomType);
    QFETCH(QString, roomNo);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // The screen is shown and made active so that focus can really move; a hidden window has no
    // focus widget.
    screen()->show();
    QApplication::setActiveWindow(screen());
    type(screen(), "lblGID", guestId);
    type(screen(), "txtname", name);
    if (!roomType.isEmpty())
        choose(screen(), "cboRoomType", roomType);
    if (!roomNo.isEmpty())
        choose(screen(), "cboRoomNo", roomNo);
    click(screen(), "cmdAdd");
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, message);
    // These refusals carry no icon, unlike the pricing refusals, which use Information.
    QCOMPARE(Messages::last().icon, QMessageBox::NoIcon);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
    // QTRY waits because focus changes arrive through the event loop.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
}

// The second guest into the same room is asked about; only a Yes checks in.
void TestCheckIn::checkIn_occupiedRoom_isAskedAndYesChecksIn()
{
    // An answer is queued before each click so the question asked on the second check-in is
    // answered Yes; the first check-in asks nothing.
    for (const QString& id : { QStringLiteral("G1"), QStringLiteral("G2") }) {
        Forms::load(QStringLiteral("frmcheckIn"));
        enterGuest(id, QStringLiteral("Guest ") + id);
        chooseDayStay(QStringLiteral("Single Room"), QStringLiteral("101"), 1);
        Messages::queueAnswer(QMessageBox::Yes);
        click(screen(), "cmdAdd");
        processDeletes();
    }
    // Three messages: the first success, the question about the occupied room, and the second
    // success.
    QCOMPARE(Messages::shown().size(), 3);
    QCOMPARE(Messages::shown().at(1).text,
        QStringLiteral("Room 101 is occupied by Guest G1 until 14/12/2026. Check in anyway?"));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table"), QStringLiteral("RoomNo = '101'")), 2);
}

void TestCheckIn::roomNotice_namesWhatClaimsTheRoom_andYesChecksInAnyway()
{
    // Books room 102 for Amir Hassan from the day after today for two nights.
    ClaimFixtures::addReservation("102", "2026-12-14", "2026-12-16", "Amir Hassan", "Single Room");
    const auto notice = [this] { return caption(screen(), "lblRoomNotice"); };
    QCOMPARE(notice(), QString());
    enterGuest(QStringLiteral("G1"), QStringLiteral("Lee Ho"));
    chooseDayStay(QStringLiteral("Single Room"), QStringLiteral("102"), 1);
    // Leaving on the day the booking arrives is no clash, so no notice is shown.
    QCOMPARE(notice(), QString()); // leaves on the 14th, the day the booking arrives
    control<QDateEdit>(screen(), "DtpFrom")->setDate(Clock::today().addDays(2));
    QCOMPARE(notice(), QStringLiteral("Room 102 is reserved for Amir Hassan from 14/12/2026 to 16/12/2026"));
    // An hour stay lasts only today, before the booking, so the notice goes away.
    choose(screen(), "cboStayType", QStringLiteral("Hour")); // today only
    QCOMPARE(notice(), QString());
    choose(screen(), "cboStayType", QStringLiteral("Day"));
    choose(screen(), "cboRoomNo", QStringLiteral("103"));
    QCOMPARE(notice(), QString());
    choose(screen(), "cboRoomNo", QStringLiteral("102"));
    QVERIFY(!notice().isEmpty());
    // A line of its own across the screen, every word of it shown.
    screen()->show();
    auto* line = control<QLabel>(screen(), "lblRoomNotice");
    // The notice must span the whole layout width and wrap, with height enough for every wrapped
    // line.
    QTRY_COMPARE(line->width(), screen()->layout()->contentsRect().width());
    QVERIFY(line->wordWrap());
    QVERIFY(line->height() >= line->heightForWidth(line->width()));

    // The notice becomes a question on CheckIn; Yes checks in despite the booking, giving two
    // messages with the success.
    Messages::queueAnswer(QMessageBox::Yes);
    click(screen(), "cmdAdd");
    QCOMPARE(Messages::shown().size(), 2);
    QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully Checked In.."));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table"), QStringLiteral("RoomNo = '102'")), 1);
}

void TestCheckIn::checkIn_failingWrite_leavesNothingWrittenAndNoSuccess()
{
    // The ledger refuses its row: the stay and the customer written before it must go too.
    TestDatabase::refuseWrites(
        QStringLiteral("INSERT"), QStringLiteral("tbl_accounts"), QStringLiteral("ledger is locked"));
    // The stay and customer rows are written before the ledger, so the counts of zero show the
    // whole check-in is undone as one.
    enterGuest(QStringLiteral("A1"), QStringLiteral("Ann"));
    chooseDayStay(QStringLiteral("Single Room"), QStringLiteral("101"), 1);
    click(screen(), "cmdAdd");
    QCOMPARE(Messages::shown().size(), 1);
    QVERIFY(Messages::last().text.contains(QStringLiteral("ledger is locked")));
    QVERIFY(!Messages::last().text.contains(QStringLiteral("Successfully")));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_Cust_Info")), 0);
    // No success entry may reach the user log for a check-in that was rolled back.
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("Activity = 'Add Guest Record'")), 0);
    // The screen keeps what was typed for another try.
    processDeletes();
    // On failure the screen stays loaded with everything typed, unlike a success, which closes it.
    QVERIFY(Forms::isLoaded(QStringLiteral("frmcheckIn")));
    QCOMPARE(text(screen(), "txtname"), QStringLiteral("Ann"));
}

// What pricing needs is asked for when CheckIn or Show Bill is pressed, in the order of the
// pricing's own checks, never when a box is left.
void TestCheckIn::pricing_refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("stayType");
    QTest::addColumn<QString>("roomNo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("show bill: hour without hours") << "Command1"
                                                   << "Hour"
                                                   << "101"
                                                   << "Enter The Hours to Stay.."
                                                   << "txtHour";
    QTest::newRow("show bill: day without room") << "Command1"
                                                 << "Day"
                                                 << ""
                                                 << "Select Room No.."
                                                 << "cboRoomNo";
    QTest::newRow("show bill: no stay type") << "Command1"
                                             << ""
                                             << "101"
                                             << "Select The Stay Type.."
                                             << "cboStayType";
    QTest::newRow("check in: hour without hours") << "cmdAdd"
                                                  << "Hour"
                                                  << "101"
                                                  << "Enter The Hours to Stay.."
                                                  << "txtHour";
    QTest::newRow("check in: no stay type") << "cmdAdd"
                                            << ""
                                            << "101"
                                            << "Select The Stay Type.."
                                            << "cboStayType";
}

void TestCheckIn::pricing_refusals()
{
    QFETCH(QString, button);
    QFETCH(QString, stayType);
    QFETCH(QString, roomNo);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    screen()->show();
    QApplication::setActiveWindow(screen());
    enterGuest(QStringLiteral("A1"), QStringLiteral("Ann"));
    choose(screen(), "cboRoomType", QStringLiteral("Single Room"));
    if (!roomNo.isEmpty())
        choose(screen(), "cboRoomNo", roomNo);
    if (!stayType.isEmpty())
        choose(screen(), "cboStayType", stayType);
    // The departure date is set and the picker left so the test can show that leaving a box asks
    // nothing.
    control<QDateEdit>(screen(), "DtpFrom")->setDate(QDate(2026, 12, 15));
    leave(screen(), "DtpFrom");
    QVERIFY(Messages::shown().isEmpty()); // nothing asked while the clerk goes on
    // Rows are in the order of the pricing checks: stay type is asked first, then hours for an
    // hour stay, then the room.
    click(screen(), qPrintable(button));
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, message);
    QCOMPARE(Messages::last().icon, QMessageBox::Information);
    QCOMPARE(Messages::last().title, QStringLiteral("Vantora"));
    // A refused pricing leaves no total, keeps the screen visible and opens no bill.
    QVERIFY(caption(screen(), "Label5").isEmpty());
    QVERIFY(screen()->isVisible());
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmBill")));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
}

// Leaving the date before a stay type is chosen was a trap: the focus went back, every time.
void TestCheckIn::pricing_leavingTheDateWithNothingChosen_asksNothingAndTabMovesOn()
{
    screen()->show();
    QApplication::setActiveWindow(screen());
    auto* date = control<QDateEdit>(screen(), "DtpFrom");
    date->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(date->hasFocus());
    // Tab walks the date's day, month and year sections before leaving the picker; the loop stops
    // as soon as focus has gone, and no more than three presses are sent.
    for (int section = 0; section < 3 && date->hasFocus(); ++section) // day, month, year, then on
        QTest::keyClick(date, Qt::Key_Tab);
    // Focus must land on the discount box, not be pulled back to the picker.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtDiscount"));
    QVERIFY(Messages::shown().isEmpty());
    QVERIFY(caption(screen(), "Label5").isEmpty());
}

void TestCheckIn::pricing_hourStay_roundsHalfToEven()
{
    enterGuest(QStringLiteral("H1"), QStringLiteral("Hal"));
    choose(screen(), "cboRoomType", QStringLiteral("Single Room"));
    choose(screen(), "cboRoomNo", QStringLiteral("102"));
    choose(screen(), "cboStayType", QStringLiteral("Hour"));
    leave(screen(), "cboStayType");
    QVERIFY(control<QLineEdit>(screen(), "txtHour")->isEnabled());
    // Typing hours does not price by itself; leaving the date picker below runs the pricing.
    type(screen(), "txtHour", QStringLiteral("4.5"));
    leave(screen(), "DtpFrom");
    QCOMPARE(caption(screen(), "Label8"), QStringLiteral("4.5 Hours"));
    // Charged to the sen, as the folio charges it: no rounding to whole ringgit.
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 37.50"));
    QCOMPARE(caption(screen(), "Label12"), QStringLiteral("RM 37.50"));
    // An hour stay clears the day-stay labels for hours and extra persons.
    QVERIFY(caption(screen(), "Label7").isEmpty());
    QVERIFY(caption(screen(), "Label6").isEmpty());
    click(screen(), "cmdAdd");
    const QVariantList stay = storedStay();
    QCOMPARE(stay[13].toDouble(), 37.5);
    QCOMPARE(stay[15].toString(), QStringLiteral("Hour"));
    QCOMPARE(stay[17].toDouble(), 4.5);
}

void TestCheckIn::pricing_dayStay_priceOf80point5()
{
    // The price is stored as text on purpose, so reading it must still give 80.50 exactly.
    TestDatabase::exec(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES ('Cabin', '80.5')"));
    TestDatabase::exec(QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES ('Cabin', 'C1')"));
    Forms::unload(QStringLiteral("frmcheckIn"));
    Forms::load(QStringLiteral("frmcheckIn"));
    chooseDayStay(QStringLiteral("Cabin"), QStringLiteral("C1"), 0);
    control<QDateEdit>(screen(), "DtpFrom")->setDate(QDate(2026, 12, 14));
    // Today to tomorrow is one day and no hours, priced at one night of 80.50.
    QCOMPARE(caption(screen(), "Label8"), QStringLiteral("1 Day(s) / 0 Hour(s)"));
    QCOMPARE(caption(screen(), "Label7"), QStringLiteral("0 Hour(s)"));
    QCOMPARE(caption(screen(), "Label12"), QStringLiteral("RM 80.50"));
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 80.50"));
}

void TestCheckIn::pricing_followsTheChoicesAndRunsAgainOnLeavingTheDatePicker()
{
    chooseDayStay(QStringLiteral("3 Bed Room"), QStringLiteral("301"), 0);
    // Room 301 is a 3 Bed Room at 150; picking the stay type alone has already priced it.
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 150.00")); // priced once the stay type was chosen
    type(screen(), "txtExtraPerson", QStringLiteral("2"));
    leave(screen(), "DtpFrom");
    // Two extra persons add 2 × 5 = 10 to the 150.
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 160.00"));
    QCOMPARE(caption(screen(), "Label6"), QStringLiteral("2"));
}

// The rate editor's change of a price is what the next check-in through the screen charges.
void TestCheckIn::pricing_newPriceOfTheRoomType_chargesTheNextCheckIn()
{
    enterGuest(QStringLiteral("A1"), QStringLiteral("Ann"));
    chooseDayStay(QStringLiteral("Single Room"), QStringLiteral("101"), 2);
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 160.00"));
    click(screen(), "cmdAdd");
    processDeletes();

    bool found = false;
    // Single Room goes from 80 to 95.5, so two nights become 2 × 95.5 = 191 while the earlier stay
    // keeps its 160.
    QVERIFY(RoomCatalogue::repriceRoomType(QStringLiteral("Single Room"), *Money::nearest(95.5), &found) && found);
    Forms::load(QStringLiteral("frmcheckIn"));
    enterGuest(QStringLiteral("B2"), QStringLiteral("Bob"));
    chooseDayStay(QStringLiteral("Single Room"), QStringLiteral("102"), 2);
    QCOMPARE(caption(screen(), "Label12"), QStringLiteral("RM 191.00"));
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 191.00"));
    click(screen(), "cmdAdd");
    QCOMPARE(storedRows(QStringLiteral("SELECT GuID, Advance FROM CheckIn_Table ORDER BY rowid")),
        QStringList({ "A1|160", "B2|191" }));
}

// A total no whole number can hold is reported and never shown nor stored; no total is left on
// screen for a discount to be taken from.
void TestCheckIn::pricing_totalTooLargeToHold_showsNoTotal()
{
    enterGuest(QStringLiteral("A1"), QStringLiteral("Ann"));
    chooseDayStay(QStringLiteral("Double Room"), QStringLiteral("202"), 2);
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 240.00"));
    // 1e19 extra persons makes the extra charge too large for the screen's whole amounts.
    type(screen(), "txtExtraPerson", QStringLiteral("1e19"));
    leave(screen(), "DtpFrom");
    QCOMPARE(Messages::shown().size(), 1);
    QVERIFY(Messages::last().text.contains(QStringLiteral("too large to be held")));
    for (const char* label : { "Label8", "Label7", "Label6", "Label5", "Label12" })
        QVERIFY2(caption(screen(), label).isEmpty(), label);
    // With no total left, a typed discount must not bring a figure back.
    type(screen(), "txtDiscount", QStringLiteral("40"));
    QVERIFY(caption(screen(), "Label5").isEmpty());
}

void TestCheckIn::pricing_unreadablePrice_isReportedAndPricesNothing()
{
    // Renaming the price table as its owner makes reading a price fail, to see the failure
    // reported with no figure shown.
    TestDatabase::asOwner(QStringLiteral("ALTER TABLE RoomType_Table RENAME TO RoomType_Gone"));
    chooseDayStay(QStringLiteral("Single Room"), QStringLiteral("101"), 2);
    QVERIFY(!Messages::shown().isEmpty());
    QVERIFY(Messages::last().text.contains(QStringLiteral("could not be read from the database")));
    QVERIFY(caption(screen(), "Label5").isEmpty());
    QVERIFY(caption(screen(), "Label12").isEmpty());
}

void TestCheckIn::pricing_followsAnotherRoom()
{
    chooseDayStay(QStringLiteral("Single Room"), QStringLiteral("101"), 3);
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 240.00"));
    // A new room type drops the chosen room, so the old room's total is cleared.
    choose(screen(), "cboRoomType", QStringLiteral("4 Bed Room"));
    QVERIFY(caption(screen(), "Label5").isEmpty()); // no room chosen: no figure of the old one
    choose(screen(), "cboRoomNo", QStringLiteral("401"));
    // Room 401 is a 4 Bed Room at 180 a night; three nights make 540.
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 540.00"));
    QVERIFY(Messages::shown().isEmpty());
}

void TestCheckIn::pricing_runsWhenTheFocusLeavesTheDatePicker()
{
    screen()->show();
    QApplication::setActiveWindow(screen());
    choose(screen(), "cboRoomType", QStringLiteral("Single Room"));
    choose(screen(), "cboRoomNo", QStringLiteral("105"));
    choose(screen(), "cboStayType", QStringLiteral("Day"));
    control<QDateEdit>(screen(), "DtpFrom")->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control<QDateEdit>(screen(), "DtpFrom")->hasFocus());
    control<QLineEdit>(screen(), "txtDiscount")->setFocus(Qt::TabFocusReason);
    // Only the loss of focus prices the stay here: Single Room 105 for zero nights comes to 80.
    QTRY_COMPARE(caption(screen(), "Label5"), QStringLiteral("RM 80.00"));
    QVERIFY(Messages::shown().isEmpty());
}

void TestCheckIn::discount_isTakenFromTheStoredTotalAndStored()
{
    enterGuest(QStringLiteral("D1"), QStringLiteral("Dee"));
    chooseDayStay(QStringLiteral("3 Bed Room"), QStringLiteral("302"), 1);
    // 150 less 10.5 is 139.50; Label12 keeps the 150 before the discount.
    type(screen(), "txtDiscount", QStringLiteral("10.5"));
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 139.50"));
    QCOMPARE(caption(screen(), "Label12"), QStringLiteral("RM 150.00"));
    click(screen(), "cmdAdd");
    QCOMPARE(storedStay()[13].toDouble(), 139.5);
    // The ledger takes the amount after the discount, the same figure as the stored advance.
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT amount FROM tbl_accounts")).toDouble(), 139.5);
}

// What the guest is asked for at check-in is what the folio charges: the nights, the service
// tax on them and the levy of a guest from abroad, less the discount and its share of the tax.
void TestCheckIn::taxes_areInTheTotalTakenAtCheckIn()
{
    Taxes::Settings taxes;
    // 800 basis points is 8%, and each night a guest from abroad pays a levy of 10.
    taxes.serviceTaxBp = 800;
    taxes.nightLevy = Money::fromRinggit(10);
    QString error;
    QVERIFY2(Taxes::save(taxes, &error), qPrintable(error));
    enterGuest(QStringLiteral("J1"), QStringLiteral("Jun"));
    // The country is typed as Japan, so the guest counts as from abroad and pays the levy.
    type(screen(), "txtCountry", QStringLiteral("Japan"));
    chooseDayStay(QStringLiteral("Double Room"), QStringLiteral("202"), 2);
    QCOMPARE(caption(screen(), "Label12"), QStringLiteral("RM 240.00"));
    QCOMPARE(caption(screen(), "lblTaxes"), QStringLiteral("RM 39.20")); // 8% of 240, and 2 nights x 10
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 279.20"));
    type(screen(), "txtDiscount", QStringLiteral("40"));
    // The discount shrinks the taxed sum to 200: 8% of 200 is 16, plus 20 of levy, 36 in all, and
    // 200 + 36 = 236.
    QCOMPARE(caption(screen(), "lblTaxes"), QStringLiteral("RM 36.00")); // 8% of 200, and the levy
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 236.00"));
    click(screen(), "cmdAdd");
    QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully Checked In.."));
    QCOMPARE(storedStay()[13].toDouble(), 236.0);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT amount FROM tbl_accounts")).toDouble(), 236.0);
    const auto stay = StayStore::findStay(QStringLiteral("J1"));
    QVERIFY(stay);
    const auto folio = FolioStore::read(StayStore::folioStay(*stay), &error);
    QVERIFY2(folio, qPrintable(error));
    // The advance taken at check-in pays the folio in full, so its balance is zero.
    QCOMPARE(folio->totals.balance(), Money());
}

void TestCheckIn::departureBeforeArrival_isRefused()
{
    enterGuest(QStringLiteral("A1"), QStringLiteral("Ann"));
    // A departure one day before arrival must be refused with no stay written.
    chooseDayStay(QStringLiteral("Single Room"), QStringLiteral("101"), -1);
    click(screen(), "cmdAdd");
    QVERIFY2(Messages::last().text.startsWith(QStringLiteral("The check-out date is before the day of arrival")),
        qPrintable(Messages::last().text));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
}

void TestCheckIn::typedNumbers_notHeld_refusedQuotingWhatWasTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("why");
    // At most 13 whole digits are accepted, and the refusal quotes what the clerk typed.
    const QString tooLarge = QStringLiteral(" is too large: at most 13 digits before the decimal point.");
    QTest::newRow("discount 1e19") << "txtDiscount"
                                   << "1e19"
                                   << "\"1e19\"" + tooLarge;
    QTest::newRow("discount of 30 digits") << "txtDiscount"
                                           << "123456789012345678901234567890"
                                           << "\"123456789012345678901234567890\"" + tooLarge;
    QTest::newRow("extra persons 1e19") << "txtExtraPerson"
                                        << "1e19"
                                        << "\"1e19\"" + tooLarge;
    QTest::newRow("discount of a fraction of a sen") << "txtDiscount"
                                                     << "10.555"
                                                     << "\"10.555\" has more than 2 decimals.";
}

void TestCheckIn::typedNumbers_notHeld_refusedQuotingWhatWasTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, why);
    enterGuest(QStringLiteral("D1"), QStringLiteral("Dee"));
    chooseDayStay(QStringLiteral("3 Bed Room"), QStringLiteral("302"), 1);
    type(screen(), qPrintable(box), typed);
    // Messages raised while typing and pricing are dropped, so the count below sees only the
    // refusal from CheckIn.
    Messages::clearShown();
    click(screen(), "cmdAdd");
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(
        Messages::last().text, QStringLiteral("The guest was not checked in; nothing was saved.\nThe amount ") + why);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), 0);
    // The refused text stays in its box for the clerk to correct.
    QCOMPARE(text(screen(), qPrintable(box)), typed);
}

void TestCheckIn::checkIn_guestIdWithEmoji_referenceKeepsWholeCharacters()
{
    // Cut by UTF-16 units, the fourth character would be half an emoji.
    enterGuest(QStringLiteral("x😀😀y-77"), QStringLiteral("Dee"));
    // The reference takes the first four characters of the ID as whole code points: x, two emoji
    // and y, then the date digits.
    chooseDayStay(QStringLiteral("3 Bed Room"), QStringLiteral("302"), 1);
    click(screen(), "cmdAdd");
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT ref_no FROM tbl_accounts")).toString(),
        QStringLiteral("x😀😀y131226"));
    // The stay keeps the full ID, shortened only in the ledger reference.
    QCOMPARE(
        TestDatabase::scalar(QStringLiteral("SELECT GuID FROM CheckIn_Table")).toString(), QStringLiteral("x😀😀y-77"));
}

// The hours box follows the choice at once, so Tab from the list reaches it for an hour stay.
void TestCheckIn::stayType_choosingDay_emptiesAndDisablesHours()
{
    // Hour enables the hours box at once, not only after its list is left.
    choose(screen(), "cboStayType", QStringLiteral("Hour"));
    QVERIFY(control<QLineEdit>(screen(), "txtHour")->isEnabled());
    type(screen(), "txtHour", QStringLiteral("5"));
    choose(screen(), "cboStayType", QStringLiteral("Day"));
    QVERIFY(text(screen(), "txtHour").isEmpty());
    QVERIFY(!control<QLineEdit>(screen(), "txtHour")->isEnabled());
}

void TestCheckIn::showBill_fillsTheReceiptAndHidesTheScreen()
{
    TestDatabase::exec(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES ('Cabin', 80.5)"));
    TestDatabase::exec(QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES ('Cabin', 'C1')"));
    Forms::unload(QStringLiteral("frmcheckIn"));
    Forms::load(QStringLiteral("frmcheckIn"));
    screen()->show();
    enterGuest(QStringLiteral("A1234567"), QStringLiteral("Sean O'Neil"));
    chooseDayStay(QStringLiteral("Cabin"), QStringLiteral("C1"), 1);
    Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(10, 41, 5)));
    // Show Bill hides the check-in screen and shows the receipt; the check-in time on it is the
    // clock when the button is pressed.
    click(screen(), "Command1");

    QVERIFY(!screen()->isVisible());
    QWidget* bill = Forms::find(QStringLiteral("frmBill"));
    QVERIFY(bill);
    QVERIFY(bill->isVisible());
    QCOMPARE(caption(bill, "Label1"), QStringLiteral("Test Hotel"));
    QCOMPARE(caption(bill, "Label11"), QStringLiteral("Official Receipt / RESIT RASMI"));
    QCOMPARE(caption(bill, "Label12"), QStringLiteral("13/12/2026"));
    // A receipt number is given only on printing, so the screen shows this placeholder until then.
    QCOMPARE(caption(bill, "Label14"), QStringLiteral("(given when printed)"));
    QCOMPARE(caption(bill, "lblReceiptLines"),
        QStringLiteral("Room C1, night of 13/12/2026").leftJustified(48)
            + QStringLiteral("RM 80.50").rightJustified(14));
    QCOMPARE(caption(bill, "lblReceiptBalance"), QStringLiteral("RM 80.50"));
    QCOMPARE(caption(bill, "lblCustIC"), QStringLiteral("A1234567"));
    QCOMPARE(caption(bill, "lblCustname"), QStringLiteral("Sean O'Neil"));
    QCOMPARE(caption(bill, "lblCheckIn"), QStringLiteral("13/12/2026 10:41"));
    QCOMPARE(caption(bill, "lblCheckOut"), QStringLiteral("14/12/2026 10:30"));
    QCOMPARE(caption(bill, "lblTotalBill"), QStringLiteral("RM 80.50"));
    QCOMPARE(caption(bill, "lblVIP"), QStringLiteral("RM 0.00"));
    QCOMPARE(caption(bill, "lblTotal"), QStringLiteral("RM 80.50"));
    QCOMPARE(bill->windowTitle(), QStringLiteral(" Bill"));

    // Print prints the receipt as laid out, enables "CheckIn" again and closes the receipt.
    QString printed;
    Printing::setTestSink([&](const Printing::Job& job) { printed = job.text; });
    // CheckIn is disabled first so the test can see Print enable it again.
    control<QPushButton>(screen(), "cmdAdd")->setEnabled(false);
    click(bill, "cmdPrint");
    // The number comes from the receipts' own sequence when the receipt is printed.
    for (const char* expected : { "Test Hotel", "Official Receipt / RESIT RASMI", "R-000001", "A1234567", "Sean O'Neil",
             "13/12/2026 10:41", "14/12/2026 10:30", "RM 80.50", "RM 0.00" })
        QVERIFY2(printed.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(control<QPushButton>(screen(), "cmdAdd")->isEnabled());
    processDeletes();
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmBill")));
    // The hidden check-in screen keeps everything typed.
    QCOMPARE(text(screen(), "txtname"), QStringLiteral("Sean O'Neil"));
}

// The clerk's whole flow as the menu runs it: check-in shown modally, Show Bill hides it behind the
// receipt, Print closes the receipt, the menu shows check-in again with everything typed, CheckIn.
void TestCheckIn::flow_showBillPrintCheckIn_throughTheModalLoop()
{
    Forms::unload(QStringLiteral("frmcheckIn"));
    bool receiptWasModal = false;
    bool checkInWasHidden = false;
    // The lambda runs inside the modal loop of check-in. whileShown is armed before Show Bill
    // because the click blocks in the receipt's own modal loop until Print closes it.
    showModalWith(QStringLiteral("frmcheckIn"), [&] {
        enterGuest(QStringLiteral("A1234567"), QStringLiteral("Sean O'Neil"));
        type(screen(), "txtaddress", QStringLiteral("1 Quay St"));
        chooseDayStay(QStringLiteral("Double Room"), QStringLiteral("202"), 2);
        type(screen(), "txtDiscount", QStringLiteral("40"));
        whileShown([&] {
            QWidget* bill = Forms::find(QStringLiteral("frmBill"));
            receiptWasModal = bill && bill->isVisible() && QApplication::activeModalWidget() == bill;
            checkInWasHidden = !screen()->isVisible();
            control<QPushButton>(screen(), "cmdAdd")->setEnabled(false);
            click(bill, "cmdPrint");
        });
        click(screen(), "Command1");
    });
    QVERIFY(receiptWasModal);
    QVERIFY(checkInWasHidden);
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmBill")));
    QVERIFY(Forms::isLoaded(QStringLiteral("frmcheckIn")));
    // Showing and printing a bill writes no stay.
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);

    QString guestId;
    QStringList details;
    QString afterDeduction;
    bool addEnabled = false;
    // A second modal showing of the same loaded screen must bring back everything typed before.
    showModalWith(QStringLiteral("frmcheckIn"), [&] {
        guestId = text(screen(), "lblGID");
        details = guestDetails(screen());
        afterDeduction = caption(screen(), "Label5");
        addEnabled = control<QPushButton>(screen(), "cmdAdd")->isEnabled();
        click(screen(), "cmdAdd");
    });
    QCOMPARE(guestId, QStringLiteral("A1234567"));
    // Only the name and address were typed, so the other six guest details are empty.
    QCOMPARE(details, QStringList({ "Sean O'Neil", "1 Quay St", "", "", "", "", "", "" }));
    // Double Room for two nights at 240, less the discount of 40, gives 200.
    QCOMPARE(afterDeduction, QStringLiteral("RM 200.00"));
    QVERIFY(addEnabled);
    QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully Checked In.."));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmcheckIn")));
    QCOMPARE(storedRows(QStringLiteral("SELECT GuID, Name, RoomNo, Advance FROM CheckIn_Table")),
        QStringList({ "A1234567|Sean O'Neil|202|200" }));
}

QTEST_MAIN(TestCheckIn)
#include "test_checkin.moc"
