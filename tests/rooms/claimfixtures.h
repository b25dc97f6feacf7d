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

// The folio of a stay (as addStay and addCheckedOut key it: "IC-" and the name, the arrival and the
// time of check-in) and its room charges, written as the folio writes them: a night's charge line
// with its night and room, a reversal naming the line, with the same night and room.
inline qint64 addFolio(const QString& name, const QString& arrival, const QString& checkedInAt)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO Folio_Table (GuID, DOChk, TOChk, Name, RoomType, RoomNo) "
                                      "VALUES ('IC-' || ?, ?, ?, ?, 'Double Room', '201')"),
        { name, arrival, checkedInAt, name });
    return TestDatabase::scalar(QStringLiteral("SELECT max(FolioNo) FROM Folio_Table")).toLongLong();
}

inline qint64 addNightLine(qint64 folioNo, const QString& night, const QString& roomNo, qint64 reverses = 0)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO FolioLine_Table (FolioNo, Kind, PostedOn, PostedAt, UserName, "
                                      "Description, Qty, UnitSen, AmountSen, Reverses, TaxOf, Nights) "
                                      "VALUES (?, 'Room Charge', '2026-12-01', '12:00:00', 'CHIEF', 'Night', 1, "
                                      "?, ?, ?, 0, 1)"),
        { folioNo, reverses ? -12000 : 12000, reverses ? -12000 : 12000, reverses });
    const qint64 lineNo = TestDatabase::scalar(QStringLiteral("SELECT max(LineNo) FROM FolioLine_Table")).toLongLong();
    TestDatabase::exec(QStringLiteral("INSERT INTO FolioNight_Table (LineNo, NightOf, RoomNo) VALUES (?, ?, ?)"),
        { lineNo, night, roomNo });
    return lineNo;
}

// Charges of nights, each "2026-12-12@102": charged in room 102; "2026-12-12@102>203": charged in 102,
// then reversed and charged in 203 (a move); "2026-12-12@102~": charged in 102 and reversed.
inline void chargeNights(qint64 folioNo, const QStringList& charges)
{
    for (const QString& charge : charges) {
        const QString night = charge.section(QLatin1Char('@'), 0, 0);
        QString rooms = charge.section(QLatin1Char('@'), 1);
        const bool reversed = rooms.endsWith(QLatin1Char('~'));
        rooms.remove(QLatin1Char('~'));
        const QString first = rooms.section(QLatin1Char('>'), 0, 0);
        const QString movedTo = rooms.section(QLatin1Char('>'), 1);
        const qint64 line = addNightLine(folioNo, night, first);
        if (reversed || !movedTo.isEmpty())
            addNightLine(folioNo, night, first, line);
        if (!movedTo.isEmpty())
            addNightLine(folioNo, night, movedTo);
    }
}

} // namespace ClaimFixtures
