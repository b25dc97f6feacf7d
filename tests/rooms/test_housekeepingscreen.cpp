/*
 * Tests the Housekeeping screen, which lists each room with its cleaning state, occupancy and
 * guest in grdHousekeeping. The list can be filtered by state and by floor, and the state of the
 * chosen rooms can be changed through buttons and Alt keys. init gives each test a fresh
 * TestDatabase. cleanup unloads the forms, runs deferred deletes, resets the print sink and only
 * then drops the database, so that no screen or sink outlives what it uses. Results are read both
 * from the grid, as shownRows renders it, and from HousekeepingStore for Clock's today, which the
 * print test shows as 13/12/2026.
 */
#include "claimfixtures.h"
#include "data/clock.h"
#include "rooms/housekeeping.h"
#include "rooms/housekeepingmodel.h"
#include "rooms/housekeepingstore.h"
#include "rooms/roomchartmodel.h"
#include "rooms/roomsscreens.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace ClaimFixtures;
using HousekeepingStore::State;

namespace
{

// qFatal stops the run with the missing name, instead of a later crash on a null pointer.
template <class W> W* control(QWidget* screen, const char* name)
{
    auto* found = screen->findChild<W*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

void click(QWidget* screen, const char* name) { control<QPushButton>(screen, name)->click(); }

void chooseItem(QWidget* screen, const char* name, const QString& item)
{
    auto* box = control<QComboBox>(screen, name);
    // An absent item gives index -1, which leaves the box with nothing chosen.
    box->setCurrentIndex(box->findText(item));
}

QStringList items(QWidget* screen, const char* name)
{
    auto* box = control<QComboBox>(screen, name);
    QStringList all;
    for (int i = 0; i < box->count(); ++i)
        all << box->itemText(i);
    return all;
}

// The grid as the clerk reads it: one "room state occupancy guest" line per row shown.
QStringList shownRows(QWidget* screen)
{
    // Reads columns 0, 2, 3 and 4 and skips column 1. trimmed drops the space left by an empty
    // guest cell, giving for example "101 Clean Free".
    auto* grid = control<QTableView>(screen, "grdHousekeeping");
    QStringList rows;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QStringList cells;
        for (int column : { 0, 2, 3, 4 })
            cells << grid->model()->index(row, column).data().toString();
        rows << cells.join(QLatin1Char(' ')).trimmed();
    }
    return rows;
}

// Chooses the rows of those rooms in the grid, as a Ctrl+click on each would.
void chooseRooms(QWidget* screen, const QStringList& roomNos)
{
    // The cast relies on the grid's model being a HousekeepingModel, whose rowOf maps a room
    // number to its row. Clearing first means rooms picked earlier do not stay chosen.
    auto* grid = control<QTableView>(screen, "grdHousekeeping");
    auto* model = static_cast<HousekeepingModel*>(grid->model());
    grid->clearSelection();
    for (const QString& roomNo : roomNos)
        grid->selectionModel()->select(
            model->index(model->rowOf(roomNo), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Reads the stored state for today, so the check does not depend on what the grid shows.
QString stateOf(const QString& roomNo)
{
    return HousekeepingStore::stateName(HousekeepingStore::roomState(roomNo).stateOn(Clock::today()));
}

} // namespace

class TestHousekeepingScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerRoomsScreens(); }
    void init() { m_db = std::make_unique<TestDatabase>(); }
    // The print sink is reset because a test's sink can capture a local list that is gone once the
    // test ends.
    void cleanup()
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Printing::resetTestSink();
        m_db.reset();
    }

    void load_showsEveryRoomWithAllChosenInBothFilters();
    void filters_stateAndFloor();
    void stateButtons_changeEveryChosenRoomAtOnce_data();
    void stateButtons_changeEveryChosenRoomAtOnce();
    void stateButton_nothingChosen_asksForRooms();
    void stateKey_keepsTheKeyboardOnTheRowJustChanged();
    void outOfOrder_needsAReason_thenSetsTheNights();
    void outOfOrder_onBookedNights_asksWithNoPreselected();
    void markOccupiedRoomsDirty_marksRoomsWithAStayTonight();
    void print_listsTheRoomsShownByFloor();
    void roomChart_outOfOrderNightsGreyWithTheReason();
    void board_fiveHundredRooms_listsEachRoomOnce();

private:
    // Unloading and flushing deferred deletes means the load builds a new screen from the current
    // data. Clearing messages afterwards leaves only what the test itself causes.
    QWidget* open()
    {
        Forms::unload(QStringLiteral("frmHousekeeping"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* screen = Forms::load(QStringLiteral("frmHousekeeping"));
        Messages::clearShown();
        return screen;
    }

    std::unique_ptr<TestDatabase> m_db;
};

// Ali's stay from 12/12 to 15/12 makes 201 in house today. Row 5 is 201 because the five floor-1
// rooms come first. Extended selection lets the clerk choose several rows.
void TestHousekeepingScreen::load_showsEveryRoomWithAllChosenInBothFilters()
{
    addStay(QStringLiteral("201"), QStringLiteral("2026-12-12"), QStringLiteral("2026-12-15"), QStringLiteral("Ali"));
    QWidget* screen = open();
    QCOMPARE(screen->windowTitle(), QStringLiteral("Housekeeping"));
    QCOMPARE(items(screen, "cboHkState"), QStringList({ "All", "Clean", "Dirty", "Inspected", "Out of Order" }));
    QCOMPARE(items(screen, "cboHkFloor"), QStringList({ "All", "Floor 1", "Floor 2", "Floor 3", "Floor 4" }));
    QCOMPARE(control<QComboBox>(screen, "cboHkState")->currentText(), QStringLiteral("All"));
    QCOMPARE(control<QComboBox>(screen, "cboHkFloor")->currentText(), QStringLiteral("All"));
    const QStringList rows = shownRows(screen);
    QCOMPARE(rows.size(), 15);
    QCOMPARE(rows[0], QStringLiteral("101 Clean Free"));
    QCOMPARE(rows[5], QStringLiteral("201 Clean In house Ali"));
    QCOMPARE(control<QTableView>(screen, "grdHousekeeping")->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// The filters combine. Dirty alone shows 102 and 203, adding Floor 2 leaves 203, and going back to
// All states with Floor 2 still chosen shows that floor's five rooms.
void TestHousekeepingScreen::filters_stateAndFloor()
{
    QVERIFY(HousekeepingStore::setState({ QStringLiteral("102"), QStringLiteral("203") }, State::Dirty));
    QWidget* screen = open();
    chooseItem(screen, "cboHkState", QStringLiteral("Dirty"));
    QCOMPARE(shownRows(screen), QStringList({ "102 Dirty Free", "203 Dirty Free" }));
    chooseItem(screen, "cboHkFloor", QStringLiteral("Floor 2"));
    QCOMPARE(shownRows(screen), QStringList({ "203 Dirty Free" }));
    chooseItem(screen, "cboHkState", QStringLiteral("All"));
    QCOMPARE(shownRows(screen).size(), 5);
}

void TestHousekeepingScreen::stateButtons_changeEveryChosenRoomAtOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("state");
    QTest::newRow("clean") << "cmdHkClean"
                           << "Clean";
    QTest::newRow("dirty") << "cmdHkDirty"
                           << "Dirty";
    QTest::newRow("inspected") << "cmdHkInspected"
                               << "Inspected";
}

// The two rooms start in different states, 104 Inspected and 303 Dirty, and each button moves both
// to its own state in one click without a message. Room 105, not chosen, stays Clean.
void TestHousekeepingScreen::stateButtons_changeEveryChosenRoomAtOnce()
{
    QFETCH(QString, button);
    QFETCH(QString, state);
    QVERIFY(HousekeepingStore::setState({ QStringLiteral("104") }, State::Inspected));
    QVERIFY(HousekeepingStore::setState({ QStringLiteral("303") }, State::Dirty));
    QWidget* screen = open();
    chooseRooms(screen, { QStringLiteral("104"), QStringLiteral("303") });
    click(screen, button.toLatin1().constData());
    QVERIFY(Messages::shown().isEmpty());
    QCOMPARE(stateOf(QStringLiteral("104")), state);
    QCOMPARE(stateOf(QStringLiteral("303")), state);
    QCOMPARE(stateOf(QStringLiteral("105")), QStringLiteral("Clean"));
    QVERIFY(shownRows(screen).contains(QStringLiteral("303 %1 Free").arg(state)));
    // The rooms stay chosen for the next change.
    QCOMPARE(control<QTableView>(screen, "grdHousekeeping")->selectionModel()->selectedRows().size(), 2);
}

// The housekeeper walks down the list: Down, Alt+L, Down, Alt+D, each on the row below the last.
void TestHousekeepingScreen::stateKey_keepsTheKeyboardOnTheRowJustChanged()
{
    // The window is made active so that the Alt shortcuts reach it. QTRY waits while the change
    // and the return of focus go through the event loop. Row 1 is room 102.
    QVERIFY(HousekeepingStore::setState({ QStringLiteral("102") }, State::Dirty));
    QWidget* screen = open();
    screen->show();
    QApplication::setActiveWindow(screen);
    QVERIFY(QTest::qWaitForWindowActive(screen));
    auto* grid = control<QTableView>(screen, "grdHousekeeping");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 0)); // room 102
    QTest::keyClick(screen, Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(stateOf(QStringLiteral("102")), QStringLiteral("Clean"));
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(screen, Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(stateOf(QStringLiteral("103")), QStringLiteral("Dirty"));
    QTRY_COMPARE(grid->currentIndex().row(), 2);
    QCOMPARE(stateOf(QStringLiteral("102")), QStringLiteral("Clean"));
}

void TestHousekeepingScreen::stateButton_nothingChosen_asksForRooms()
{
    // No rows are chosen here. The count of zero shows that nothing is written, while the rooms
    // still read as Clean, as they do on a fresh database.
    QWidget* screen = open();
    click(screen, "cmdHkDirty");
    QCOMPARE(Messages::last().text, QStringLiteral("Choose one or more rooms in the list."));
    QCOMPARE(TestDatabase::count(QStringLiteral("Housekeeping_Table")), 0);
}

// Without a reason nothing is written. With one, both rooms become Out of Order until 20/12/2026,
// and the reason box is emptied for the next entry.
void TestHousekeepingScreen::outOfOrder_needsAReason_thenSetsTheNights()
{
    QWidget* screen = open();
    chooseRooms(screen, { QStringLiteral("301"), QStringLiteral("302") });
    control<QDateEdit>(screen, "dtpOooTo")->setDate(QDate(2026, 12, 20));
    click(screen, "cmdHkOutOfOrder");
    QCOMPARE(Messages::last().text, QStringLiteral("Enter the reason the room is out of order."));
    QCOMPARE(TestDatabase::count(QStringLiteral("Housekeeping_Table")), 0);

    control<QLineEdit>(screen, "txtOooReason")->setText(QStringLiteral("broken air conditioner"));
    click(screen, "cmdHkOutOfOrder");
    QCOMPARE(stateOf(QStringLiteral("301")), QStringLiteral("Out of Order"));
    QCOMPARE(stateOf(QStringLiteral("302")), QStringLiteral("Out of Order"));
    QCOMPARE(HousekeepingStore::roomState(QStringLiteral("302")).outOfOrder.to, QDate(2026, 12, 20));
    QVERIFY(control<QLineEdit>(screen, "txtOooReason")->text().isEmpty());
    chooseItem(screen, "cboHkState", QStringLiteral("Out of Order"));
    QCOMPARE(shownRows(screen), QStringList({ "301 Out of Order Free", "302 Out of Order Free" }));
}

void TestHousekeepingScreen::outOfOrder_onBookedNights_asksWithNoPreselected()
{
    // The reservation from 15/12 to 17/12 overlaps an out-of-order range ending 16/12, so the
    // button has to ask first.
    addReservation(
        QStringLiteral("402"), QStringLiteral("2026-12-15"), QStringLiteral("2026-12-17"), QStringLiteral("Cy"));
    QWidget* screen = open();
    chooseRooms(screen, { QStringLiteral("402") });
    control<QLineEdit>(screen, "txtOooReason")->setText(QStringLiteral("leak"));
    control<QDateEdit>(screen, "dtpOooTo")->setDate(QDate(2026, 12, 16));
    click(screen, "cmdHkOutOfOrder"); // unanswered: No
    QCOMPARE(Messages::last().text,
        QStringLiteral("Room 402 is reserved for Cy from 15/12/2026 to 17/12/2026.\nSet out of order anyway?"));
    QCOMPARE(Messages::last().defaultButton, QMessageBox::No);
    QCOMPARE(TestDatabase::count(QStringLiteral("Housekeeping_Table")), 0);
    // The first question went unanswered and was taken as No. Queuing Yes lets the second click go
    // through.
    Messages::queueAnswer(QMessageBox::Yes);
    click(screen, "cmdHkOutOfOrder");
    QCOMPARE(stateOf(QStringLiteral("402")), QStringLiteral("Out of Order"));
}

void TestHousekeepingScreen::markOccupiedRoomsDirty_marksRoomsWithAStayTonight()
{
    // Ali's stay runs past today and Bo's ends today; both rooms are counted, giving 2, and Bo's
    // shows as departing today.
    addStay(QStringLiteral("201"), QStringLiteral("2026-12-12"), QStringLiteral("2026-12-15"), QStringLiteral("Ali"));
    addStay(QStringLiteral("401"), QStringLiteral("2026-12-10"), QStringLiteral("2026-12-13"), QStringLiteral("Bo"));
    QWidget* screen = open();
    click(screen, "cmdHkOccupiedDirty");
    QCOMPARE(Messages::last().text, QStringLiteral("Occupied rooms marked dirty: 2."));
    chooseItem(screen, "cboHkState", QStringLiteral("Dirty"));
    QCOMPARE(shownRows(screen), QStringList({ "201 Dirty In house Ali", "401 Dirty Departing today Bo" }));
}

void TestHousekeepingScreen::print_listsTheRoomsShownByFloor()
{
    QVERIFY(HousekeepingStore::setState({ QStringLiteral("103"), QStringLiteral("205") }, State::Dirty));
    QVector<Printing::Job> jobs;
    // The sink collects jobs in place of a printer. It captures the local list, which is why
    // cleanup resets it.
    Printing::setTestSink([&](const Printing::Job& job) { jobs << job; });
    QWidget* screen = open();
    chooseItem(screen, "cboHkState", QStringLiteral("Dirty"));
    click(screen, "cmdHkPrint");
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].name, QStringLiteral("Housekeeping"));
    const QStringList lines = jobs[0].text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.contains(QStringLiteral("Housekeeping list for 13/12/2026")), qPrintable(jobs[0].text));
    // Each line carries the floor, the room, its type, its state and its occupancy, separated by
    // tabs. Only the rooms the Dirty filter shows are printed, so clean room 101 is absent.
    QVERIFY2(jobs[0].text.contains(QStringLiteral("1\t103\tSingle Room\tDirty\tFree")), qPrintable(jobs[0].text));
    QVERIFY2(jobs[0].text.contains(QStringLiteral("2\t205\tDouble Room\tDirty\tFree")), qPrintable(jobs[0].text));
    QVERIFY(!jobs[0].text.contains(QStringLiteral("\t101\t")));
}

void TestHousekeepingScreen::roomChart_outOfOrderNightsGreyWithTheReason()
{
    QVERIFY(HousekeepingStore::setOutOfOrder({ QStringLiteral("305") },
        { QStringLiteral("broken air conditioner"), QDate(2026, 12, 14), QDate(2026, 12, 15) }));
    // The room row is added so the chart has a row for 305. The reservation from 15/12 to 16/12
    // meets the out-of-order range from 14/12 to 15/12 on the 15th.
    TestDatabase::exec(QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES ('3 Bed Room', '305')"));
    addReservation(
        QStringLiteral("305"), QStringLiteral("2026-12-15"), QStringLiteral("2026-12-16"), QStringLiteral("Cy"));
    RoomChartModel chart;
    // Four days from 13/12: the 13th is empty, the 14th is out of order, the 15th is both and so a
    // conflict, and the 16th is empty because the stay leaves that day.
    QVERIFY(chart.load(QDate(2026, 12, 13), 4));
    const int row = chart.rowOf(QStringLiteral("305"));
    QStringList kinds;
    for (int day = 0; day < 4; ++day)
        kinds << chart.index(row, day).data(RoomChartModel::KindRole).toString();
    QCOMPARE(kinds, QStringList({ "", "outoforder", "conflict", "" }));
    QCOMPARE(
        chart.index(row, 1).data(Qt::BackgroundRole).value<QColor>(), RoomChartModel::lookOf("outoforder").background);
    QCOMPARE(chart.index(row, 1).data(Qt::ToolTipRole).toString(),
        QStringLiteral("<p>Out of order until 15/12/2026: broken air conditioner</p>"));
    QVERIFY(chart.index(row, 2).data(Qt::ToolTipRole).toString().contains(QStringLiteral("broken air conditioner")));
}

// A hotel of 500 rooms on nine floors: every room listed once, by floor, shorter numbers first.
void TestHousekeepingScreen::board_fiveHundredRooms_listsEachRoomOnce()
{
    // Floors 1 to 9 get rooms 01 to 50 each, 101 to 950, and then 1001 to 1050 are added. There
    // are ten floor entries, All plus nine floors, so rooms 1001 to 1050 are counted with floor 1.
    // They come after 150 because shorter numbers come first, which puts 1050 at row 99 and 201 at
    // row 100.
    QStringList rooms;
    for (int floor = 1; floor <= 9; ++floor)
        for (int n = 1; n <= 50; ++n)
            rooms << QStringLiteral("%1%2").arg(floor).arg(n, 2, 10, QLatin1Char('0'));
    for (int n = 1; n <= 50; ++n)
        rooms << QStringLiteral("10%1").arg(n, 2, 10, QLatin1Char('0'));
    for (const QString& roomNo : rooms)
        TestDatabase::exec(QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES ('Suite', ?)"), { roomNo });
    // The first 250 in list order are floors 1 to 5, rooms 101 to 550, so the Dirty filter leaves
    // exactly 250 rows.
    QVERIFY(HousekeepingStore::setState(rooms.mid(0, 250), State::Dirty));
    QWidget* screen = open();
    auto* model = control<QTableView>(screen, "grdHousekeeping")->model();
    QCOMPARE(model->rowCount(), 500);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("101"));
    QCOMPARE(model->index(99, 0).data().toString(), QStringLiteral("1050"));
    QCOMPARE(model->index(100, 0).data().toString(), QStringLiteral("201"));
    QCOMPARE(model->index(499, 0).data().toString(), QStringLiteral("950"));
    QCOMPARE(items(screen, "cboHkFloor").size(), 10);
    chooseItem(screen, "cboHkState", QStringLiteral("Dirty"));
    QCOMPARE(model->rowCount(), 250);
}

QTEST_MAIN(TestHousekeepingScreen)
#include "test_housekeepingscreen.moc"
