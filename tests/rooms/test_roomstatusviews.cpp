/*
 * Tests the current status, reservation status and hotel summary screens on the starter hotel and
 * the test clock's day. Data is seeded with TestDatabase SQL, ClaimFixtures stays and
 * HousekeepingStore out-of-order spells. Each list screen is driven by choosing a type and
 * clicking cmdshow; the helpers then read the FlxGdRooms grid cell by cell. The hotel summary is
 * read from three blocks of labels addressed by object name.
 */
#include "claimfixtures.h"
#include "data/schema.h"
#include "rooms/currentroomstatus.h"
#include "rooms/housekeepingstore.h"
#include "rooms/reservestatus.h"
#include "rooms/status.h"
#include "testdatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace
{

// Every column must have a header item.
QStringList headings(const QTableWidget* grid)
{
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
        texts << grid->horizontalHeaderItem(c)->text();
    return texts;
}

// Every cell in the row must have an item.
QStringList rowTexts(const QTableWidget* grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
        texts << grid->item(row, c)->text();
    return texts;
}

// The template keyword is needed because findChild is a member template called on a dependent
// type. An empty or unknown type gives index -1 before the click.
template <class Screen> QTableWidget* show(Screen& screen, const QString& type)
{
    auto* list = screen.template findChild<QComboBox*>("cboRoomType");
    list->setCurrentIndex(list->findText(type));
    screen.template findChild<QPushButton*>("cmdshow")->click();
    return screen.template findChild<QTableWidget*>("FlxGdRooms");
}

// All bookings are Double Room 202 ending 2027-01-05 and differ only by arrival. The name fills
// both Name and the IC number through SQL concatenation, so "Tomorrow" gets IC-Tomorrow.
void addBooking(const QString& arrival, const QString& name)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, Phone, "
                                      "RoomType, RoomNo) VALUES (?, '2027-01-05', 'IC-' || ?, ?, '012-345', "
                                      "'Double Room', '202')"),
        { arrival, name, name });
}

// One block of the hotel summary: its total line, then the single, double and suite lines.
QStringList summaryBlock(const QWidget& screen, const char* totalName, int index)
{
    // The other three labels carry the block index in their names; index 2 reads
    // lblSingleRoomValue(2) and so on.
    QStringList texts { screen.findChild<QLabel*>(QLatin1String(totalName))->text() };
    for (const char* name : { "lblSingleRoomValue", "lblDoubleRoomValue", "lblSuiteRoomValue" })
        texts << screen.findChild<QLabel*>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index))->text();
    return texts;
}

} // namespace

class TestRoomStatusViews : public QObject
{
    Q_OBJECT
private slots:
    void currentStatus_marksRoomsByAnyStayWithThatNumber()
    {
        TestDatabase db;
        // The stay is recorded as Double Room, yet it marks 4 Bed Room 402 occupied, because only
        // the number is matched.
        TestDatabase::exec("INSERT INTO CheckIn_Table (DOChk, GuID, RoomType, RoomNo) "
                           "VALUES ('2026-12-11', 'G1', 'Double Room', '402')");
        CurrentRoomStatus screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral(" Current Status Of Rooms"));
        QTableWidget* grid = screen.grid();
        QCOMPARE(headings(grid), (QStringList { "Room No", "Status", "From Date" }));
        QCOMPARE(grid->rowCount(), 0);

        show(screen, "4 Bed Room");
        QCOMPARE(grid->rowCount(), 2);
        // A free room's date is today, while an occupied room shows its stay's check-in date.
        QCOMPARE(rowTexts(grid, 0), (QStringList { "401", "Available", "13/12/2026" }));
        QCOMPARE(rowTexts(grid, 1), (QStringList { "402", "Occupied", "11/12/2026" }));
        for (int c = 0; c < 3; ++c) {
            // Whole rows are tinted: blue-grey for available, pink for occupied.
            QCOMPARE(grid->item(0, c)->background().color(), QColor(192, 192, 255));
            QCOMPARE(grid->item(1, c)->background().color(), QColor(255, 192, 192));
        }
    }

    void show_withNoTypeChosen_leavesTheHeadingOnly()
    {
        TestDatabase db;
        CurrentRoomStatus current;
        show(current, "Single Room");
        // The five starter Single Rooms are listed first, so the empty choice that follows is seen
        // to clear them.
        QCOMPARE(current.grid()->rowCount(), 5);
        QCOMPARE(show(current, QString())->rowCount(), 0);

        ReserveStatus reserve;
        QCOMPARE(show(reserve, QString())->rowCount(), 0);
    }

    // Opening it on the arrival day deletes nothing: an arrival day that is over is kept as a no-show.
    void reserveStatus_opening_keepsArrivals_marksPastOnesNoShow_thenListsTheType()
    {
        TestDatabase db;
        addBooking("2026-12-20", "Later");
        addBooking("2026-12-13", "Today");
        addBooking("2026-12-14", "Tomorrow");
        addBooking("2026-11-30", "Past");
        ReserveStatus screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral(" Reservation Status"));
        // Only the booking that arrived on 30/11, before today, leaves Reservation_Table; it goes
        // to ReservationEnded_Table as a No-show, while today's arrival stays.
        QCOMPARE(TestDatabase::count("Reservation_Table"), 3);
        QCOMPARE(TestDatabase::count("ReservationEnded_Table", "Name = 'Past' AND Status = 'No-show'"), 1);

        QTableWidget* grid = show(screen, "Double Room");
        QCOMPARE(headings(grid), (QStringList { "Room No", "From", "To", "Name", "IC Number", "Phone Number" }));
        QCOMPARE(grid->rowCount(), 3);
        // The grid lists Today, Tomorrow, then Later, which follows arrival date rather than
        // insertion order.
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("Today"));
        QCOMPARE(rowTexts(grid, 1),
            (QStringList { "202", "14/12/2026", "05/01/2027", "Tomorrow", "IC-Tomorrow", "012-345" }));
        QCOMPARE(grid->item(2, 3)->text(), QStringLiteral("Later"));
        QCOMPARE(show(screen, "Single Room")->rowCount(), 0);
    }

    // The test clock's day is 13/12/2026; the starter hotel has rooms 101-105 (Single Room), 201-205
    // (Double Room), 301-303 (3 Bed Room) and 401-402 (4 Bed Room).
    void hotelSummary_data()
    {
        QTest::addColumn<QStringList>("stayRooms"); // a guest in house in each
        QTest::addColumn<QStringList>("outOfOrderRooms"); // from 12/12 to 13/12
        QTest::addColumn<QStringList>("backInServiceRooms"); // out of order 10/12 to 12/12
        QTest::addColumn<QStringList>("block1"); // total, single, double, suite
        QTest::addColumn<QStringList>("block2");
        QTest::addColumn<QStringList>("block3");
        // Block 1 is totals, block 2 available and block 3 occupied. The five suites are the three
        // 3 Bed and two 4 Bed rooms.
        QTest::newRow("starter hotel, nobody in house")
            << QStringList() << QStringList() << QStringList() << QStringList { "15", "5", "5", "5" }
            << QStringList { "15", "5", "5", "5" } << QStringList { "0", "0", "0", "0" };
        // The stays take two singles, one double and suite 401, leaving 15 − 4 = 11 available.
        QTest::newRow("guests in three classes")
            << QStringList { "101", "102", "203", "401" } << QStringList() << QStringList()
            << QStringList { "15", "5", "5", "5" } << QStringList { "11", "3", "4", "4" }
            << QStringList { "4", "2", "1", "1" };
        // 202 and 302 leave the available count without becoming occupied: 15 − 1 stay − 2 = 12.
        // 105's spell ended 12/12, so it counts as available again.
        QTest::newRow("a room out of order today is neither available nor occupied")
            << QStringList { "101" } << QStringList { "202", "302" } << QStringList { "105" }
            << QStringList { "15", "5", "5", "5" } << QStringList { "12", "4", "4", "4" }
            << QStringList { "1", "1", "0", "0" };
        // 202 is both stayed in and out of order, and it is counted once, as occupied: 14
        // available and 1 occupied.
        QTest::newRow("a stay in a room out of order counts as occupied")
            << QStringList { "202" } << QStringList { "202" } << QStringList() << QStringList { "15", "5", "5", "5" }
            << QStringList { "14", "5", "4", "5" } << QStringList { "1", "0", "1", "0" };
    }
    void hotelSummary()
    {
        QFETCH(QStringList, stayRooms);
        QFETCH(QStringList, outOfOrderRooms);
        QFETCH(QStringList, backInServiceRooms);
        QFETCH(QStringList, block1);
        QFETCH(QStringList, block2);
        QFETCH(QStringList, block3);
        TestDatabase db;
        // Each stay runs 12/12 to 15/12, spanning today; the room number doubles as the guest
        // name.
        for (const QString& room : stayRooms)
            ClaimFixtures::addStay(room, QStringLiteral("2026-12-12"), QStringLiteral("2026-12-15"), room);
        // Each spell is set only when it has rooms, and the store must report success.
        if (!outOfOrderRooms.isEmpty())
            QVERIFY(HousekeepingStore::setOutOfOrder(
                outOfOrderRooms, { QStringLiteral("leaking pipe"), QDate(2026, 12, 12), QDate(2026, 12, 13) }));
        if (!backInServiceRooms.isEmpty())
            QVERIFY(HousekeepingStore::setOutOfOrder(
                backInServiceRooms, { QStringLiteral("painted"), QDate(2026, 12, 10), QDate(2026, 12, 12) }));
        Status screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral("Status Of Hotel"));
        // The three total label names are used exactly as the screen names them; the index picks
        // the matching per-class labels.
        QCOMPARE(summaryBlock(screen, "lbltotalroomvalue(0)", 0), block1);
        QCOMPARE(summaryBlock(screen, "lbltotalroomvalue1", 1), block2);
        QCOMPARE(summaryBlock(screen, "lbloccupiedRoomvalue1", 2), block3);
    }

    // A hotel of its own rooms: the summary follows them, not the starter rooms, and a room type
    // goes to a class by its name.
    void hotelSummary_theHotelsOwnRooms()
    {
        TestDatabase db;
        // Removes the starter rooms, so only the six rows below count.
        TestDatabase::exec("DELETE FROM Room_Table");
        // By name, Twin Single counts as single, Deluxe Double as double and Family Suite as
        // suite, giving totals of 6, 1, 2 and 3.
        const QStringList rooms[] = { { "Deluxe Double", "11" }, { "Deluxe Double", "12" }, { "Twin Single", "21" },
            { "Family Suite", "31" }, { "Family Suite", "32" }, { "Family Suite", "33" } };
        for (const QStringList& room : rooms)
            TestDatabase::exec("INSERT INTO Room_Table (RoomType, RoomNo) VALUES (?, ?)", { room[0], room[1] });
        // A stay from today to tomorrow in suite 31 leaves 5 available, 2 of them suites, and 1
        // occupied.
        ClaimFixtures::addStay(QStringLiteral("31"), QStringLiteral("2026-12-13"), QStringLiteral("2026-12-14"), "Ana");
        Status screen;
        QCOMPARE(summaryBlock(screen, "lbltotalroomvalue(0)", 0), (QStringList { "6", "1", "2", "3" }));
        QCOMPARE(summaryBlock(screen, "lbltotalroomvalue1", 1), (QStringList { "5", "1", "2", "2" }));
        QCOMPARE(summaryBlock(screen, "lbloccupiedRoomvalue1", 2), (QStringList { "1", "0", "0", "1" }));
    }
};

// Runs every private slot, with each data-driven test once per row.
QTEST_MAIN(TestRoomStatusViews)
#include "test_roomstatusviews.moc"
