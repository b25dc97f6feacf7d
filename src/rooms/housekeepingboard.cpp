/*
 * Builds the housekeeping board for one day from three reads made one after another: every room
 * number from Room_Table, each room's stored housekeeping state, and who stays in or arrives at
 * each room that day. rows joins the three by room number, fills each row's state, note, presence
 * and guest, then sorts the list by floor and number. Errors from the reads go into one string,
 * where the first error is kept, and rows read before a failure are still returned.
 */
#include "rooms/housekeepingboard.h"

#include "data/database.h"
#include "data/formats.h"
#include "rooms/occupancy.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace HousekeepingBoard
{
namespace
{

// A later failure never overwrites an earlier one, so the message names the first read that
// failed; a null pointer or an empty problem is ignored.
void keepFirstError(QString* error, const QString& problem)
{
    if (error && error->isEmpty() && !problem.isEmpty())
        *error = problem;
}

struct Presences {
    QHash<QString, std::pair<Presence, QString>> byRoom; // presence and guest name

    // A stay in the room outranks an arrival; the first stay read is kept.
    void note(const QString& roomNo, Presence presence, const QString& guest)
    {
        const auto found = byRoom.constFind(roomNo);
        // Example: an arrival noted for 101 and then a stay replaces it with the stay; a stay and
        // then an arrival keeps the stay.
        if (found == byRoom.constEnd() || found->first == Presence::ArrivingToday)
            byRoom.insert(roomNo, { presence, guest });
    }
};

Presences presencesOn(const QDate& today, QString* error)
{
    Presences presences;
    QString problem;
    for (const Occupancy::Occupant& o :
        Occupancy::occupants(today, today, {}, Occupancy::Stays | Occupancy::Reservations, &problem)) {
        if (o.kind == Occupancy::Kind::Stay) {
            // A stay whose departure is today or earlier counts as departing; a stay with no valid
            // departure date counts as in house.
            const bool leaving = o.departure.isValid() && o.departure <= today;
            presences.note(o.roomNo, leaving ? Presence::DepartingToday : Presence::InHouse, o.name);
        } else if (o.arrival == today) {
            presences.note(o.roomNo, Presence::ArrivingToday, o.name);
        }
    }
    keepFirstError(error, problem);
    return presences;
}

QString noteOf(const HousekeepingStore::RoomState& room, const QDate& today)
{
    QStringList parts;
    const HousekeepingStore::OutOfOrder& ooo = room.outOfOrder;
    // Out-of-order nights that ended before today are left out of the note; spans still running or
    // still to come are shown.
    if (ooo.isSet() && ooo.to >= today)
        parts << QStringLiteral("Out of order %1 to %2: %3")
                     .arg(Formats::date(ooo.from), Formats::date(ooo.to), ooo.reason);
    if (!room.changedBy.isEmpty())
        parts << QStringLiteral("changed by %1, %2 %3")
                     .arg(room.changedBy, Formats::date(room.changedAt.date()), Formats::time(room.changedAt.time()));
    return parts.join(QStringLiteral("; "));
}

// Every room number once, with the first of its types by name.
QVector<Row> roomsOfTheHotel(QString* error)
{
    // A room number listed under several types appears once, with the type that sorts first.
    QSqlQuery rooms = Database::select(QStringLiteral("SELECT RoomNo, min(RoomType) FROM Room_Table GROUP BY RoomNo"));
    if (!rooms.isActive())
        keepFirstError(error, rooms.lastError().text());
    QVector<Row> found;
    while (rooms.next()) {
        Row row;
        row.roomNo = rooms.value(0).toString();
        row.roomType = rooms.value(1).toString();
        row.floor = floorOf(row.roomNo);
        found.append(row);
    }
    return found;
}

} // namespace

QString presenceName(Presence presence)
{
    switch (presence) {
    case Presence::InHouse:
        return QStringLiteral("In house");
    case Presence::DepartingToday:
        return QStringLiteral("Departing today");
    case Presence::ArrivingToday:
        return QStringLiteral("Arriving today");
    case Presence::Free:
        return QStringLiteral("Free");
    }
    return {};
}

QString floorOf(const QString& roomNo)
{
    // Example: "1001" gives "1", and "ABC" gives an empty floor, which rows sorts last.
    for (const QChar c : roomNo)
        if (c.isDigit())
            return QString(c);
    return {};
}

QVector<Row> rows(const QDate& today, QString* error)
{
    // Each read is finished before the next starts: a server connection reads one query at a time.
    QVector<Row> found = roomsOfTheHotel(error);
    QString problem;
    const QHash<QString, HousekeepingStore::RoomState> states = HousekeepingStore::roomStates(&problem);
    // The states are read into their own string, so only the first failure reaches *error.
    keepFirstError(error, problem);
    const Presences presences = presencesOn(today, error);
    for (Row& row : found) {
        const auto kept = states.constFind(row.roomNo);
        // A room with no stored state keeps the Row defaults: Clean, with no note.
        if (kept != states.constEnd()) {
            row.state = kept->stateOn(today);
            row.note = noteOf(*kept, today);
        }
        const auto presence = presences.byRoom.constFind(row.roomNo);
        // A room with no stay or arrival today stays Free with no guest.
        if (presence != presences.byRoom.constEnd()) {
            row.presence = presence->first;
            row.guest = presence->second;
        }
    }
    // Rooms without a digit last; within a floor shorter numbers first, so 110 comes before 1001.
    std::sort(found.begin(), found.end(), [](const Row& a, const Row& b) {
        if (a.floor != b.floor)
            return a.floor.isEmpty() != b.floor.isEmpty() ? !a.floor.isEmpty() : a.floor < b.floor;
        if (a.roomNo.size() != b.roomNo.size())
            return a.roomNo.size() < b.roomNo.size();
        return a.roomNo < b.roomNo;
    });
    return found;
}

} // namespace HousekeepingBoard
