#include "rooms/roomstatus.h"

#include "data/database.h"
#include "data/formats.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace RoomStatus
{
namespace
{

QDate dateOf(const QVariant& stored) { return stored.isNull() ? QDate() : Formats::parseDate(stored.toString()); }

int countOf(const QString& sql)
{
    QSqlQuery query = Database::select(sql);
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace

QVector<RoomState> roomStates(const QString& roomType)
{
    // The first stay (in table order) of each room number, joined to the rooms of the type.
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT r.RoomNo, s.DOChk, s.RoomNo IS NOT NULL FROM Room_Table r "
                       "LEFT JOIN (SELECT RoomNo, DOChk, min(rowid) FROM CheckIn_Table GROUP BY RoomNo) s "
                       "ON s.RoomNo = r.RoomNo "
                       "WHERE r.RoomType = ? ORDER BY r.RoomNo, r.RoomID"),
        { roomType });
    QVector<RoomState> rooms;
    while (query.next())
        rooms.append({ query.value(0).toString(), query.value(2).toBool(), dateOf(query.value(1)) });
    return rooms;
}

QVector<Booking> bookingsOfType(const QString& roomType)
{
    QSqlQuery query
        = Database::select(QStringLiteral("SELECT RoomNo, DOChkIn, DOChkOut, Name, GUID, Phone FROM Reservation_Table "
                                          "WHERE RoomType = ? ORDER BY DOChkIn, rowid"),
            { roomType });
    QVector<Booking> bookings;
    while (query.next())
        bookings.append({ query.value(0).toString(), dateOf(query.value(1)), dateOf(query.value(2)),
            query.value(3).toString(), query.value(4).toString(), query.value(5).toString() });
    return bookings;
}

bool purgeArrivedReservations(const QDate& today, int* purged, QString* error)
{
    QSqlQuery query(Database::conn());
    const bool ok = query.prepare(QStringLiteral("DELETE FROM Reservation_Table WHERE DOChkIn <= ?"));
    query.addBindValue(Formats::isoDate(today));
    if (!ok || !query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    if (purged)
        *purged = query.numRowsAffected();
    if (const RecordSetPtr reservations = Database::rsReservation())
        reservations->requery();
    return true;
}

HotelSummary hotelSummary()
{
    HotelSummary summary;
    summary.totalSingleRooms = countOf(QStringLiteral("SELECT count(roomno) FROM SingleRoom_Table"));
    summary.singleRooms = countOf(QStringLiteral("SELECT count(*) FROM SingleRoom_Table"));
    summary.doubleRooms = countOf(QStringLiteral("SELECT count(*) FROM DoubleRoom_Table"));
    summary.threeBedRooms = countOf(QStringLiteral("SELECT count(*) FROM \"3BedRoom_Table\""));
    summary.fourBedRooms = countOf(QStringLiteral("SELECT count(*) FROM \"4BedRoom_Table\""));
    return summary;
}

} // namespace RoomStatus
