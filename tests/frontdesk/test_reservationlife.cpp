/*
 * Drives the front-desk reservation screens through their widgets against a new TestDatabase for
 * each test, and checks both what the screens show and the rows they leave in the tables. The
 * helpers in the anonymous namespace do four jobs: book a guest through the booking form, read the
 * list form's model, pick a row by guest name, and query the ended-reservation status and the user
 * log. init() fixes the database clock, and cleanup() unloads every form and runs pending
 * deletions before the database is dropped. The first test moves one set of three bookings through
 * change, check-in, cancellation and no-show in order, so each step relies on the state the
 * earlier steps left.
 */
#include "data/clock.h"
#include "frontdesk/checkin.h"
#include "frontdesk/frontdeskscreens.h"
#include "frontdesk/reservationlist.h"
#include "frontdesk/reservationlistmodel.h"
#include "rooms/reservestatus.h"
#include "rooms/roomsscreens.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QTableView>

#include <memory>

using namespace ScreenHelpers;

namespace
{

// Object names used to load and find the list, booking and check-in screens; kBooking is also
// compared with a modal widget's objectName().
const QString kList = QStringLiteral("frmReservationList");
const QString kBooking = QStringLiteral("frmreservations");
const QString kCheckIn = QStringLiteral("frmcheckIn");

// Callers dereference the result without a check, so the named form must already be loaded.
QWidget* form(const QString& name) { return Forms::find(name); }

// Holds only the fields the tests compare or search on; book() fills the other details with fixed
// text.
struct Guest {
    QString ic;
    QString name;
    QString phone;
};

// The clerk books through frmreservations; the confirmation label's text is returned.
QString book(const Guest& guest, const QDate& arrival, const QDate& departure, const QString& room)
{
    QWidget* screen = Forms::load(kBooking);
    type(screen, "lblGID", guest.ic);
    // boxes and details are paired by index, so the two lists must keep the same order and length;
    // the loop is bounded by details.size().
    const char* const boxes[] { "txtname", "txtaddress", "txtcity", "txtState", "txtCountry", "txtcompany",
        "txtdesignation", "txttelephone" };
    const QStringList details { guest.name, "1 Jalan Ampang", "Kuala Lumpur", "WP", "Malaysia", "-", "-", guest.phone };
    for (int i = 0; i < details.size(); ++i)
        type(screen, boxes[i], details[i]);
    control<QDateEdit>(screen, "DTPCheckIn")->setDate(arrival);
    control<QDateEdit>(screen, "DTPCheckOut")->setDate(departure);
    // The type is chosen first because choosing a type is what fills cboRoomNo, which stays empty
    // until then.
    choose(screen, "cboRoomType", "Single Room");
    choose(screen, "cboRoomNo", room);
    click(screen, "cmdAdd");
    // The booking form is left loaded; callers unload it or keep using it.
    return caption(screen, "lblConfirmation");
}

// Both read whichever list form is loaded now, so they are only usable between Forms::load(kList)
// and its unload.
QTableView* grid() { return control<QTableView>(form(kList), "grdReservations"); }
ReservationListModel* listModel() { return qobject_cast<ReservationList*>(form(kList))->model(); }

// Returns names in model row order; tests compare exact lists, so the list's sort order is checked
// as well as its contents.
QStringList listedNames()
{
    QStringList names;
    for (int row = 0; row < listModel()->rowCount(); ++row)
        names << listModel()->bookingAt(row)->name;
    return names;
}

// Setting the current index is what the list uses to enable or disable its buttons for that
// booking, as the checks on cmdResCheckIn show.
void chooseRow(const QString& name)
{
    for (int row = 0; row < listModel()->rowCount(); ++row)
        if (listModel()->bookingAt(row)->name == name) {
            grid()->setCurrentIndex(listModel()->index(row, 0));
            return;
        }
    // QFAIL returns only from this helper; the test is marked failed but the caller goes on to its
    // next statement.
    QFAIL(qPrintable(QStringLiteral("%1 is not listed").arg(name)));
}

// Ending a reservation leaves a row here with its Status, while Reservation_Table loses the row.
QString statusOf(const QString& name)
{
    return TestDatabase::scalar(QStringLiteral("SELECT Status FROM ReservationEnded_Table WHERE Name = ?"), { name })
        .toString();
}

// Counts log rows whose Activity is exactly this text; tests expect 1 to show an action was logged
// once and only once.
int logRows(const QString& activity)
{
    return TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("Activity = ?"), { activity });
}

// IC, name and phone differ between the three guests, so each list_search row matches only one of
// them.
const Guest kNurul { "880101-14-5566", "Nurul Aina", "012-3456789" };
const Guest kSiti { "900202-10-1234", "Siti Hajar", "013-2223333" };
const Guest kAmir { "850505-08-7777", "Amir Hassan", "019-8887777" };

} // namespace

class TestReservationLife : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Forms can only load screens that were registered, and the booking flow opens screens
        // from both sets.
        registerFrontdeskScreens();
        registerRoomsScreens();
    }
    // Each test and each data row gets its own database and clock; the first test later moves the
    // clock with Clock::setNow.
    void init() { m_db = std::make_unique<TestDatabase>(QDateTime(QDate(2026, 12, 13), QTime(9, 0))); }
    void cleanup()
    {
        // Forms are unloaded and their deletions processed before m_db is reset, so no form is
        // still alive when its database goes.
        Forms::unloadAll();
        processDeletes();
        m_db.reset();
    }

    void life_bookedChangedListedCheckedInCancelledAndNoShow();
    void checkIn_endingTheReservationRefused_writesNoStayAndKeepsItOpen();
    void list_realModal_changeOpensTheBookingOverIt_thenCloses();
    void list_search_data();
    void list_search();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestReservationLife::life_bookedChangedListedCheckedInCancelledAndNoShow()
{
    const QDate today(2026, 12, 13);
    // Confirmation numbers follow booking order, 000001 to 000003; later log checks refer to them
    // by these numbers.
    QCOMPARE(book(kNurul, today, today.addDays(2), "102"), QStringLiteral("Confirmation 000001"));
    QCOMPARE(Messages::last().text, QStringLiteral("Record Entered Successfully"));
    QCOMPARE(book(kSiti, today.addDays(5), today.addDays(7), "103"), QStringLiteral("Confirmation 000002"));
    QCOMPARE(book(kAmir, today, today.addDays(1), "104"), QStringLiteral("Confirmation 000003"));
    Forms::unload(kBooking);

    // Reservation Status on the arrival day deletes nothing.
    {
        // Only constructed and destroyed in this scope; the count below shows all three bookings
        // survive it.
        ReserveStatus status;
    }
    QCOMPARE(TestDatabase::count("Reservation_Table"), 3);

    // Changed: a night longer, from the list.
    Forms::load(kList);
    QCOMPARE(control<QComboBox>(form(kList), "cboResStatus")->currentText(), QStringLiteral("Open"));
    // The Open filter is the default and lists all three bookings.
    QCOMPARE(listedNames(), (QStringList { "Nurul Aina", "Amir Hassan", "Siti Hajar" }));
    chooseRow("Nurul Aina");
    QVERIFY(control<QPushButton>(form(kList), "cmdResCheckIn")->isEnabled());
    click(form(kList), "cmdResChange");
    QWidget* booking = form(kBooking);
    QCOMPARE(control<QPushButton>(booking, "cmdAdd")->text(), QStringLiteral("&Save Changes"));
    QCOMPARE(text(booking, "txtname"), QStringLiteral("Nurul Aina"));
    QCOMPARE(control<QComboBox>(booking, "cboRoomNo")->currentText(), QStringLiteral("102"));
    // Check-out moves from arrival plus two days to plus three, which is stored as ISO text.
    control<QDateEdit>(booking, "DTPCheckOut")->setDate(today.addDays(3));
    click(booking, "cmdAdd");
    QCOMPARE(Messages::last().text, QStringLiteral("Reservation 000001 changed."));
    QCOMPARE(TestDatabase::scalar("SELECT DOChkOut FROM Reservation_Table WHERE Name = 'Nurul Aina'").toString(),
        QStringLiteral("2026-12-16"));
    // Still three rows: a change rewrites the booking instead of adding one.
    QCOMPARE(TestDatabase::count("Reservation_Table"), 3);
    QCOMPARE(logRows("Change Reservation 000001"), 1);
    Forms::unload(kList);

    // Checked in from the IC: details, room and check-out date filled, the reservation ended.
    QWidget* checkIn = Forms::load(kCheckIn);
    type(checkIn, "lblGID", kNurul.ic);
    // Leaving the IC box is what looks up her open reservation and fills the fields checked below.
    leave(checkIn, "lblGID");
    QCOMPARE(text(checkIn, "txtname"), kNurul.name);
    QCOMPARE(text(checkIn, "txttelephone"), kNurul.phone);
    QCOMPARE(control<QComboBox>(checkIn, "cboRoomType")->currentText(), QStringLiteral("Single Room"));
    QCOMPARE(control<QComboBox>(checkIn, "cboRoomNo")->currentText(), QStringLiteral("102"));
    // DtpFrom holds the changed check-out, plus three days, so the check-in read the changed row.
    QCOMPARE(control<QDateEdit>(checkIn, "DtpFrom")->date(), today.addDays(3));
    // QTRY_COMPARE polls until the label matches, in case the notice is updated after the lookup.
    QTRY_COMPARE(caption(checkIn, "lblRoomNotice"), QString()); // her own booking is no clash
    // Cleared so the count after the click covers only the check-in's own messages.
    Messages::clearShown();
    click(checkIn, "cmdAdd");
    QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully Checked In.."));
    QCOMPARE(Messages::shown().size(), 1); // her own booking asks nothing
    QCOMPARE(TestDatabase::count("CheckIn_Table", "RoomNo = '102' AND Name = 'Nurul Aina'"), 1);
    QCOMPARE(TestDatabase::count("Reservation_Table", "Name = 'Nurul Aina'"), 0);
    QCOMPARE(statusOf("Nurul Aina"), QStringLiteral("Checked In"));
    QCOMPARE(logRows("Check In Reservation 000001"), 1);

    // Cancelled with a reason, through the dialog's own modal showing.
    Forms::load(kList);
    chooseRow("Siti Hajar");
    QVERIFY(!control<QPushButton>(form(kList), "cmdResCheckIn")->isEnabled()); // she arrives later
    bool refusedWithoutReason = false;
    // Set up before the click on cmdResCancel, which opens the dialog modally; the lambda acts on
    // the dialog while it is up.
    whileShown([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("frmCancelReservation"));
        click(dialog, "cmdOK");
        // The first OK with no reason must leave the dialog up with a prompt; the flag is checked
        // after the click returns, since a QVERIFY inside the lambda only leaves the lambda.
        refusedWithoutReason
            = Messages::last().text == QLatin1String("Type the reason for the cancellation.") && dialog->isVisible();
        type(dialog, "txtCancelReason", "Flight cancelled");
        auto* ok = control<QPushButton>(dialog, "cmdOK");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return); // Enter on the focused OK cancels it
    });
    click(form(kList), "cmdResCancel");
    QVERIFY(refusedWithoutReason);
    QCOMPARE(statusOf("Siti Hajar"), QStringLiteral("Cancelled"));
    QCOMPARE(TestDatabase::scalar("SELECT Reason FROM ReservationEnded_Table WHERE Name = 'Siti Hajar'").toString(),
        QStringLiteral("Flight cancelled"));
    QCOMPARE(TestDatabase::scalar("SELECT EndedBy FROM ReservationEnded_Table WHERE Name = 'Siti Hajar'").toString(),
        QStringLiteral("CHIEF"));
    QCOMPARE(logRows("Cancel Reservation 000002"), 1);
    // The Open list loses both the checked-in and the cancelled booking.
    QCOMPARE(listedNames(), QStringList { "Amir Hassan" });
    Forms::unload(kList);

    // Nobody came for Amir: still open on his arrival day, a no-show the day after.
    Forms::load(kList);
    // Reloaded on his arrival day, his booking is still open.
    QCOMPARE(listedNames(), QStringList { "Amir Hassan" });
    Forms::unload(kList);
    // The clock moves to the next morning, and loading the list alone marks him a no-show and logs
    // it, with no button pressed.
    Clock::setNow(QDateTime(today.addDays(1), QTime(8, 0)));
    Forms::load(kList);
    QVERIFY(listedNames().isEmpty());
    QCOMPARE(statusOf("Amir Hassan"), QStringLiteral("No-show"));
    QCOMPARE(logRows("No-show Reservation 000003"), 1);
    // All lists ended bookings too, in the same order as the first listing.
    choose(form(kList), "cboResStatus", "All");
    QCOMPARE(listedNames(), (QStringList { "Nurul Aina", "Amir Hassan", "Siti Hajar" }));
    choose(form(kList), "cboResStatus", "Cancelled");
    QCOMPARE(listedNames(), QStringList { "Siti Hajar" });
}

void TestReservationLife::checkIn_endingTheReservationRefused_writesNoStayAndKeepsItOpen()
{
    const QDate today(2026, 12, 13);
    book(kNurul, today, today.addDays(2), "102");
    // Inserts into the ended-reservation table now fail, so check-in cannot end the reservation
    // and must save nothing of the stay.
    TestDatabase::refuseWrites("INSERT", "ReservationEnded_Table", "the archive is full");
    QWidget* checkIn = Forms::load(kCheckIn);
    type(checkIn, "lblGID", kNurul.ic);
    leave(checkIn, "lblGID");
    click(checkIn, "cmdAdd");
    QVERIFY(Messages::last().text.startsWith(QStringLiteral("The guest was not checked in; nothing was saved.")));
    QCOMPARE(TestDatabase::count("CheckIn_Table"), 0);
    QCOMPARE(TestDatabase::count("tbl_accounts", "name = 'Nurul Aina'"), 0);
    QCOMPARE(TestDatabase::count("Reservation_Table", "Name = 'Nurul Aina'"), 1);
    // Still the one row left by the single booking.
    QCOMPARE(TestDatabase::count("ReservationNo_Table"), 1);
}

void TestReservationLife::list_realModal_changeOpensTheBookingOverIt_thenCloses()
{
    book(kNurul, QDate(2026, 12, 14), QDate(2026, 12, 16), "102");
    Forms::unload(kBooking);
    bool sawBooking = false;
    // The lambda runs while the list is shown modally; the Change click inside it opens the
    // booking form modally over the list.
    showModalWith(kList, [&] {
        chooseRow("Nurul Aina");
        whileShown([&] {
            QWidget* booking = QApplication::activeModalWidget();
            sawBooking = booking && booking->objectName() == kBooking
                && control<QPushButton>(booking, "cmdAdd")->text() == QLatin1String("&Save Changes");
            // The null check lets a missing dialog fail through sawBooking instead of a crash.
            if (booking)
                click(booking, "cmdCancel");
        });
        // Blocks until the nested lambda cancels the booking form; cmdClose then ends the list's
        // modal showing.
        click(form(kList), "cmdResChange");
        click(form(kList), "cmdClose");
    });
    QVERIFY(sawBooking);
    QVERIFY(!Forms::isLoaded(kList));
    // Cancelling the change adds no row.
    QCOMPARE(TestDatabase::count("Reservation_Table"), 1);
}

void TestReservationLife::list_search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    // Each row types one string; matches cover the name in any case, part of an IC, a run of phone
    // digits, a room, a confirmation number, and empty text lists every booking.
    QTest::newRow("name, any case") << "nURUL" << QStringList { "Nurul Aina" };
    QTest::newRow("part of an IC") << "14-55" << QStringList { "Nurul Aina" };
    QTest::newRow("phone") << "222333" << QStringList { "Siti Hajar" };
    QTest::newRow("room") << "104" << QStringList { "Amir Hassan" };
    QTest::newRow("confirmation") << "000002" << QStringList { "Siti Hajar" };
    QTest::newRow("nothing matches") << "zzz" << QStringList {};
    QTest::newRow("empty lists all") << "" << QStringList { "Nurul Aina", "Amir Hassan", "Siti Hajar" };
}

void TestReservationLife::list_search()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    const QDate today(2026, 12, 13);
    book(kNurul, today, today.addDays(2), "102");
    book(kSiti, today.addDays(5), today.addDays(7), "103");
    // This guest arrives a day later than in the first test; the empty-search row expects him
    // listed second.
    book(kAmir, today.addDays(1), today.addDays(2), "104");
    Forms::load(kList);
    // The list filters as the text is typed, with no button.
    type(form(kList), "txtResFind", typed);
    QCOMPARE(listedNames(), names);
}

QTEST_MAIN(TestReservationLife)
#include "test_reservationlife.moc"
