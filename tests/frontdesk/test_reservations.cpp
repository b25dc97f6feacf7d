/*
 * Exercises the booking form frmreservations: what it shows on load, its room lists, guest lookup
 * by IC, saving, refusals, failed writes, room-clash notices, the availability screen, and the
 * question asked when leaving unsaved input. init() gives each test a new TestDatabase with a
 * fixed clock and loads the form, and screen() finds it again on every call because some tests
 * unload and reload it. fillDetails() and chooseRoom() type kDetails and pick a default room.
 * Results are read back through Messages, the stored rows and the widgets. The last test also
 * drives the check-in form, to show that both forms ask the same way before closing.
 */
#include "../rooms/claimfixtures.h"
#include "data/database.h"
#include "frontdesk/frontdeskscreens.h"
#include "frontdesk/reservations.h"
#include "rooms/roomsscreens.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QTest>

#include <QTimer>

#include <memory>

using namespace ScreenHelpers;

namespace
{

// Paired with kDetailBoxes by index: name is 0, address 1, city 2 and telephone 7; the refusal
// rows blank a detail by this index.
const QStringList kDetails { "Ann Lee", "1 Quay St", "Cork", "Munster", "Ireland", "Acme", "Chef", "555" };
const char* const kDetailBoxes[] { "txtname", "txtaddress", "txtcity", "txtState", "txtCountry", "txtcompany",
    "txtdesignation", "txttelephone" };

// Binds the id and the eight details to the nine placeholders; the tenth column is the literal 1.
void addCustomer(const QString& id)
{
    QVariantList values { id };
    for (const QString& detail : kDetails)
        values << detail;
    TestDatabase::exec(QStringLiteral("INSERT INTO tbl_Cust_Info VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"), values);
}

void setDate(QWidget* screen, const char* name, const QDate& date) { control<QDateEdit>(screen, name)->setDate(date); }

// Counts every log row for a saved reservation, so 0 means the save was never logged.
int reservationLogRows()
{
    return TestDatabase::count(
        QStringLiteral("userlog_Table"), QStringLiteral("Activity = 'Add Guest Record(Reservation)'"));
}

} // namespace

class TestReservations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_db.reset(); }

    void load_showsTodayAndRoomTypesWithNothingChosen();
    void roomType_listsItsRoomsSortedAsText();
    void leavingIcBox_data();
    void leavingIcBox();
    void makeReservation_storesTheRowAsPickedAndTyped_data();
    void makeReservation_storesTheRowAsPickedAndTyped();
    void makeReservation_refusals_data();
    void makeReservation_refusals();
    void makeReservation_refusedRow_isReportedWithoutLogOrSuccess();
    void afterSave_roomWithoutType_sendsFocusToTypesAndIsRefused();
    void checkAvailability_showsReservationStatusModallyAndReturns();
    void roomNotice_namesAStayOnThePickedNights_andYesBooksAnyway();
    void roomNotice_ofABookingChanged_leavesOutTheBookingItself();
    void nextBooking_clearsTheNumberOfTheLastOne();
    void leaving_withTypedDetails_asksFirstNoTheDefault_data();
    void leaving_withTypedDetails_asksFirstNoTheDefault();

private:
    // Found again on each call, as tests unload and reload the form and a held pointer would go
    // stale.
    QWidget* screen() const { return Forms::find(QStringLiteral("frmreservations")); }
    void fillDetails(const QStringList& details = kDetails);
    void chooseRoom(const QString& type = QStringLiteral("Single Room"), const QString& room = QStringLiteral("102"));

    std::unique_ptr<TestDatabase> m_db;
};

void TestReservations::initTestCase()
{
    registerFrontdeskScreens();
    registerRoomsScreens();
}

void TestReservations::init()
{
    // The fixed clock gives the date and time labels known text and sets today's date on both date
    // pickers.
    m_db = std::make_unique<TestDatabase>(QDateTime(QDate(2026, 8, 5), QTime(9, 15)));
    // A form that fails to load fails the test before it runs.
    QVERIFY(Forms::load(QStringLiteral("frmreservations")));
}

void TestReservations::fillDetails(const QStringList& details)
{
    // Fills as many boxes as there are details, in kDetailBoxes order.
    for (int i = 0; i < details.size(); ++i)
        type(screen(), kDetailBoxes[i], details[i]);
}

void TestReservations::chooseRoom(const QString& type, const QString& room)
{
    // The type goes first, since choosing it fills the room list the number is picked from.
    choose(screen(), "cboRoomType", type);
    choose(screen(), "cboRoomNo", room);
}

void TestReservations::load_showsTodayAndRoomTypesWithNothingChosen()
{
    QCOMPARE(screen()->windowTitle(), QStringLiteral("Reservations"));
    QCOMPARE(caption(screen(), "lbltitle"), QStringLiteral("Reservation"));
    QCOMPARE(caption(screen(), "lbldate"), QStringLiteral("05/08/2026"));
    QCOMPARE(caption(screen(), "lbltime"), QStringLiteral("09:15"));
    QCOMPARE(control<QDateEdit>(screen(), "DTPCheckIn")->date(), QDate(2026, 8, 5));
    QCOMPARE(control<QDateEdit>(screen(), "DTPCheckOut")->date(), QDate(2026, 8, 5));
    // Types are listed but none is chosen, so the room list stays empty.
    QCOMPARE(items(screen(), "cboRoomType"), QStringList({ "Single Room", "Double Room", "3 Bed Room", "4 Bed Room" }));
    QCOMPARE(control<QComboBox>(screen(), "cboRoomType")->currentIndex(), -1);
    QVERIFY(items(screen(), "cboRoomNo").isEmpty());
}

void TestReservations::roomType_listsItsRoomsSortedAsText()
{
    // The new type and rooms are added after init() loaded the form, so it is reloaded to read
    // them.
    TestDatabase::exec(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES ('Suite', 300)"));
    for (const char* room : { "9", "101", "10" })
        TestDatabase::exec(QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES ('Suite', ?)"), { room });
    Forms::unload(QStringLiteral("frmreservations"));
    Forms::load(QStringLiteral("frmreservations"));
    choose(screen(), "cboRoomType", QStringLiteral("Suite"));
    // Sorted as text, character by character: 10 is a prefix of 101, and both begin with 1, which
    // sorts before 9.
    QCOMPARE(items(screen(), "cboRoomNo"), QStringList({ "10", "101", "9" }));
    QCOMPARE(control<QComboBox>(screen(), "cboRoomNo")->currentIndex(), -1);
}

void TestReservations::leavingIcBox_data()
{
    QTest::addColumn<QString>("onRecord");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("details");
    QTest::newRow("customer on record") << "A1"
                                        << "A1" << kDetails;
    // An IC with no record clears all eight boxes.
    QTest::newRow("no customer record") << "A1"
                                        << "B2" << QStringList(8, QString());
    // An ID containing a quote must still find its record.
    QTest::newRow("an ID holding a quote") << "O'Brien-7"
                                           << "O'Brien-7" << kDetails;
}

// What the clerk typed into the details is dropped every time the IC box is left.
void TestReservations::leavingIcBox()
{
    QFETCH(QString, onRecord);
    QFETCH(QString, typed);
    QFETCH(QStringList, details);
    addCustomer(onRecord);
    // The boxes are filled first so the check shows that leaving the IC box replaces them, whether
    // or not a record is found.
    fillDetails(QStringList(8, QStringLiteral("typed first")));
    type(screen(), "lblGID", typed);
    leave(screen(), "lblGID");
    QCOMPARE(guestDetails(screen()), details);
    QVERIFY(Messages::shown().isEmpty());
}

void TestReservations::makeReservation_storesTheRowAsPickedAndTyped_data()
{
    QTest::addColumn<QString>("guestId");
    QTest::addColumn<QDate>("checkIn");
    QTest::addColumn<QDate>("checkOut");
    QTest::addColumn<QString>("city");
    QTest::newRow("dates ahead") << "A1" << QDate(2026, 8, 10) << QDate(2026, 8, 13) << "Cork";
    // The form does not refuse an empty IC, reversed or past dates, or a single blank as a detail;
    // each row is saved as entered.
    QTest::newRow("empty IC number") << "" << QDate(2026, 8, 10) << QDate(2026, 8, 13) << "Cork";
    QTest::newRow("check-out before check-in") << "A1" << QDate(2026, 8, 13) << QDate(2026, 8, 10) << "Cork";
    QTest::newRow("dates in the past") << "A1" << QDate(2026, 7, 1) << QDate(2026, 7, 2) << "Cork";
    QTest::newRow("a detail that is one blank") << "A1" << QDate(2026, 8, 10) << QDate(2026, 8, 13) << " ";
}

void TestReservations::makeReservation_storesTheRowAsPickedAndTyped()
{
    QFETCH(QString, guestId);
    QFETCH(QDate, checkIn);
    QFETCH(QDate, checkOut);
    QFETCH(QString, city);
    // Another booking of the same room for the same days: the clerk is asked, and Yes books it.
    TestDatabase::exec(QStringLiteral("INSERT INTO Reservation_Table VALUES (?, ?, 'Z9', 'Zed', '', '', '', '', '', "
                                      "'', '', 'Single Room', '102', '2026-08-01')"),
        { checkIn, checkOut });
    type(screen(), "lblGID", guestId);
    QStringList details = kDetails;
    details[2] = city;
    fillDetails(details);
    setDate(screen(), "DTPCheckIn", checkIn);
    setDate(screen(), "DTPCheckOut", checkOut);
    chooseRoom();
    Messages::queueAnswer(QMessageBox::Yes);
    click(screen(), "cmdAdd");

    // Two messages: the clash question and the success notice.
    QCOMPARE(Messages::shown().size(), 2);
    QVERIFY(Messages::shown().constFirst().text.endsWith(QStringLiteral("Reserve anyway?")));
    QCOMPARE(Messages::last().text, QStringLiteral("Record Entered Successfully"));
    QCOMPARE(Messages::last().title, QStringLiteral("Vantora"));
    QCOMPARE(Messages::last().icon, QMessageBox::NoIcon);
    // The stored row joined with '|' in column order: check-in and check-out in ISO form, the IC,
    // the eight details, room type, room number and the booking date from the test clock.
    const QString expected
        = QStringList { checkIn.toString(Qt::ISODate), checkOut.toString(Qt::ISODate), guestId }.join(QLatin1Char('|'))
        + QLatin1Char('|') + details.join(QLatin1Char('|')) + QStringLiteral("|Single Room|102|2026-08-05");
    // Ordered by rowid, the row inserted above is value(0), so the new booking is value(1).
    QCOMPARE(storedRows(QStringLiteral("SELECT * FROM Reservation_Table ORDER BY rowid")).value(1), expected);
    QCOMPARE(TestDatabase::count(QStringLiteral("Reservation_Table")), 2);
    // One log row with the test user and the clock's date and time.
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"),
                 QStringLiteral("Activity = 'Add Guest Record(Reservation)' AND UserName = 'CHIEF' AND "
                                "LogDate = '2026-08-05' AND LogTime = '09:15:00' AND Status = 'Successful'")),
        1);

    // Emptied for the next booking; the dates and the rooms listed stay.
    QCOMPARE(guestDetails(screen()), QStringList(8, QString()));
    QVERIFY(text(screen(), "lblGID").isEmpty());
    QCOMPARE(control<QComboBox>(screen(), "cboRoomType")->currentIndex(), -1);
    QCOMPARE(control<QComboBox>(screen(), "cboRoomNo")->currentIndex(), -1);
    // The room list keeps its five entries though neither combo has a choice.
    QCOMPARE(items(screen(), "cboRoomNo").size(), 5);
    QCOMPARE(control<QDateEdit>(screen(), "DTPCheckIn")->date(), checkIn);
}

void TestReservations::makeReservation_refusals_data()
{
    // -1 blanks no detail; any other value is an index into kDetails.
    QTest::addColumn<int>("emptyDetail");
    QTest::addColumn<QString>("roomType");
    QTest::addColumn<QString>("roomNo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no telephone") << 7 << "Single Room"
                                  << "102"
                                  << "Fill in the guest's telephone."
                                  << "txttelephone";
    QTest::newRow("no address") << 1 << "Single Room"
                                << "102"
                                << "Fill in the guest's address."
                                << "txtaddress";
    // With both name and room type missing, only the name is reported, so details are checked
    // before the room.
    QTest::newRow("no name, no room type") << 0 << ""
                                           << ""
                                           << "Fill in the guest's name."
                                           << "txtname";
    QTest::newRow("no room type") << -1 << ""
                                  << ""
                                  << "Select Room Type"
                                  << "cboRoomType";
    QTest::newRow("no room number") << -1 << "Double Room"
                                    << ""
                                    << "Select Room No."
                                    << "cboRoomNo";
}

void TestReservations::makeReservation_refusals()
{
    QFETCH(int, emptyDetail);
    QFETCH(QString, roomType);
    QFETCH(QString, roomNo);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // Shown and active so focusWidget() reports where the refusal sends focus.
    screen()->show();
    QVERIFY(QTest::qWaitForWindowActive(screen()));
    control<QLineEdit>(screen(), "txtname")->setFocus(); // the clerk has left the IC box
    QStringList details = kDetails;
    if (emptyDetail >= 0)
        details[emptyDetail].clear();
    fillDetails(details);
    if (!roomType.isEmpty())
        choose(screen(), "cboRoomType", roomType);
    if (!roomNo.isEmpty())
        choose(screen(), "cboRoomNo", roomNo);
    click(screen(), "cmdAdd");
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, message);
    QCOMPARE(Messages::last().title, QStringLiteral("Vantora"));
    QCOMPARE(Messages::last().icon, QMessageBox::NoIcon);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // A refusal leaves what was typed in place.
    QCOMPARE(guestDetails(screen()), details);
    QCOMPARE(TestDatabase::count(QStringLiteral("Reservation_Table")), 0);
    QCOMPARE(reservationLogRows(), 0);
}

void TestReservations::makeReservation_refusedRow_isReportedWithoutLogOrSuccess()
{
    // Inserting the booking row now fails with this text, which must reach the clerk.
    TestDatabase::refuseWrites(
        QStringLiteral("INSERT"), QStringLiteral("Reservation_Table"), QStringLiteral("bookings are closed"));
    type(screen(), "lblGID", QStringLiteral("A1"));
    fillDetails();
    chooseRoom();
    click(screen(), "cmdAdd");
    QCOMPARE(Messages::shown().size(), 1);
    QVERIFY(Messages::last().text.contains(QStringLiteral("bookings are closed")));
    QVERIFY(!Messages::last().text.contains(QStringLiteral("Successfully")));
    QCOMPARE(reservationLogRows(), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("Reservation_Table")), 0);
    // The entry stays for another try.
    QCOMPARE(guestDetails(screen()), kDetails);
    QCOMPARE(text(screen(), "lblGID"), QStringLiteral("A1"));
    QCOMPARE(control<QComboBox>(screen(), "cboRoomNo")->currentText(), QStringLiteral("102"));
}

void TestReservations::afterSave_roomWithoutType_sendsFocusToTypesAndIsRefused()
{
    screen()->show();
    QVERIFY(QTest::qWaitForWindowActive(screen()));
    fillDetails();
    chooseRoom();
    click(screen(), "cmdAdd");
    // A successful save sends focus back to the IC box.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("lblGID"));
    // Room 104 is still listed after the save cleared the type; picking it with no type sends
    // focus to the type list.
    choose(screen(), "cboRoomNo", QStringLiteral("104"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cboRoomType"));
    fillDetails();
    click(screen(), "cmdAdd");
    QCOMPARE(Messages::last().text, QStringLiteral("Select Room Type"));
    // Only the first save stored a row.
    QCOMPARE(TestDatabase::count(QStringLiteral("Reservation_Table")), 1);
}

void TestReservations::checkAvailability_showsReservationStatusModallyAndReturns()
{
    // With blocking modals, showModal at the end does not return until the form closes, so the
    // steps run from timers queued before it.
    Forms::setModalBlocking(true);
    bool statusShownOnTop = false;
    QStringList afterStatus;
    QTimer::singleShot(0, [&] {
        type(screen(), "lblGID", QStringLiteral("A1"));
        fillDetails();
        choose(screen(), "cboRoomType", QStringLiteral("Double Room"));
        // Queued before cmdAvail opens the status screen modally and blocks; this inner timer runs
        // inside that screen's loop and exits it.
        QTimer::singleShot(0, [&] {
            QWidget* status = Forms::find(QStringLiteral("frmReserveStatus"));
            statusShownOnTop = status && status->isVisible() && QApplication::activeModalWidget() == status;
            if (status)
                click(status, "Command1"); // Exit
        });
        click(screen(), "cmdAvail");
        // Read after the status screen closes, to show the booking form kept its input and stayed
        // shown.
        afterStatus = guestDetails(screen());
        afterStatus << text(screen(), "lblGID") << control<QComboBox>(screen(), "cboRoomType")->currentText();
        afterStatus << (screen()->isVisible() ? "shown" : "hidden");
        // Answers the question cmdCancel asks about unsaved input, so the form closes.
        Messages::queueAnswer(QMessageBox::Yes); // leaving what was chosen unsaved
        click(screen(), "cmdCancel");
    });
    Forms::showModal(QStringLiteral("frmreservations"));
    // Pending deletions are run before checking which forms are still loaded.
    processDeletes();
    QVERIFY(statusShownOnTop);
    QCOMPARE(afterStatus, kDetails + QStringList({ "A1", "Double Room", "shown" }));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmReserveStatus")));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmreservations")));
    QCOMPARE(TestDatabase::count(QStringLiteral("Reservation_Table")), 0);
}

void TestReservations::roomNotice_namesAStayOnThePickedNights_andYesBooksAnyway()
{
    // Room 102 has a stay that covers the test clock's date, which both date pickers start on.
    ClaimFixtures::addStay("102", "2026-08-04", "2026-08-07", "Amir Hassan", "Day", "Single Room");
    const auto notice = [this] { return caption(screen(), "lblRoomNotice"); };
    fillDetails();
    chooseRoom(QStringLiteral("Single Room"), QStringLiteral("102"));
    QCOMPARE(notice(), QStringLiteral("Room 102 is occupied by Amir Hassan from 04/08/2026 to 07/08/2026"));
    // Arriving on the stay's last day is no clash, so its last day counts as free.
    control<QDateEdit>(screen(), "DTPCheckIn")->setDate(QDate(2026, 8, 7)); // arrives the day the guest leaves
    control<QDateEdit>(screen(), "DTPCheckOut")->setDate(QDate(2026, 8, 9));
    QCOMPARE(notice(), QString());
    // Arriving a day earlier overlaps the stay again.
    control<QDateEdit>(screen(), "DTPCheckIn")->setDate(QDate(2026, 8, 6));
    QVERIFY(!notice().isEmpty());
    choose(screen(), "cboRoomType", QStringLiteral("Double Room")); // the room list loses its choice
    // QTRY_COMPARE polls, in case the notice clears after the room list changes.
    QTRY_COMPARE(notice(), QString());
    chooseRoom(QStringLiteral("Single Room"), QStringLiteral("102"));
    QVERIFY(!notice().isEmpty());

    // Yes answers the clash question, so the booking is saved despite the stay.
    Messages::queueAnswer(QMessageBox::Yes);
    click(screen(), "cmdAdd");
    QCOMPARE(Messages::last().text, QStringLiteral("Record Entered Successfully"));
    QCOMPARE(TestDatabase::count(QStringLiteral("Reservation_Table"), QStringLiteral("RoomNo = '102'")), 1);
    QCOMPARE(notice(), QString()); // the room choice was cleared
}

void TestReservations::roomNotice_ofABookingChanged_leavesOutTheBookingItself()
{
    type(screen(), "lblGID", QStringLiteral("A1"));
    fillDetails();
    chooseRoom();
    click(screen(), "cmdAdd");
    QCOMPARE(caption(screen(), "lblConfirmation"), QStringLiteral("Confirmation 000001"));
    // The first booking now holds room 102 on the same nights.
    chooseRoom(); // a second booking of the room on those nights is told of the first
    QVERIFY(!caption(screen(), "lblRoomNotice").isEmpty());

    Forms::unload(QStringLiteral("frmreservations"));
    auto* changed = Forms::load<Reservations>(QStringLiteral("frmreservations"));
    // Loading booking 1 for change: its own row is not counted as a clash for its room.
    QVERIFY(changed->changeBooking(1));
    QCOMPARE(control<QComboBox>(changed, "cboRoomNo")->currentText(), QStringLiteral("102"));
    QCOMPARE(caption(changed, "lblRoomNotice"), QString());
}

void TestReservations::nextBooking_clearsTheNumberOfTheLastOne()
{
    fillDetails();
    chooseRoom();
    click(screen(), "cmdAdd");
    QCOMPARE(caption(screen(), "lblConfirmation"), QStringLiteral("Confirmation 000001"));
    // Typing a new IC after a save clears the last confirmation number.
    QTest::keyClicks(control<QLineEdit>(screen(), "lblGID"), QStringLiteral("B2"));
    QCOMPARE(caption(screen(), "lblConfirmation"), QString());
}

void TestReservations::leaving_withTypedDetails_asksFirstNoTheDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("reservation, Cancel") << "frmreservations" << false;
    QTest::newRow("reservation, Escape") << "frmreservations" << true;
    QTest::newRow("check-in, Cancel") << "frmcheckIn" << false;
    QTest::newRow("check-in, Escape") << "frmcheckIn" << true;
}

void TestReservations::leaving_withTypedDetails_asksFirstNoTheDefault()
{
    QFETCH(QString, name);
    QFETCH(bool, byEscape);
    // The form is made the active window so the Escape key press reaches it.
    const auto open = [&name] {
        QWidget* form = Forms::load(name);
        form->show();
        QApplication::setActiveWindow(form);
        return form;
    };
    const auto leave = [byEscape](QWidget* form) {
        if (byEscape)
            QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_Escape);
        else
            click(form, "cmdCancel");
    };
    // init() left the booking form loaded; it is unloaded so each row's first open() starts from a
    // new form with nothing typed.
    Forms::unload(QStringLiteral("frmreservations"));
    Messages::clearShown();

    // With nothing typed, the form closes without asking.
    leave(open()); // nothing typed: nothing to lose
    QTRY_VERIFY(!Forms::isLoaded(name));
    QCOMPARE(Messages::shown().size(), 0);

    QWidget* form = open();
    auto* box = control<QLineEdit>(form, "txtname");
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Ann"));
    leave(form);
    QCOMPARE(Messages::shown().size(), 1);
    // The question defaults to No; with no answer queued, the form stays open with its text.
    QCOMPARE(Messages::last().defaultButton, QMessageBox::No); // the test answers No
    QVERIFY(form->isVisible());
    QCOMPARE(text(form, "txtname"), QStringLiteral("Ann"));

    Messages::queueAnswer(QMessageBox::Yes);
    leave(form);
    QTRY_VERIFY(!Forms::isLoaded(name));
    // The total of two shows the second leave asked just once before closing.
    QCOMPARE(Messages::shown().size(), 2); // asked once
}

QTEST_MAIN(TestReservations)
#include "test_reservations.moc"
