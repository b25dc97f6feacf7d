#include "data/schema.h"
#include "rooms/currentroomstatus.h"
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

QStringList headings(const QTableWidget* grid)
{
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
        texts << grid->horizontalHeaderItem(c)->text();
    return texts;
}

QStringList rowTexts(const QTableWidget* grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
        texts << grid->item(row, c)->text();
    return texts;
}

template <class Screen> QTableWidget* show(Screen& screen, const QString& type)
{
    auto* list = screen.template findChild<QComboBox*>("cboRoomType");
    list->setCurrentIndex(list->findText(type));
    screen.template findChild<QPushButton*>("cmdshow")->click();
    return screen.template findChild<QTableWidget*>("FlxGdRooms");
}

void addBooking(const QString& arrival, const QString& name)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, Phone, "
                                      "RoomType, RoomNo) VALUES (?, '2027-01-05', 'IC-' || ?, ?, '012-345', "
                                      "'Double Room', '202')"),
        { arrival, name, name });
}

void fillClassTable(const QString& table, int rows)
{
    TestDatabase::exec(QStringLiteral("DELETE FROM %1").arg(Schema::quoted(table)));
    for (int i = 0; i < rows; ++i)
        TestDatabase::exec(
            QStringLiteral("INSERT INTO %1 (roomno) VALUES (?)").arg(Schema::quoted(table)), { QString::number(i) });
}

} // namespace

class TestRoomStatusViews : public QObject
{
    Q_OBJECT
private slots:
    void currentStatus_marksRoomsByAnyStayWithThatNumber()
    {
        TestDatabase db;
        TestDatabase::exec("INSERT INTO CheckIn_Table (DOChk, GuID, RoomType, RoomNo) "
                           "VALUES ('2026-12-11', 'G1', 'Double Room', '402')");
        CurrentRoomStatus screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral(" Current Status Of Rooms"));
        QTableWidget* grid = screen.grid();
        QCOMPARE(headings(grid), (QStringList { "Room No", "Status", "From Date" }));
        QCOMPARE(grid->rowCount(), 0);

        show(screen, "4 Bed Room");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(rowTexts(grid, 0), (QStringList { "401", "Available", "13/12/2026" }));
        QCOMPARE(rowTexts(grid, 1), (QStringList { "402", "Occupied", "11/12/2026" }));
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(grid->item(0, c)->background().color(), QColor(192, 192, 255));
            QCOMPARE(grid->item(1, c)->background().color(), QColor(255, 192, 192));
        }
    }

    void show_withNoTypeChosen_leavesTheHeadingOnly()
    {
        TestDatabase db;
        CurrentRoomStatus current;
        show(current, "Single Room");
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
        QCOMPARE(TestDatabase::count("Reservation_Table"), 3);
        QCOMPARE(TestDatabase::count("ReservationEnded_Table", "Name = 'Past' AND Status = 'No-show'"), 1);

        QTableWidget* grid = show(screen, "Double Room");
        QCOMPARE(headings(grid), (QStringList { "Room No", "From", "To", "Name", "IC Number", "Phone Number" }));
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("Today"));
        QCOMPARE(rowTexts(grid, 1),
            (QStringList { "202", "14/12/2026", "05/01/2027", "Tomorrow", "IC-Tomorrow", "012-345" }));
        QCOMPARE(grid->item(2, 3)->text(), QStringLiteral("Later"));
        QCOMPARE(show(screen, "Single Room")->rowCount(), 0);
    }

    void hotelSummary_data()
    {
        QTest::addColumn<int>("singles");
        QTest::addColumn<int>("doubles");
        QTest::addColumn<int>("threeBeds");
        QTest::addColumn<int>("fourBeds");
        QTest::addColumn<QStringList>("block1"); // total, single, double, suite
        QTest::addColumn<QStringList>("block2");
        QTest::addColumn<QStringList>("block3");
        QTest::newRow("starter rooms") << 5 << 5 << 3 << 2 << QStringList { "100", "5", "40", "10" }
                                       << QStringList { "15", "5", "5", "3" } << QStringList { "85", "0", "35", "7" };
        QTest::newRow("all class tables empty")
            << 0 << 0 << 0 << 0 << QStringList { "100", "0", "40", "10" } << QStringList { "0", "0", "0", "0" }
            << QStringList { "100", "0", "40", "10" };
        QTest::newRow("more than 40 doubles")
            << 1 << 45 << 0 << 60 << QStringList { "100", "1", "40", "10" } << QStringList { "106", "1", "45", "0" }
            << QStringList { "-6", "0", "-5", "10" };
    }
    void hotelSummary()
    {
        QFETCH(int, singles);
        QFETCH(int, doubles);
        QFETCH(int, threeBeds);
        QFETCH(int, fourBeds);
        QFETCH(QStringList, block1);
        QFETCH(QStringList, block2);
        QFETCH(QStringList, block3);
        TestDatabase db;
        fillClassTable("SingleRoom_Table", singles);
        fillClassTable("DoubleRoom_Table", doubles);
        fillClassTable("3BedRoom_Table", threeBeds);
        fillClassTable("4BedRoom_Table", fourBeds);
        Status screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral("Status Of Hotel"));
        const auto block = [&screen](const QString& totalName, int index) {
            QStringList texts { screen.findChild<QLabel*>(totalName)->text() };
            for (const char* name : { "lblSingleRoomValue", "lblDoubleRoomValue", "lblSuiteRoomValue" })
                texts
                    << screen.findChild<QLabel*>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index))->text();
            return texts;
        };
        QCOMPARE(block("lbltotalroomvalue(0)", 0), block1);
        QCOMPARE(block("lbltotalroomvalue1", 1), block2);
        QCOMPARE(block("lbloccupiedRoomvalue1", 2), block3);
    }

    void hotelSummary_singleRoomsWithoutNumber_countOnlyAsAvailable()
    {
        TestDatabase db;
        TestDatabase::exec("INSERT INTO SingleRoom_Table (roomno) VALUES (NULL)");
        Status screen;
        QCOMPARE(screen.findChild<QLabel*>("lblSingleRoomValue(0)")->text(), QStringLiteral("5"));
        QCOMPARE(screen.findChild<QLabel*>("lblSingleRoomValue(1)")->text(), QStringLiteral("6"));
        QCOMPARE(screen.findChild<QLabel*>("lblSingleRoomValue(2)")->text(), QStringLiteral("-1"));
    }
};

QTEST_MAIN(TestRoomStatusViews)
#include "test_roomstatusviews.moc"
