/*
 * Checks the room catalogue and room status reads against a fresh test database for each case. It
 * covers the starter types, rooms and rates; adding, repricing and removing types and rooms;
 * values holding quotes; a locked file; and which rooms are occupied or booked. The two helpers
 * write check-in and reservation rows straight into the tables, so RoomStatus sees stays and
 * bookings that no screen made.
 */
#include "rooms/roomcatalogue.h"
#include "rooms/roomstatus.h"
#include "testdatabase.h"

#include <QTest>

using namespace RoomCatalogue;

namespace
{
// Puts a stay in the given room under the given type. Every stay has the same guest, so only the
// room, the type and the date tell them apart.
void addStay(const QString& roomType, const QString& roomNo, const QString& checkInDate)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, RoomType, RoomNo) "
                                      "VALUES (?, 'G1', 'Guest', ?, ?)"),
        { checkInDate, roomType, roomNo });
}

// A booking that always leaves on 2027-01-30 and is always in room 101. Only its arrival, name and
// type change, and those are all that bookingsOfType is checked on.
void addBooking(const QString& arrival, const QString& roomType, const QString& name)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, Phone, "
                                      "RoomType, RoomNo) VALUES (?, '2027-01-30', 'IC9', ?, '555', ?, '101')"),
        { arrival, name, roomType });
}
} // namespace

class TestRoomCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void typesAndRooms_listedInTableOrder()
    {
        TestDatabase db;
        // The starter database's four types, in the order the table holds them.
        QCOMPARE(roomTypes(), (QStringList { "Single Room", "Double Room", "3 Bed Room", "4 Bed Room" }));
        QVERIFY(addRoom("3 Bed Room", "300"));
        // 300 comes after 301 to 303, so rooms keep the order they were written in, not numeric
        // order.
        QCOMPARE(roomsOfType("3 Bed Room"), (QStringList { "301", "302", "303", "300" }));
        QVERIFY(roomsOfType("No Such Type").isEmpty());
    }

    void priceOf_duplicateNames_firstRowWins()
    {
        TestDatabase db;
        QCOMPARE(priceOf("Double Room"), Money::nearest(120));
        QVERIFY(!priceOf("Penthouse"));
        // Two rows now share the name Suite, and the price read is the first row's.
        QVERIFY(addRoomType("Suite", *Money::nearest(200)));
        QVERIFY(addRoomType("Suite", *Money::nearest(300)));
        QCOMPARE(priceOf("Suite"), Money::nearest(200));

        bool found = false;
        // Repricing changes only the first Suite row, as the count of the row still at 300 below
        // shows.
        QVERIFY(repriceRoomType("Suite", *Money::nearest(250.5), &found));
        QVERIFY(found);
        QCOMPARE(priceOf("Suite"), Money::nearest(250.5));
        QCOMPARE(TestDatabase::count("RoomType_Table", "RoomType = 'Suite' AND Price = 300"), 1);

        // Each removal takes one row, so after the first one the 300 row is the one read.
        QVERIFY(removeRoomType("Suite", &found));
        QVERIFY(found);
        QCOMPARE(priceOf("Suite"), Money::nearest(300));
        QVERIFY(removeRoomType("Suite", &found));
        // A third removal finds nothing yet still succeeds, with found reported false; repricing a
        // missing type does the same.
        QVERIFY(removeRoomType("Suite", &found));
        QVERIFY(!found);
        QVERIFY(repriceRoomType("Suite", *Money::nearest(1), &found));
        QVERIFY(!found);

        // A price stored as text with trailing characters reads as its leading number, 95.
        TestDatabase::exec("INSERT INTO RoomType_Table (RoomType, Price) VALUES ('Loft', '95abc')");
        QCOMPARE(priceOf("Loft"), Money::nearest(95));
    }

    void removeRoom_takesEveryRowOfThatNumberAndTypeOnly()
    {
        TestDatabase db;
        QVERIFY(addRoom("Single Room", "101"));
        // Room 101 is already a Single Room among the starter rooms, so adding it again makes two
        // rows of that number and type.
        QVERIFY(addRoom("Double Room", "101"));
        int removed = 0;
        QVERIFY(removeRoom("Single Room", "101", &removed));
        // Both Single Room 101 rows go, while the Double Room row of the same number stays.
        QCOMPARE(removed, 2);
        QCOMPARE(roomsOfType("Single Room"), (QStringList { "102", "103", "104", "105" }));
        QCOMPARE(roomsOfType("Double Room").count("101"), 1);
    }

    void valuesHoldingQuotes_foundAndRemovedLikeAnyOther()
    {
        TestDatabase db;
        // Apostrophes in the type and the room would end a quoted SQL literal, yet every step must
        // still match them exactly.
        const QString type = QStringLiteral("King's Room");
        const QString room = QStringLiteral("7'A");
        QVERIFY(addRoomType(type, *Money::nearest(99)));
        QVERIFY(addRoom(type, room));
        QVERIFY(addRoom(type, room));
        QCOMPARE(priceOf(type), Money::nearest(99));
        QCOMPARE(roomsOfType(type), (QStringList { room, room }));
        int removed = 0;
        QVERIFY(removeRoom(type, room, &removed));
        QCOMPARE(removed, 2);
        // With both rooms removed, the type has no room states left.
        QCOMPARE(RoomStatus::roomStates(type).size(), 0);
    }

    // Another program holds the file locked: each list says why it is empty, and reads the table
    // again once the file is free.
    void lists_lockedFile_failureReportedUntilReadable()
    {
        if (TestDatabase::onServer())
            QSKIP("a locked file is SQLite's own case");
        TestDatabase db;
        QString typesError;
        QString roomsError;
        {
            // The lock lasts until the end of this block, and both reads fail inside it with the
            // lock named in their error.
            FileLock lock(db.filePath());
            QVERIFY(roomTypes(&typesError).isEmpty());
            QVERIFY(roomsOfType("Single Room", &roomsError).isEmpty());
            QVERIFY2(typesError.contains("locked"), qPrintable(typesError));
            QVERIFY2(roomsError.contains("locked"), qPrintable(roomsError));
        }
        // Once the lock is released, the same calls read four types and five Single Rooms and set
        // their errors back to empty.
        QCOMPARE(roomTypes(&typesError).size(), 4);
        QCOMPARE(roomsOfType("Single Room", &roomsError).size(), 5);
        QCOMPARE(typesError, QString());
        QCOMPARE(roomsError, QString());
    }

    void standardRates_firstRowAsStored()
    {
        TestDatabase db;
        // A second row with its own rates is added, but the rates read are still the starter
        // row's, 80 and 180.
        TestDatabase::exec("INSERT INTO Rate_Table VALUES (1, 2, 3, 4)");
        const auto rates = standardRates();
        QVERIFY(rates);
        QCOMPARE(rates->singleRoom, Money::nearest(80));
        QCOMPARE(rates->fourBedRoom, Money::nearest(180));
        TestDatabase::exec("DELETE FROM Rate_Table");
        // With no row at all, no rates are returned.
        QVERIFY(!standardRates());
    }

    void roomStates_occupiedByNumberWhateverTheStayType()
    {
        TestDatabase db;
        addStay("Double Room", "103", "2026-12-10"); // a Single Room number, checked in under another type
        addStay("Single Room", "105", "2026-12-01");
        addStay("Single Room", "105", "2026-12-12"); // the first stay gives the date
        // rooms[2] is 103 and rooms[4] is 105, following the Single Room order 101 to 105. Room
        // 103 counts as occupied even though it was checked in as a Double Room.
        const QVector<RoomStatus::RoomState> rooms = RoomStatus::roomStates("Single Room");
        QCOMPARE(rooms.size(), 5);
        QCOMPARE(rooms[0].roomNo, QStringLiteral("101"));
        QVERIFY(!rooms[0].occupied);
        QVERIFY(rooms[2].occupied);
        QCOMPARE(rooms[2].since, QDate(2026, 12, 10));
        QCOMPARE(rooms[4].since, QDate(2026, 12, 1));
    }

    void bookingsOfType_listsThatTypeByArrival()
    {
        TestDatabase db;
        addBooking("2026-12-14", "Single Room", "Tomorrow");
        addBooking("2026-12-12", "Single Room", "Yesterday");
        addBooking("2027-01-02", "Double Room", "Next Year");
        // Only the two Single Room bookings come back, earliest arrival first, whatever order they
        // were written in.
        const auto bookings = RoomStatus::bookingsOfType("Single Room");
        QCOMPARE(bookings.size(), 2);
        QCOMPARE(bookings[0].name, QStringLiteral("Yesterday"));
        QCOMPARE(bookings[1].arrival, QDate(2026, 12, 14));
    }
};

QTEST_MAIN(TestRoomCatalogue)
#include "test_roomcatalogue.moc"
