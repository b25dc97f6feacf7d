/*
 * Reads room occupancy and reservations for the room screens and counts the hotel's rooms by
 * class. Each function runs one select, copies the rows into plain structs and then asks failed
 * whether the query stopped, dropping what it read if so; hotelSummary also folds in
 * HousekeepingStore's rooms out of order on the day.
 */
#include "rooms/roomstatus.h"

#include "data/database.h"
#include "data/formats.h"
#include "data/schema.h"
#include "data/storedvalues.h"
#include "rooms/housekeepingstore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace RoomStatus
{
namespace
{

QDate dateOf(const QVariant& stored) { return StoredValues::date(stored); }

// True when the query could not run or stopped part-way: its rows are then no answer, and error
// (if given) names what was being read and why it failed.
bool failed(const QSqlQuery& query, const QString& what, QString* error)
{
    if (!query.lastError().isValid())
        return false;
    if (error)
        *error = QStringLiteral("%1: %2").arg(what, query.lastError().text());
    return true;
}

enum class RoomClass { Single, Double, Suite };

// Matching ignores case and runs in this order: "Single Deluxe" is Single, "DOUBLE" is Double, a
// type holding both words is Single, and anything else, such as "Family", counts as Suite.
RoomClass roomClassOf(const QString& roomType)
{
    if (roomType.contains(QLatin1String("single"), Qt::CaseInsensitive))
        return RoomClass::Single;
    if (roomType.contains(QLatin1String("double"), Qt::CaseInsensitive))
        return RoomClass::Double;
    return RoomClass::Suite;
}

} // namespace

QVector<RoomState> roomStates(const QString& roomType, QString* error)
{
    // The first stay (in table order) of each room number, joined to the rooms of the type.
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT r.RoomNo, s.DOChk, s.RoomNo IS NOT NULL FROM Room_Table r "
                       "LEFT JOIN CheckIn_Table s "
                       "ON s.rowid = (SELECT min(c.rowid) FROM CheckIn_Table c WHERE c.RoomNo = r.RoomNo) "
                       "WHERE r.RoomType = ? ORDER BY r.RoomNo, r.RoomID"),
        { roomType });
    QVector<RoomState> rooms;
    while (query.next())
        rooms.append({ query.value(0).toString(), query.value(2).toBool(), dateOf(query.value(1)) });
    // The check follows the loop because a read that fails part-way makes next() return false just
    // as a normal end does; only lastError tells the two apart.
    if (failed(query, QStringLiteral("tables Room_Table and CheckIn_Table"), error))
        return {};
    return rooms;
}

QVector<Booking> bookingsOfType(const QString& roomType, QString* error)
{
    QSqlQuery query
        = Database::select(QStringLiteral("SELECT RoomNo, DOChkIn, DOChkOut, Name, GUID, Phone FROM Reservation_Table "
                                          "WHERE RoomType = ? ORDER BY DOChkIn, rowid"),
            { roomType });
    QVector<Booking> bookings;
    while (query.next())
        bookings.append({ query.value(0).toString(), dateOf(query.value(1)), dateOf(query.value(2)),
            query.value(3).toString(), query.value(4).toString(), query.value(5).toString() });
    if (failed(query, QStringLiteral("table Reservation_Table"), error))
        return {};
    return bookings;
}

std::optional<HotelSummary> hotelSummary(const QDate& day, QString* error)
{
    struct Room {
        RoomClass roomClass;
        QString roomNo;
        bool occupied;
    };
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT r.RoomType, r.RoomNo, "
                       "EXISTS (SELECT 1 FROM CheckIn_Table s WHERE s.RoomNo = r.RoomNo) FROM Room_Table r"));
    QVector<Room> rooms;
    while (query.next())
        rooms.append({ roomClassOf(query.value(0).toString()), query.value(1).toString(), query.value(2).toBool() });
    if (failed(query, QStringLiteral("tables Room_Table and CheckIn_Table"), error))
        return std::nullopt;

    QString failure;
    // Asking from day to day gives the rooms out of order on that one day; the call signals
    // failure by filling failure, not through its result.
    const QHash<QString, HousekeepingStore::OutOfOrder> outOfOrder
        = HousekeepingStore::outOfOrderBetween(day, day, &failure);
    if (!failure.isEmpty()) {
        if (error)
            *error = QStringLiteral("table Housekeeping_Table: ") + failure;
        return std::nullopt;
    }

    // Returns a reference to the field for the class, so one lambda serves all three tallies;
    // Suite falls through to suite.
    const auto counted = [](RoomClassCounts& counts, RoomClass roomClass) -> int& {
        switch (roomClass) {
        case RoomClass::Single:
            return counts.single;
        case RoomClass::Double:
            return counts.doubles;
        case RoomClass::Suite:
            break;
        }
        return counts.suite;
    };
    HotelSummary summary;
    for (const Room& room : std::as_const(rooms)) {
        ++counted(summary.rooms, room.roomClass);
        // An occupied room is never counted available, even when out of order: three singles, one
        // with a stay and one out of order, give rooms 3, occupied 1, available 1.
        if (room.occupied)
            ++counted(summary.occupied, room.roomClass);
        else if (!outOfOrder.contains(room.roomNo))
            ++counted(summary.available, room.roomClass);
    }
    return summary;
}

} // namespace RoomStatus
