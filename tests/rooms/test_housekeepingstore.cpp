/*
 * Exercises the housekeeping store against a fresh test database in each test. A room reads Clean
 * until setState or setOutOfOrder writes its row in Housekeeping_Table, and every such write also
 * adds a userlog_Table row in the same transaction, so a refused log insert leaves no room row.
 * The tests then check how other code reads those rows: check-out marks the room Dirty inside its
 * own transaction, the housekeeping board lists rooms by floor with state, presence and guest, and
 * the day figures drop a room that is out of order today. Expectations rely on the test clock
 * reading kToday at 10:30 and on CHIEF being the user recorded when a test sets none.
 */
#include "accounts/dayfigures.h"
#include "claimfixtures.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"
#include "frontdesk/staystore.h"
#include "rooms/housekeepingboard.h"
#include "rooms/housekeepingstore.h"
#include "testdatabase.h"

#include <QTest>

using namespace ClaimFixtures;
using HousekeepingStore::State;

namespace
{

// Out-of-order ranges and every stateOn query below are measured against this day. The clock's
// time on it reads 10:30 unless a test moves it, as the stamps checked in the setState and
// check-out tests show.
const QDate kToday(2026, 12, 13); // the test clock's day

// Counts userlog_Table rows whose Activity matches the text exactly, such as "Room 201 Dirty", so
// a test can check that each room and change got exactly one log row.
int logRows(const QString& activity)
{
    return TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("Activity = ?"), { activity });
}

// Wraps setOutOfOrder for one room with a reason and an inclusive range of nights. QVERIFY2
// records a failure with the store's error text and returns from this helper only, so the calling
// test keeps running after a failure here.
void setOutOfOrder(const QString& roomNo, const QDate& from, const QDate& to, const QString& reason)
{
    QString error;
    QVERIFY2(HousekeepingStore::setOutOfOrder({ roomNo }, { reason, from, to }, &error), qPrintable(error));
}

} // namespace

// Each private slot is one Qt Test case; a slot ending in _data feeds table rows to the slot of
// the same name without that suffix, which runs once per row.
class TestHousekeepingStore : public QObject
{
    Q_OBJECT

private slots:
    void roomWithoutRow_isClean();
    void setState_severalRooms_recordsWhoWhenAndALogRowEach();
    void setState_endsOutOfOrderOfToday_keepsNightsAhead();
    void setOutOfOrder_refusesWithoutReasonOrWithNightsReversed_data();
    void setOutOfOrder_refusesWithoutReasonOrWithNightsReversed();
    void change_logRowRefused_writesNoRoom();
    void outOfOrderRefusal_data();
    void outOfOrderRefusal();
    void notCleanedQuestion_data();
    void notCleanedQuestion();
    void checkOut_setsTheRoomDirtyInItsTransaction();
    void checkOut_housekeepingRefused_checksNothingOut();
    void markOccupiedRoomsDirty_leavesFreeAndOutOfOrderRoomsAlone();
    void olderDatabase_getsTheTableWithEveryRoomClean();
    void board_showsStatePresenceAndGuestByFloor();
    void today_roomOutOfOrder_isNeitherFreeNorCounted();
};

// With no row written, the room reads Clean with no changer. roomStates lists only rooms that have
// a row, so it is empty on a new database, and neither read sets an error.
void TestHousekeepingStore::roomWithoutRow_isClean()
{
    TestDatabase db;
    QString error;
    const HousekeepingStore::RoomState room = HousekeepingStore::roomState(QStringLiteral("201"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(room.stateOn(kToday), State::Clean);
    QVERIFY(room.changedBy.isEmpty());
    QVERIFY(HousekeepingStore::roomStates(&error).isEmpty());
    QVERIFY(error.isEmpty());
}

// Logs in ANNA as personnel so the rows record her, rather than the default CHIEF, as the changer.
// One call for two rooms gives each room its own row and log row.
void TestHousekeepingStore::setState_severalRooms_recordsWhoWhenAndALogRowEach()
{
    TestDatabase db;
    const QString personnel = QString::fromLatin1(Session::kPersonnel);
    TestDatabase::addUser(QStringLiteral("Anna Lim"), QStringLiteral("ANNA"), QStringLiteral("pw"), personnel);
    Session::setCurrentUser(QStringLiteral("ANNA"));
    Session::setCurrentAccessType(personnel);
    QString error;
    QVERIFY2(HousekeepingStore::setState({ QStringLiteral("201"), QStringLiteral("202") }, State::Dirty, &error),
        qPrintable(error));
    // Moving the clock before the second call shows changedAt and the log's date and time come
    // from the clock at the moment of the write. Only 202 is rewritten, so 201 keeps its 10:30
    // stamp.
    Clock::setNow(QDateTime(kToday, QTime(14, 5)));
    QVERIFY2(HousekeepingStore::setState({ QStringLiteral("202") }, State::Inspected, &error), qPrintable(error));

    const auto states = HousekeepingStore::roomStates();
    QCOMPARE(states.size(), 2);
    QCOMPARE(states[QStringLiteral("201")].cleaning, State::Dirty);
    QCOMPARE(states[QStringLiteral("201")].changedBy, QStringLiteral("ANNA"));
    QCOMPARE(states[QStringLiteral("201")].changedAt, QDateTime(kToday, QTime(10, 30)));
    QCOMPARE(states[QStringLiteral("202")].cleaning, State::Inspected);
    QCOMPARE(states[QStringLiteral("202")].changedAt, QDateTime(kToday, QTime(14, 5)));
    QCOMPARE(logRows(QStringLiteral("Room 201 Dirty")), 1);
    QCOMPARE(logRows(QStringLiteral("Room 202 Dirty")), 1);
    // The log stores the date as ISO text and the time with seconds, so 14:05 is written as
    // "14:05:00".
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"),
                 QStringLiteral("Activity = ? AND UserName = ? AND LogDate = ? AND LogTime = ?"),
                 { QStringLiteral("Room 202 Inspected"), QStringLiteral("ANNA"), QStringLiteral("2026-12-13"),
                     QStringLiteral("14:05:00") }),
        1);
}

// Room 305 is out of order from the 12th to the 15th, a range that holds today; 306 from the 16th
// to the 17th, wholly ahead. Setting both Clean ends 305's range outright, but leaves 306's future
// nights and reason in place.
void TestHousekeepingStore::setState_endsOutOfOrderOfToday_keepsNightsAhead()
{
    TestDatabase db;
    setOutOfOrder(QStringLiteral("305"), kToday.addDays(-1), kToday.addDays(2), QStringLiteral("broken pipe"));
    setOutOfOrder(QStringLiteral("306"), kToday.addDays(3), kToday.addDays(4), QStringLiteral("painting"));
    QCOMPARE(HousekeepingStore::roomState(QStringLiteral("305")).stateOn(kToday), State::OutOfOrder);
    QCOMPARE(HousekeepingStore::roomState(QStringLiteral("306")).stateOn(kToday), State::Clean);
    // Marking a room out of order writes its own log activity, "Room N Out of Order".
    QCOMPARE(logRows(QStringLiteral("Room 305 Out of Order")), 1);

    QVERIFY(HousekeepingStore::setState({ QStringLiteral("305"), QStringLiteral("306") }, State::Clean));
    const auto states = HousekeepingStore::roomStates();
    QVERIFY(!states[QStringLiteral("305")].outOfOrder.isSet());
    QCOMPARE(states[QStringLiteral("306")].outOfOrder.from, kToday.addDays(3));
    QCOMPARE(states[QStringLiteral("306")].outOfOrder.reason, QStringLiteral("painting"));
}

// A reason of only spaces is refused like an empty one. A last night one day before the first
// counts as reversed, while a range with first equal to last is accepted, as other tests use.
void TestHousekeepingStore::setOutOfOrder_refusesWithoutReasonOrWithNightsReversed_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no reason") << "  " << kToday << kToday << "Enter the reason the room is out of order.";
    QTest::newRow("nights reversed") << "leak" << kToday << kToday.addDays(-1)
                                     << "The last night out of order may not be before the first.";
}

// Either refusal returns false with the exact message, and leaves Housekeeping_Table with no row
// for any room.
void TestHousekeepingStore::setOutOfOrder_refusesWithoutReasonOrWithNightsReversed()
{
    QFETCH(QString, reason);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, refusal);
    TestDatabase db;
    QString error;
    QVERIFY(!HousekeepingStore::setOutOfOrder({ QStringLiteral("201") }, { reason, from, to }, &error));
    QCOMPARE(error, refusal);
    QCOMPARE(TestDatabase::count(QStringLiteral("Housekeeping_Table")), 0);
}

// With the log insert refused, the call fails, no room gets a row, and the error carries the
// database's own refusal text, "log full".
void TestHousekeepingStore::change_logRowRefused_writesNoRoom()
{
    TestDatabase db;
    TestDatabase::refuseWrites(QStringLiteral("INSERT"), QStringLiteral("userlog_Table"), QStringLiteral("log full"));
    QString error;
    QVERIFY(!HousekeepingStore::setState({ QStringLiteral("201"), QStringLiteral("202") }, State::Dirty, &error));
    QVERIFY2(error.contains(QStringLiteral("log full")), qPrintable(error));
    TestDatabase::allowWritesAgain(QStringLiteral("INSERT"), QStringLiteral("userlog_Table"));
    QCOMPARE(TestDatabase::count(QStringLiteral("Housekeeping_Table")), 0);
}

// Room 305 is out of order on the nights of the 18th to the 20th. A request is refused when its
// nights share any night with that range, inclusive at both ends: 13th to 17th misses it by one
// night, 13th to 18th touches its first night, 20th to 24th its last, and 21st to 24th starts
// after it. The refusal names the range's last night and the reason.
void TestHousekeepingStore::outOfOrderRefusal_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("refusal");
    const QString refused = QStringLiteral("Room 305 is out of order until 20/12/2026: broken air conditioner.");
    QTest::newRow("nights before") << QDate(2026, 12, 13) << QDate(2026, 12, 17) << QString();
    QTest::newRow("last night is the first out of order") << QDate(2026, 12, 13) << QDate(2026, 12, 18) << refused;
    QTest::newRow("within") << QDate(2026, 12, 19) << QDate(2026, 12, 19) << refused;
    QTest::newRow("first night is the last out of order") << QDate(2026, 12, 20) << QDate(2026, 12, 24) << refused;
    QTest::newRow("nights after") << QDate(2026, 12, 21) << QDate(2026, 12, 24) << QString();
}

void TestHousekeepingStore::outOfOrderRefusal()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, refusal);
    TestDatabase db;
    setOutOfOrder(
        QStringLiteral("305"), QDate(2026, 12, 18), QDate(2026, 12, 20), QStringLiteral("broken air conditioner"));
    QCOMPARE(HousekeepingStore::outOfOrderRefusal(QStringLiteral("305"), first, last), refusal);
    // Room 306 has no range, so the same nights are never refused for it.
    QCOMPARE(HousekeepingStore::outOfOrderRefusal(QStringLiteral("306"), first, last), QString());
}

// Only a Dirty room, or one out of order on the arrival day, asks before check-in. Clean,
// Inspected and a room that was never written all pass without a question.
void TestHousekeepingStore::notCleanedQuestion_data()
{
    QTest::addColumn<QString>("change"); // a state to set, "ooo" for out of order today, or empty
    QTest::addColumn<bool>("asked");
    QTest::newRow("never changed: clean") << QString() << false;
    QTest::newRow("dirty") << "Dirty" << true;
    QTest::newRow("inspected") << "Inspected" << false;
    QTest::newRow("cleaned") << "Clean" << false;
    QTest::newRow("out of order today") << "ooo" << true;
}

void TestHousekeepingStore::notCleanedQuestion()
{
    QFETCH(QString, change);
    QFETCH(bool, asked);
    TestDatabase db;
    const QString room = QStringLiteral("201");
    if (change == QLatin1String("ooo"))
        setOutOfOrder(room, kToday, kToday, QStringLiteral("leak"));
    // Finds the state whose display name equals the row's text and sets it. An empty change
    // matches no name, so the room keeps no row, and "ooo" matches none either, since the
    // out-of-order name is "Out of Order".
    for (State state : HousekeepingStore::allStates())
        if (HousekeepingStore::stateName(state) == change)
            QVERIFY(HousekeepingStore::setState({ room }, state));
    QCOMPARE(HousekeepingStore::notCleanedQuestion(room, kToday),
        asked ? QStringLiteral("Room 201 has not been cleaned. Check in anyway?") : QString());
}

namespace
{

// Builds a check-out request for the guest's stay at the clock's date and time. The guest must
// have a stay, because findStay's result is dereferenced. The whole balance is settled in cash
// whichever way it runs, so a balance of -50 or 50 gives settled 50; with no plan, both amounts
// are zero Money.
StayStore::CheckOutRequest checkOutOf(const QString& guestId)
{
    StayStore::CheckOutRequest out;
    out.date = Clock::today();
    out.time = Clock::timeNow();
    out.stay = *StayStore::findStay(guestId);
    const auto plan = StayStore::planCheckOut(out.stay, Clock::now());
    out.balanceShown = plan ? plan->balance() : Money();
    out.settled = plan ? std::max(plan->balance(), -plan->balance()) : Money();
    out.payMethod = QStringLiteral("Cash");
    return out;
}

} // namespace

// Checking out the guest in 203 replaces the earlier Inspected state with Dirty. The new state is
// stamped with the default user CHIEF and the clock's 10:30, and one "Room 203 Dirty" log row is
// added.
void TestHousekeepingStore::checkOut_setsTheRoomDirtyInItsTransaction()
{
    TestDatabase db;
    addStay(QStringLiteral("203"), QStringLiteral("2026-12-10"), QStringLiteral("2026-12-13"), QStringLiteral("Pat"));
    QVERIFY(HousekeepingStore::setState({ QStringLiteral("203") }, State::Inspected));
    QString error;
    QVERIFY2(StayStore::checkOut(checkOutOf(QStringLiteral("IC-Pat")), &error), qPrintable(error));
    const HousekeepingStore::RoomState room = HousekeepingStore::roomState(QStringLiteral("203"));
    QCOMPARE(room.cleaning, State::Dirty);
    QCOMPARE(room.changedBy, QStringLiteral("CHIEF"));
    QCOMPARE(room.changedAt, QDateTime(kToday, QTime(10, 30)));
    QCOMPARE(logRows(QStringLiteral("Room 203 Dirty")), 1);
}

// When the Housekeeping_Table insert is refused, the whole check-out is undone: the stay remains
// in CheckIn_Table, and no CheckOut_Table row or Check Out log row is written.
void TestHousekeepingStore::checkOut_housekeepingRefused_checksNothingOut()
{
    TestDatabase db;
    addStay(QStringLiteral("203"), QStringLiteral("2026-12-10"), QStringLiteral("2026-12-13"), QStringLiteral("Pat"));
    TestDatabase::refuseWrites(
        QStringLiteral("INSERT"), QStringLiteral("Housekeeping_Table"), QStringLiteral("no room"));
    QString error;
    QVERIFY(!StayStore::checkOut(checkOutOf(QStringLiteral("IC-Pat")), &error));
    QVERIFY2(error.contains(QStringLiteral("no room")), qPrintable(error));
    TestDatabase::allowWritesAgain(QStringLiteral("INSERT"), QStringLiteral("Housekeeping_Table"));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table")), 0);
    QCOMPARE(logRows(QStringLiteral("Check Out")), 0);
}

// Rooms 201 and 202 hold stays, and 203 only a reservation arriving today. 202 is out of order
// today, so 201 is the only room marked: the count is 1, 202 keeps its out-of-order state, and 203
// gets no row.
void TestHousekeepingStore::markOccupiedRoomsDirty_leavesFreeAndOutOfOrderRoomsAlone()
{
    TestDatabase db;
    addStay(QStringLiteral("201"), QStringLiteral("2026-12-12"), QStringLiteral("2026-12-15"), QStringLiteral("Ali"));
    addStay(QStringLiteral("202"), QStringLiteral("2026-12-12"), QStringLiteral("2026-12-15"), QStringLiteral("Bo"));
    addReservation(
        QStringLiteral("203"), QStringLiteral("2026-12-13"), QStringLiteral("2026-12-14"), QStringLiteral("Cy"));
    setOutOfOrder(QStringLiteral("202"), kToday, kToday, QStringLiteral("leak"));
    // Starts at -1 so the comparison below shows the call wrote the count.
    int marked = -1;
    QString error;
    QVERIFY2(HousekeepingStore::markOccupiedRoomsDirty(&marked, &error), qPrintable(error));
    QCOMPARE(marked, 1);
    const auto states = HousekeepingStore::roomStates();
    QCOMPARE(states[QStringLiteral("201")].cleaning, State::Dirty);
    QCOMPARE(states[QStringLiteral("202")].stateOn(kToday), State::OutOfOrder);
    QVERIFY(!states.contains(QStringLiteral("203")));
}

// Dropping Housekeeping_Table makes the file look like an older database. Attaching through the
// owner's location re-creates the table empty; the desk's file is then reattached and opened for
// the reads and writes below.
void TestHousekeepingStore::olderDatabase_getsTheTableWithEveryRoomClean()
{
    TestDatabase db;
    TestDatabase::asOwner(QStringLiteral("DROP TABLE Housekeeping_Table"));
    Database::detach();
    // The owner's opening adds the table; the desks then write it.
    QCOMPARE(Database::attach(db.ownerLocation()), QString());
    Database::detach();
    QCOMPARE(Database::attach(db.filePath()), QString());
    QVERIFY(Database::OpenDatabase());
    QCOMPARE(TestDatabase::count(QStringLiteral("Housekeeping_Table")), 0);
    QString error;
    // With no rows in the new table, the board shows every room Clean and sets no error.
    for (const HousekeepingBoard::Row& row : HousekeepingBoard::rows(kToday, &error))
        QCOMPARE(row.state, State::Clean);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(HousekeepingStore::setState({ QStringLiteral("101") }, State::Dirty));
    // A room has one row, whatever desk writes it: the index refuses a second.
    QVERIFY(
        !Database::execute(QStringLiteral("INSERT INTO Housekeeping_Table (RoomNo, State) VALUES ('101', 'Clean')")));
}

// Rooms 1001, PH and 110 are added so the order checked below covers a four-digit number, a name
// without digits and a number among the existing first-floor rooms.
void TestHousekeepingStore::board_showsStatePresenceAndGuestByFloor()
{
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES ('Suite', '1001'), "
                                      "('Suite', 'PH'), ('Single Room', '110')"));
    addStay(QStringLiteral("201"), QStringLiteral("2026-12-12"), QStringLiteral("2026-12-15"), QStringLiteral("Ali"));
    // Bo's stay ends today, so 202 shows Departing today. Cy's reservation starts today, so 203
    // shows Arriving today. Di's reservation starts tomorrow, so 204 is Free today.
    addStay(QStringLiteral("202"), QStringLiteral("2026-12-11"), QStringLiteral("2026-12-13"), QStringLiteral("Bo"));
    addReservation(
        QStringLiteral("203"), QStringLiteral("2026-12-13"), QStringLiteral("2026-12-14"), QStringLiteral("Cy"));
    addReservation(
        QStringLiteral("204"), QStringLiteral("2026-12-14"), QStringLiteral("2026-12-16"), QStringLiteral("Di"));
    // 205 is out of order from today through the 20th. It shows both Out of Order and Free,
    // because presence is read from claims and is separate from the cleaning state.
    setOutOfOrder(QStringLiteral("205"), kToday, QDate(2026, 12, 20), QStringLiteral("broken air conditioner"));

    QString error;
    const QVector<HousekeepingBoard::Row> rows = HousekeepingBoard::rows(kToday, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList order;
    QStringList lines;
    for (const HousekeepingBoard::Row& row : rows) {
        order << row.roomNo;
        if (row.floor == QLatin1String("2"))
            lines << QStringLiteral("%1 %2 %3 %4")
                         .arg(row.roomNo, HousekeepingStore::stateName(row.state),
                             HousekeepingBoard::presenceName(row.presence), row.guest);
    }
    QCOMPARE(order.join(QLatin1Char(' ')),
        QStringLiteral("101 102 103 104 105 110 1001 201 202 203 204 205 301 302 303 401 402 PH"));
    QCOMPARE(lines,
        QStringList({ "201 Clean In house Ali", "202 Clean Departing today Bo", "203 Clean Arriving today Cy",
            "204 Clean Free ", "205 Out of Order Free " }));
    // The note gives the range, the reason, the changer and the change time. A room without a row,
    // such as 204, has an empty note.
    QCOMPARE(rows[order.indexOf(QStringLiteral("205"))].note,
        QStringLiteral(
            "Out of order 13/12/2026 to 20/12/2026: broken air conditioner; changed by CHIEF, 13/12/2026 10:30"));
    QVERIFY(rows[order.indexOf(QStringLiteral("204"))].note.isEmpty());
}

// Room 303 is out of order on the 13th and 14th. It drops today's room count from 15 to 14 and
// stays out of the free list; with 201 occupied by Ali, 13 rooms are free.
void TestHousekeepingStore::today_roomOutOfOrder_isNeitherFreeNorCounted()
{
    TestDatabase db;
    addStay(QStringLiteral("201"), QStringLiteral("2026-12-12"), QStringLiteral("2026-12-15"), QStringLiteral("Ali"));
    setOutOfOrder(QStringLiteral("303"), kToday, kToday.addDays(1), QStringLiteral("leak"));
    QString error;
    const DayFigures::Day today = DayFigures::dayAt(kToday, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(today.rooms, 14);
    QCOMPARE(today.occupiedRooms, 1);
    QCOMPARE(today.freeRooms.size(), 13);
    for (const Occupancy::Room& room : today.freeRooms)
        QVERIFY(room.roomNo != QLatin1String("303"));
    QCOMPARE(DayFigures::dayAt(kToday.addDays(2)).rooms, 15); // back in service
}

QTEST_MAIN(TestHousekeepingStore)
#include "test_housekeepingstore.moc"
