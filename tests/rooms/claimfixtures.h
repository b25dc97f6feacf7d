#pragma once

#include "testdatabase.h"

#include <QString>

// Stays in house, reservations and checked-out stays written straight into the tables, for the
// tests of what claims a room. Dates are ISO texts; an empty departure is stored as NULL.
namespace ClaimFixtures
{

inline QVariant dateOrNull(const QString& iso) { return iso.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : iso; }

inline void addStay(const QString& roomNo, const QString& arrival, const QString& departure, const QString& name,
    const QString& stayType = QStringLiteral("Day"), const QString& roomType = QStringLiteral("Double Room"))
{
    TestDatabase::exec(QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, TOChk, Phone, RoomType, RoomNo, "
                                      "Advance, ExtraPerson, StayType, ChkOut, Hours) "
                                      "VALUES (?, 'IC-' || ?, ?, '12:00:00', '012-3456', ?, ?, 120, 0, ?, ?, ?)"),
        { arrival, name, name, roomType, roomNo, stayType, dateOrNull(departure),
            stayType == QLatin1String("Hour") ? 3 : 0 });
}

inline void addReservation(const QString& roomNo, const QString& arrival, const QString& departure, const QString& name,
    const QString& roomType = QStringLiteral("Double Room"))
{
    TestDatabase::exec(
        QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, Phone, RoomType, "
                       "RoomNo, DOReserve) VALUES (?, ?, 'IC-' || ?, ?, '019-8765', ?, ?, '2026-12-01')"),
        { arrival, dateOrNull(departure), name, name, roomType, roomNo });
}

inline void addCheckedOut(const QString& roomNo, const QString& arrival, const QString& departure, const QString& name,
    const QString& roomType = QStringLiteral("Double Room"))
{
    TestDatabase::exec(QStringLiteral("INSERT INTO CheckOut_Table (DOCheckOut, TOCheckOut, GuID, Name, RoomType, "
                                      "RoomNo, Advance, DOChk, TOChk) "
                                      "VALUES (?, '11:00:00', 'IC-' || ?, ?, ?, ?, 120, ?, '14:00:00')"),
        { departure, name, name, roomType, roomNo, arrival });
}

} // namespace ClaimFixtures
