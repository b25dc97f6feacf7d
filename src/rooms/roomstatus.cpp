#include "rooms/roomstatus.h"

#include "data/database.h"
#include "data/formats.h"
#include "data/schema.h"
#include "data/storedvalues.h"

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

std::optional<int> countOf(const QString& expression, const QString& table, QString* error)
{
    QSqlQuery query = Database::select(QStringLiteral("SELECT %1 FROM %2").arg(expression, Schema::quoted(table)));
    if (query.next())
        return query.value(0).toInt();
    failed(query, QStringLiteral("table ") + table, error);
    return std::nullopt;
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

std::optional<HotelSummary> hotelSummary(QString* error)
{
    HotelSummary summary;
    struct Count {
        int* field;
        const char* expression;
        const char* table;
    };
    const Count counts[] = {
        { &summary.totalSingleRooms, "count(roomno)", "SingleRoom_Table" },
        { &summary.singleRooms, "count(*)", "SingleRoom_Table" },
        { &summary.doubleRooms, "count(*)", "DoubleRoom_Table" },
        { &summary.threeBedRooms, "count(*)", "3BedRoom_Table" },
        { &summary.fourBedRooms, "count(*)", "4BedRoom_Table" },
    };
    for (const Count& c : counts) {
        const std::optional<int> value
            = countOf(QString::fromLatin1(c.expression), QString::fromLatin1(c.table), error);
        if (!value)
            return std::nullopt;
        *c.field = *value;
    }
    return summary;
}

} // namespace RoomStatus
