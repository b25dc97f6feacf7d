/*
 * Checks the Occupancy reads that place stays, reservations and checked-out stays on room nights.
 * These are the plan grid of rooms by days, where a night claimed twice is a conflict; the
 * one-room occupants read; roomNotice's warning text; and RoomHolds, which answers from the same
 * claims. Claims are added through the fixtures and turned into a string with one sign per night,
 * so each case compares a short text. Moved stays are checked against folio night charges, which
 * place each night in the room it was spent in. On SQLite, the reads' query plans must search
 * indexes, and reattaching an older file restores a dropped index.
 */
#include "claimfixtures.h"
#include "data/database.h"
#include "rooms/occupancy.h"
#include "rooms/roomholds.h"
#include "testdatabase.h"

#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using namespace ClaimFixtures;

namespace
{

// Plans and reads below start here, so the first sign of each expected week string is the 13th.
const QDate kToday(2026, 12, 13); // the test clock's day

// "S|arrival|departure|name" a day stay in house, "H|..." an hour stay, "R|..." a reservation,
// all on room 201.
void addClaims(const QStringList& claims)
{
    // Every claim goes on room 201. "R" passes its fields to addReservation; any other letter
    // becomes a stay, booked by the hour for "H" and by the day otherwise. An empty departure
    // field is passed on as empty text.
    for (const QString& claim : claims) {
        const QStringList part = claim.split(QLatin1Char('|'));
        if (part[0] == QLatin1String("R"))
            addReservation("201", part[1], part[2], part[3]);
        else
            addStay("201", part[1], part[2], part[3], part[0] == QLatin1String("H") ? "Hour" : "Day");
    }
}

// A room over the plan's days, one sign a night: . free, S a stay, R a reservation, X both or two.
QString nightsOf(const Occupancy::Plan& plan, const QString& roomNo)
{
    // Finds the row index of the room number in plan.rooms. The caller must ask for a room the
    // plan lists.
    int room = -1;
    for (int r = 0; r < plan.rooms.size(); ++r)
        if (plan.rooms[r].roomNo == roomNo)
            room = r;
    QString signs;
    // For each day, no claims gives '.', and a conflict gives 'X'. Otherwise the first claim's
    // occupant kind picks R for a reservation and S for anything else, checked-out stays included.
    for (int day = 0; day < plan.days; ++day) {
        const QVector<int>& claims = plan.nights[room][day];
        if (claims.isEmpty())
            signs += QLatin1Char('.');
        else if (plan.isConflict(room, day))
            signs += QLatin1Char('X');
        else
            signs
                += plan.occupants[claims[0]].kind == Occupancy::Kind::Reservation ? QLatin1Char('R') : QLatin1Char('S');
    }
    return signs;
}

// The same signs from what the one-room read finds (stays only, a night claimed twice an X).
QString nightsOf(const QVector<Occupancy::Occupant>& claims, const QDate& first, int days)
{
    // Counts the occupants whose claims() covers each night, whatever their kind, so two claims on
    // one night show as X, just as the plan marks a conflict.
    QString signs;
    for (int day = 0; day < days; ++day) {
        const auto count = std::count_if(
            claims.begin(), claims.end(), [&](const Occupancy::Occupant& o) { return o.claims(first.addDays(day)); });
        signs += count == 0 ? QLatin1Char('.') : count == 1 ? QLatin1Char('S') : QLatin1Char('X');
    }
    return signs;
}

// All three sources together, so the plans and reads below include checked-out stays, which
// occupants leaves out unless asked.
constexpr Occupancy::Sources kAllSources = Occupancy::Stays | Occupancy::Reservations | Occupancy::CheckedOutStays;

// "S|room|arrival|departure" a stay in house of Amir Hassan, "O|..." the same checked out, with its
// folio charging the nights as chargeNights() reads them.
void addStayWithNights(const QString& stay, const QStringList& charges)
{
    // Room 102 is given the Single Room type and any other room Double Room, which are the types
    // the moved-stay assertions later expect.
    const QStringList part = stay.split(QLatin1Char('|'));
    const bool inHouse = part[0] == QLatin1String("S");
    const QString roomType = part[1] == QLatin1String("102") ? "Single Room" : "Double Room";
    if (inHouse)
        addStay(part[1], part[2], part[3], "Amir Hassan", "Day", roomType);
    else
        addCheckedOut(part[1], part[2], part[3], "Amir Hassan", roomType);
    // The folio is opened on the arrival date, at 12:00 for a stay in house and 14:00 for a
    // checked-out one. With no charges no folio is added, so every night falls back to the stay's
    // own room.
    if (!charges.isEmpty())
        chargeNights(addFolio("Amir Hassan", part[2], inHouse ? "12:00:00" : "14:00:00"), charges);
}

} // namespace

// Each data-driven case pairs a _data slot with the slot of the same name, and every case opens
// its own TestDatabase.
class TestOccupancy : public QObject
{
    Q_OBJECT
private slots:
    // Each week has seven signs from the 13th. A stay's last night is the day before departure, so
    // a departure on the 15th claims the 13th and 14th, and claims meeting on a change-over day do
    // not conflict. An hour stay claims only its arrival day. A stay with no departure, or one
    // that is overdue, still claims today. A departure on or before the arrival gives the arrival
    // night alone.
    void nights_data()
    {
        QTest::addColumn<QStringList>("claims");
        QTest::addColumn<QString>("week"); // from 13/12/2026
        QTest::newRow("adjacent stay and reservation: no conflict")
            << QStringList { "S|2026-12-13|2026-12-15|Amir Hassan", "R|2026-12-15|2026-12-17|Lee Ho" } << "SSRR...";
        QTest::newRow("adjacent reservations: no conflict")
            << QStringList { "R|2026-12-14|2026-12-16|Amir Hassan", "R|2026-12-16|2026-12-18|Lee Ho" } << ".RRRR..";
        QTest::newRow("overlap of one night")
            << QStringList { "R|2026-12-14|2026-12-16|Amir Hassan", "R|2026-12-15|2026-12-17|Lee Ho" } << ".RXR...";
        QTest::newRow("reservation on an occupied room")
            << QStringList { "S|2026-12-13|2026-12-16|Amir Hassan", "R|2026-12-14|2026-12-15|Lee Ho" } << "SXS....";
        QTest::newRow("two stays in one room")
            << QStringList { "S|2026-12-12|2026-12-14|Amir Hassan", "S|2026-12-13|2026-12-15|Lee Ho" } << "XS.....";
        QTest::newRow("hour stay: its one day") << QStringList { "H|2026-12-13|2026-12-16|Amir Hassan" } << "S......";
        QTest::newRow("hour stay and an arrival the same day")
            << QStringList { "H|2026-12-13|2026-12-13|Amir Hassan", "R|2026-12-13|2026-12-14|Lee Ho" } << "X......";
        QTest::newRow("stay without check-out date: up to today")
            << QStringList { "S|2026-12-10||Amir Hassan" } << "S......";
        QTest::newRow("overdue stay: still in house today")
            << QStringList { "S|2026-12-09|2026-12-11|Amir Hassan" } << "S......";
        QTest::newRow("check-out date on the check-in day: one night")
            << QStringList { "S|2026-12-13|2026-12-13|Amir Hassan" } << "S......";
        QTest::newRow("reservation leaving before it arrives: its arrival night")
            << QStringList { "R|2026-12-15|2026-12-14|Amir Hassan" } << "..R....";
        QTest::newRow("reservation without departure: its arrival night")
            << QStringList { "R|2026-12-18||Amir Hassan" } << ".....R.";
        QTest::newRow("reservation before the week and after it")
            << QStringList { "R|2026-12-01|2026-12-05|Amir Hassan", "R|2026-12-20|2026-12-22|Lee Ho" } << ".......";
        QTest::newRow("reservation running into the week")
            << QStringList { "R|2026-12-10|2026-12-15|Amir Hassan" } << "RR.....";
    }
    // Plans seven days from today and compares room 201's signs, since addClaims puts every claim
    // there.
    void nights()
    {
        QFETCH(QStringList, claims);
        QFETCH(QString, week);
        TestDatabase db;
        addClaims(claims);
        QString error;
        const Occupancy::Plan plan = Occupancy::plan(kToday, 7, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(nightsOf(plan, "201"), week);
    }

    // Types are ordered as text, and so are room numbers within a type, so 1000 comes before 201.
    // Claims on a number deleted from Room_Table (202) or never in it (999) go to a last group,
    // "Removed rooms", and keep their nights there.
    void plan_groupsRoomsByTypeInTextOrder_andRemovedRoomsLast()
    {
        TestDatabase db;
        addStay("202", "2026-12-12", "2026-12-15", "Amir Hassan");
        addReservation("999", "2026-12-14", "2026-12-16", "Lee Ho", "Suite");
        TestDatabase::exec("DELETE FROM Room_Table WHERE RoomNo = '202'");
        TestDatabase::exec("INSERT INTO Room_Table (RoomType, RoomNo) VALUES ('Double Room', '1000')");

        const Occupancy::Plan plan = Occupancy::plan(kToday, 3);
        QStringList rows;
        for (const Occupancy::Room& room : plan.rooms)
            rows << room.group + QLatin1Char('/') + room.roomNo;
        QCOMPARE(rows,
            (QStringList { "3 Bed Room/301", "3 Bed Room/302", "3 Bed Room/303", "4 Bed Room/401", "4 Bed Room/402",
                "Double Room/1000", "Double Room/201", "Double Room/203", "Double Room/204", "Double Room/205",
                "Single Room/101", "Single Room/102", "Single Room/103", "Single Room/104", "Single Room/105",
                "Removed rooms/202", "Removed rooms/999" }));
        // 202 and 999 are the last two rows in that order, so 202 is second from the end.
        const int removed202 = int(plan.rooms.size()) - 2;
        QVERIFY(plan.rooms[removed202].removed);
        QCOMPARE(plan.nights[removed202][0].size(), 1);
        QCOMPARE(plan.occupants[plan.nights[removed202][0][0]].name, QStringLiteral("Amir Hassan"));
        QCOMPARE(plan.nights.last()[1].size(), 1); // 999 reserved from the 14th
        QVERIFY(plan.nights.last()[0].isEmpty());
    }

    // Room 402 is a 4 Bed Room in Room_Table, but the stay records Double Room. The claim still
    // lands on the 402 row by number alone, and no Removed rooms row is added.
    void plan_roomNumberUnderAnotherType_showsTheClaimOnThatNumber()
    {
        TestDatabase db;
        addStay("402", "2026-12-13", "2026-12-14", "Amir Hassan", "Day", "Double Room");
        const Occupancy::Plan plan = Occupancy::plan(kToday, 1);
        for (int r = 0; r < plan.rooms.size(); ++r)
            QCOMPARE(plan.nights[r][0].size(), plan.rooms[r].roomNo == QLatin1String("402") ? 1 : 0);
        QVERIFY(!plan.rooms.last().removed);
    }

    // Without CheckedOutStays, the default sources return nothing for past stays. With it, Amir's
    // stay from the 1st to the 4th has the 3rd as its last night, and Lee's check-in and check-out
    // on the 4th claims that one night, with kind CheckedOut.
    void occupants_checkedOutStays_onlyWhenAskedFor()
    {
        TestDatabase db;
        addCheckedOut("201", "2026-12-01", "2026-12-04", "Amir Hassan");
        addCheckedOut("201", "2026-12-04", "2026-12-04", "Lee Ho"); // the same day
        const auto past = Occupancy::occupants(QDate(2026, 12, 3), QDate(2026, 12, 4));
        QVERIFY(past.isEmpty());
        const auto all = Occupancy::occupants(
            QDate(2026, 12, 3), QDate(2026, 12, 4), {}, Occupancy::Stays | Occupancy::CheckedOutStays);
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].firstNight, QDate(2026, 12, 1));
        QCOMPARE(all[0].lastNight, QDate(2026, 12, 3));
        QCOMPARE(all[1].lastNight, QDate(2026, 12, 4));
        QCOMPARE(all[1].kind, Occupancy::Kind::CheckedOut);
    }

    // Each expected string covers four nights from first. In the rows, a night line written with
    // ">203" is counted in 203, a line without ">" in its own room, and a line marked "~" (a night
    // given free) still in its room. Nights with no line fall in the stay's room.
    void movedStay_eachNightInTheRoomTheFolioChargesItIn_data()
    {
        QTest::addColumn<QString>("stay");
        QTest::addColumn<QStringList>("charges");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("in102"); // four nights from the first
        QTest::addColumn<QString>("in203");
        QTest::newRow("in house, moved from 102 on its second night")
            << "S|203|2026-12-12|2026-12-14" << QStringList { "2026-12-12@102", "2026-12-13@102>203" } << "2026-12-11"
            << ".S.."
            << "..S.";
        QTest::newRow("checked out after a move")
            << "O|203|2026-12-09|2026-12-12"
            << QStringList { "2026-12-09@102", "2026-12-10@102>203", "2026-12-11@102>203" } << "2026-12-08"
            << ".S.."
            << "..SS";
        QTest::newRow("without night lines: every night in the stay's room")
            << "S|203|2026-12-12|2026-12-14" << QStringList {} << "2026-12-11"
            << "...."
            << ".SS.";
        QTest::newRow("nights not charged yet: in the stay's room")
            << "S|203|2026-12-12|2026-12-16" << QStringList { "2026-12-12@102" } << "2026-12-11"
            << ".S.."
            << "..SS";
        QTest::newRow("a night given free keeps the room it was spent in")
            << "S|203|2026-12-12|2026-12-14" << QStringList { "2026-12-12@102~", "2026-12-13@102>203" } << "2026-12-11"
            << ".S.."
            << "..S.";
        QTest::newRow("moved out and back")
            << "S|102|2026-12-11|2026-12-15"
            << QStringList { "2026-12-11@102", "2026-12-12@102>203", "2026-12-13@102", "2026-12-14@102" }
            << "2026-12-11"
            << "S.SS"
            << ".S..";
        QTest::newRow("the nights asked for all after the move")
            << "S|203|2026-12-10|2026-12-16"
            << QStringList { "2026-12-10@102", "2026-12-11@102", "2026-12-12@102>203", "2026-12-13@102>203",
                   "2026-12-14@102>203", "2026-12-15@102>203" }
            << "2026-12-12"
            << "...."
            << "SSSS";
    }
    // Checks that the plan and the one-room occupants read agree, night for night, for both rooms
    // over the same four nights (from to from+3 inclusive). roomNotice is set only for an in-house
    // stay with a night in that room. A stay that returns to a room still counts once, and each
    // occupant reports the asked room but the stay's own arrival and departure.
    void movedStay_eachNightInTheRoomTheFolioChargesItIn()
    {
        QFETCH(QString, stay);
        QFETCH(QStringList, charges);
        QFETCH(QString, first);
        QFETCH(QString, in102);
        QFETCH(QString, in203);
        TestDatabase db;
        addStayWithNights(stay, charges);
        const QDate from = QDate::fromString(first, Qt::ISODate);
        QString error;
        const Occupancy::Plan plan = Occupancy::plan(from, 4, &error, kAllSources);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(nightsOf(plan, "102"), in102);
        QCOMPARE(nightsOf(plan, "203"), in203);

        const std::pair<QString, QString> rooms[] = { { "102", in102 }, { "203", in203 } };
        for (const auto& [roomNo, nights] : rooms) {
            const QVector<Occupancy::Occupant> claims
                = Occupancy::occupants(from, from.addDays(3), roomNo, kAllSources, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(nightsOf(claims, from, 4), nights);
            const QString notice = Occupancy::roomNotice(roomNo, from, from.addDays(3));
            QCOMPARE(notice.isEmpty(), stay.startsWith('O') || !nights.contains('S')); // in house only
            QVERIFY2(!notice.contains("more"), qPrintable(notice)); // one stay, however often it came back
            for (const Occupancy::Occupant& o : claims) {
                QCOMPARE(o.roomNo, roomNo);
                QCOMPARE(o.roomType, roomNo == "102" ? QStringLiteral("Single Room") : QStringLiteral("Double Room"));
                QCOMPARE(o.arrival, QDate::fromString(stay.section('|', 2, 2), Qt::ISODate)); // the stay's own
                QCOMPARE(o.departure, QDate::fromString(stay.section('|', 3, 3), Qt::ISODate));
            }
        }
    }

    // The stay arrives on the 11th, leaves on the 15th and moved from 102 to 203 on the 13th, so
    // 102 holds the 11th and 12th and 203 the 13th and 14th. A range touching those nights gets
    // the notice, which names the stay's full dates rather than the nights spent in the room.
    void movedStay_roomHeldOnlyOnTheNightsSpentInIt_data()
    {
        QTest::addColumn<QString>("roomNo");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("notice");
        const QString occupied = "Room %1 is occupied by Amir Hassan from 11/12/2026 to 15/12/2026";
        QTest::newRow("the old room before the move") << "102"
                                                      << "2026-12-10"
                                                      << "2026-12-12" << occupied.arg("102");
        QTest::newRow("the old room from the move on") << "102"
                                                       << "2026-12-13"
                                                       << "2026-12-20" << QString();
        QTest::newRow("the new room before the move") << "203"
                                                      << "2026-12-11"
                                                      << "2026-12-12" << QString();
        QTest::newRow("the new room from the move on") << "203"
                                                       << "2026-12-13"
                                                       << "2026-12-13" << occupied.arg("203");
    }
    // RoomHolds::holder finds a holder exactly when roomNotice gives a notice. removalRefusal for
    // today is empty only for 102, which holds no night from the 13th on, while 203 is refused.
    void movedStay_roomHeldOnlyOnTheNightsSpentInIt()
    {
        QFETCH(QString, roomNo);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, notice);
        TestDatabase db;
        // Moved from 102 to 203 this morning.
        addStayWithNights("S|203|2026-12-11|2026-12-15",
            { "2026-12-11@102", "2026-12-12@102", "2026-12-13@102>203", "2026-12-14@102>203" });
        const Occupancy::Nights nights { QDate::fromString(first, Qt::ISODate), QDate::fromString(last, Qt::ISODate) };
        QCOMPARE(Occupancy::roomNotice(roomNo, nights.first, nights.last), notice);
        QString error;
        const std::optional<Occupancy::Occupant> holder = RoomHolds::holder(roomNo, nights, {}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(holder.has_value(), !notice.isEmpty());
        QCOMPARE(RoomHolds::removalRefusal(roomNo, kToday).isEmpty(), roomNo == "102");
    }

    // A range ending on the 13th misses a reservation arriving on the 14th. When a stay and a
    // reservation both claim the nights, the stay is named and the other is counted as "(and 1
    // more)". "ignoring" leaves out the stay with that id, here the id the fixtures give Amir's
    // stay.
    void roomNotice_data()
    {
        QTest::addColumn<QStringList>("claims");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("ignoring");
        QTest::addColumn<QString>("notice");
        QTest::newRow("free") << QStringList {} << "2026-12-13"
                              << "2026-12-15" << QString() << QString();
        QTest::newRow("reserved") << QStringList { "R|2026-12-14|2026-12-16|Amir Hassan" } << "2026-12-13"
                                  << "2026-12-14" << QString()
                                  << "Room 201 is reserved for Amir Hassan from 14/12/2026 to 16/12/2026";
        QTest::newRow("leaving the day the reservation arrives")
            << QStringList { "R|2026-12-14|2026-12-16|Amir Hassan" } << "2026-12-13"
            << "2026-12-13" << QString() << QString();
        QTest::newRow("occupied, and a reservation too")
            << QStringList { "R|2026-12-14|2026-12-16|Lee Ho", "S|2026-12-12|2026-12-15|Amir Hassan" } << "2026-12-13"
            << "2026-12-14" << QString()
            << "Room 201 is occupied by Amir Hassan from 12/12/2026 to 15/12/2026 (and 1 more)";
        QTest::newRow("occupied without check-out date")
            << QStringList { "S|2026-12-12||Amir Hassan" } << "2026-12-13"
            << "2026-12-13" << QString()
            << "Room 201 is occupied by Amir Hassan from 12/12/2026, with no check-out date";
        QTest::newRow("the guest's own stay left out")
            << QStringList { "S|2026-12-12|2026-12-15|Amir Hassan" } << "2026-12-13"
            << "2026-12-16"
            << "IC-Amir Hassan" << QString();
    }
    // Every claim is on 201, so room 202's notice is always empty for the same nights.
    void roomNotice()
    {
        QFETCH(QStringList, claims);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, ignoring);
        QFETCH(QString, notice);
        TestDatabase db;
        addClaims(claims);
        QCOMPARE(Occupancy::roomNotice(
                     "201", QDate::fromString(first, Qt::ISODate), QDate::fromString(last, Qt::ISODate), ignoring),
            notice);
        QCOMPARE(
            Occupancy::roomNotice("202", QDate::fromString(first, Qt::ISODate), QDate::fromString(last, Qt::ISODate)),
            QString());
    }

    // Each of the nine plans over a 30-day range must be a SEARCH through an index or the primary
    // key, never a full scan. plans[6] must use idx_folionight_night.
    void reads_searchIndexRanges_neverScanATable()
    {
        if (TestDatabase::onServer())
            QSKIP("the query plans read here are SQLite's");
        TestDatabase db;
        const QStringList plans = Occupancy::queryPlans(kToday, kToday.addDays(30));
        // Three sources for all rooms and for one, and the rooms of the nights: a range of their
        // index, then each night's line and its folio by their keys.
        QCOMPARE(plans.size(), 9);
        for (const QString& line : plans)
            QVERIFY2(line.startsWith(QLatin1String("SEARCH"))
                    && (line.contains(QLatin1String("INDEX")) || line.contains(QLatin1String("PRIMARY KEY"))),
                qPrintable(line));
        QVERIFY2(plans[6].contains(QLatin1String("idx_folionight_night")), qPrintable(plans[6]));
    }

    // After idx_reservation_nights is dropped, reattaching the file re-creates it, so
    // sqlite_master lists it once.
    void attach_givesAnOlderFileTheIndexesOfTheNightRanges()
    {
        if (TestDatabase::onServer())
            QSKIP("an older file is SQLite's own case");
        TestDatabase db;
        TestDatabase::exec("DROP INDEX idx_reservation_nights");
        Database::detach();
        QVERIFY(Database::attach(db.filePath()).isEmpty());
        QCOMPARE(TestDatabase::count("sqlite_master", "type = 'index' AND name = 'idx_reservation_nights'"), 1);
    }
};

QTEST_MAIN(TestOccupancy)
#include "test_occupancy.moc"
