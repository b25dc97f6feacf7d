/*
 * Drives the room chart screen end to end: each test opens a cell of the modeless chart, and the
 * chart decides from what occupies that cell which front-desk form to show, with the room and
 * night already filled in. init builds a fresh test database whose clock stands on kToday, then
 * seeds a checked-in stay in room 102 and a reservation in room 104 before showing the chart. The
 * helpers in the anonymous namespace turn a room number and a night into a model index, and find a
 * form only while it is visible. cleanup unloads every form and runs deferred deletes before
 * dropping the database, so no widget outlives the data it reads.
 */
#include "frontdesk/frontdeskscreens.h"
#include "frontdesk/reservationstore.h"
#include "rooms/roomchart.h"
#include "rooms/roomchartmodel.h"
#include "rooms/roomsscreens.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QKeyEvent>
#include <QTableView>

#include <memory>

using namespace ScreenHelpers;

namespace
{

// The fixed day every test counts from; init sets the test clock to it, so the chart's first night
// column is this date.
const QDate kToday(2026, 12, 13);

// Looked up again on each call rather than cached, because forms are loaded and unloaded between
// tests; qobject_cast gives null if the form found is not a RoomChart.
RoomChart* chart() { return qobject_cast<RoomChart*>(Forms::find(QStringLiteral("frmRoomChart"))); }

// The row comes from the model's own lookup of the room, and the column is the number of days from
// kToday, so kToday is column 0 and kToday plus 3 is column 3.
QModelIndex cell(const QString& roomNo, const QDate& night)
{
    return chart()->model()->index(chart()->model()->rowOf(roomNo), int(kToday.daysTo(night)));
}

// A form that is loaded but hidden counts as not shown, so a test fails if the chart only loaded
// the form without showing it.
QWidget* shownForm(const char* name)
{
    QWidget* form = Forms::find(QString::fromLatin1(name));
    return form && form->isVisible() ? form : nullptr;
}

} // namespace

class TestChartWork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFrontdeskScreens();
        registerRoomsScreens();
    }
    void init()
    {
        // The stay below runs from the day before kToday to the day after, so room 102 is occupied
        // on the kToday column.
        m_db = std::make_unique<TestDatabase>(QDateTime(kToday, QTime(11, 0)));
        TestDatabase::exec(QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, RoomType, RoomNo, StayType, "
                                          "ChkOut, TOChk) VALUES ('2026-12-12', 'N1', 'Nurul Aina', 'Single Room', "
                                          "'102', 'Day', '2026-12-14', '12:00:00')"));
        // Room 104 is booked for the nights kToday plus 2 and plus 3, which puts the plus-3 cell
        // inside the booking bar.
        ReservationStore::Reservation amir { kToday.addDays(2), kToday.addDays(4), {}, "Single Room", "104",
            QDateTime(kToday, QTime(9, 0)) };
        amir.guest.id = "A1";
        amir.guest.name = "Amir Hassan";
        QVERIFY(ReservationStore::add(amir));
        // Checked before showing, so a chart that cannot open modeless fails here instead of
        // inside later lookups.
        QVERIFY(Forms::opensModeless(QStringLiteral("frmRoomChart")));
        Forms::showModeless(QStringLiteral("frmRoomChart"));
        QVERIFY(chart());
    }
    void cleanup()
    {
        // Deferred deletes run before the database goes, so forms closing down can still reach it.
        Forms::unloadAll();
        processDeletes();
        m_db.reset();
    }

    void freeCellOfToday_opensCheckInWithTheRoom();
    void freeLaterNight_opensAReservationOfTheRoomFromThatNight();
    void stayBar_opensGuestEditingOnThatStay();
    void bookingBar_opensTheReservationForChanging();
    void enterOnTheChosenCell_opensItToo();
    void aWriteOnThisDesk_showsOnTheOpenChartAtOnce();

private:
    // Re-created in each init, so every test starts from the same seeded rows.
    std::unique_ptr<TestDatabase> m_db;
};

// Room 103 has no stay or booking, so a free cell on today's night opens check-in for that room
// and its type.
void TestChartWork::freeCellOfToday_opensCheckInWithTheRoom()
{
    chart()->openCell(cell("103", kToday));
    QWidget* checkIn = shownForm("frmcheckIn");
    QVERIFY(checkIn);
    QCOMPARE(control<QComboBox>(checkIn, "cboRoomType")->currentText(), QStringLiteral("Single Room"));
    QCOMPARE(control<QComboBox>(checkIn, "cboRoomNo")->currentText(), QStringLiteral("103"));
}

// A free night later than today cannot be checked into, so the chart offers a new reservation
// starting on that night instead.
void TestChartWork::freeLaterNight_opensAReservationOfTheRoomFromThatNight()
{
    chart()->openCell(cell("103", kToday.addDays(3)));
    QWidget* booking = shownForm("frmreservations");
    QVERIFY(booking);
    QCOMPARE(control<QComboBox>(booking, "cboRoomNo")->currentText(), QStringLiteral("103"));
    QCOMPARE(control<QDateEdit>(booking, "DTPCheckIn")->date(), kToday.addDays(3));
    // The button caption tells a new reservation apart from one being changed; compare the
    // booking-bar test.
    QCOMPARE(control<QPushButton>(booking, "cmdAdd")->text(), QStringLiteral("&Make Reservation"));
}

// Nurul Aina's stay covers today in room 102, so opening the bar edits that guest rather than
// starting a check-in.
void TestChartWork::stayBar_opensGuestEditingOnThatStay()
{
    chart()->openCell(cell("102", kToday));
    QWidget* editing = shownForm("frmEditGuest");
    QVERIFY(editing);
    QCOMPARE(control<QComboBox>(editing, "cboGuID")->currentText(), QStringLiteral("N1"));
    QCOMPARE(text(editing, "txtname"), QStringLiteral("Nurul Aina"));
}

void TestChartWork::bookingBar_opensTheReservationForChanging()
{
    chart()->openCell(cell("104", kToday.addDays(3)));
    QWidget* booking = shownForm("frmreservations");
    QVERIFY(booking);
    QCOMPARE(control<QPushButton>(booking, "cmdAdd")->text(), QStringLiteral("&Save Changes"));
    QCOMPARE(text(booking, "txtname"), QStringLiteral("Amir Hassan"));
    // The only reservation added in init is numbered first, hence confirmation 000001.
    QCOMPARE(caption(booking, "lblConfirmation"), QStringLiteral("Confirmation 000001"));
}

void TestChartWork::enterOnTheChosenCell_opensItToo()
{
    // Return on the current index must reach the same opening path as openCell; room 105 is free
    // today, so check-in opens.
    chart()->view()->setCurrentIndex(cell("105", kToday));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(chart()->view(), &enter);
    QWidget* checkIn = shownForm("frmcheckIn");
    QVERIFY(checkIn);
    QCOMPARE(control<QComboBox>(checkIn, "cboRoomNo")->currentText(), QStringLiteral("105"));
}

void TestChartWork::aWriteOnThisDesk_showsOnTheOpenChartAtOnce()
{
    // The night after today in room 103 starts free, so the later claim can only come from the
    // write below.
    QVERIFY(!chart()->model()->claimAt(cell("103", kToday.addDays(1))));
    ReservationStore::Reservation mei { kToday.addDays(1), kToday.addDays(2), {}, "Single Room", "103",
        QDateTime(kToday, QTime(11, 0)) };
    mei.guest.name = "Mei Ling";
    QVERIFY(ReservationStore::add(mei));
    // QTRY waits for the chart's model to pick up the write, with no reload or reopening of the
    // chart.
    QTRY_VERIFY(chart()->model()->claimAt(cell("103", kToday.addDays(1))));
    QCOMPARE(chart()->model()->claimAt(cell("103", kToday.addDays(1)))->name, QStringLiteral("Mei Ling"));
}

QTEST_MAIN(TestChartWork)
#include "test_chartwork.moc"
