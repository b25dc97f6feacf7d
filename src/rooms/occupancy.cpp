#include "rooms/occupancy.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/storedvalues.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace Occupancy
{
namespace
{

// Each read is a range of an index on the arrival (or departure) date; for one room the index
// leads with the room number. Rows that cannot claim the nights asked for are left out after
// reading (stays in house are few: only the running ones).
QString staysSql(bool oneRoom)
{
    return QStringLiteral("SELECT DOChk, ChkOut, GuID, Name, Phone, RoomType, RoomNo, StayType FROM CheckIn_Table "
                          "WHERE %1 DOChk <= ?")
        .arg(oneRoom ? QStringLiteral("RoomNo = ? AND") : QString());
}

QString reservationsSql(bool oneRoom)
{
    return QStringLiteral("SELECT DOChkIn, DOChkOut, GUID, Name, Phone, RoomType, RoomNo, rowid FROM Reservation_Table "
                          "WHERE %1 DOChkIn <= ? AND (DOChkOut > ? OR DOChkIn >= ?)")
        .arg(oneRoom ? QStringLiteral("RoomNo = ? AND") : QString());
}

QString checkedOutSql(bool oneRoom)
{
    return QStringLiteral("SELECT DOChk, DOCheckOut, GuID, Name, Phone, RoomType, RoomNo FROM CheckOut_Table "
                          "WHERE %1 DOCheckOut >= ? AND DOChk <= ?")
        .arg(oneRoom ? QStringLiteral("RoomNo = ? AND") : QString());
}

QDate dateOf(const QVariant& stored) { return StoredValues::date(stored); }

QVariantList withRoom(const QString& roomNo, QVariantList values)
{
    if (!roomNo.isEmpty())
        values.prepend(roomNo);
    return values;
}

// Reads the rows of one source; the first seven columns are laid out alike in every query.
bool read(Kind kind, const QString& sql, const QVariantList& values, const QDate& first, const QDate& last,
    QVector<Occupant>* found, QString* error)
{
    QSqlQuery query = Database::select(sql, values);
    if (!query.isActive()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    const QDate today = Clock::today();
    while (query.next()) {
        Occupant o;
        o.kind = kind;
        o.arrival = dateOf(query.value(0));
        o.departure = dateOf(query.value(1));
        if (!o.arrival.isValid())
            continue; // a row with no readable arrival has no place on any night
        o.guestId = query.value(2).toString();
        o.name = query.value(3).toString();
        o.phone = query.value(4).toString();
        o.roomType = query.value(5).toString();
        o.roomNo = query.value(6).toString();
        o.byHour = kind == Kind::Stay && query.value(7).toString() == QLatin1String("Hour");
        if (kind == Kind::Reservation)
            o.reservationRow = query.value(7).toLongLong();
        const Nights nights = kind == Kind::Stay ? stayNights(o.arrival, o.departure, o.byHour, today)
                                                 : bookedNights(o.arrival, o.departure);
        o.firstNight = nights.first;
        o.lastNight = nights.last;
        if (o.claimsAnyOf(first, last))
            found->append(o);
    }
    return true;
}

QString kindWords(Kind kind)
{
    switch (kind) {
    case Kind::Stay:
        return QStringLiteral("in house");
    case Kind::Reservation:
        return QStringLiteral("reserved");
    case Kind::CheckedOut:
        return QStringLiteral("checked out");
    }
    return {};
}

QString datesWords(const Occupant& o)
{
    if (o.noCheckOutDate())
        return QStringLiteral("from %1, with no check-out date").arg(Formats::shortDate(o.arrival));
    return QStringLiteral("from %1 to %2").arg(Formats::shortDate(o.arrival), Formats::shortDate(o.departure));
}

QVector<Room> roomsOfTheHotel(QString* error)
{
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT DISTINCT RoomType, RoomNo FROM Room_Table ORDER BY RoomType, RoomNo"));
    if (!query.isActive() && error)
        *error = query.lastError().text();
    QVector<Room> rooms;
    while (query.next())
        rooms.append({ query.value(0).toString(), query.value(1).toString(), false });
    return rooms;
}

} // namespace

Nights stayNights(const QDate& arrival, const QDate& departure, bool byHour, const QDate& today)
{
    Nights nights { arrival, arrival };
    if (!byHour && departure.isValid() && departure > arrival)
        nights.last = departure.addDays(-1);
    if (nights.last < today)
        nights.last = today;
    return nights;
}

Nights bookedNights(const QDate& arrival, const QDate& departure)
{
    Nights nights { arrival, arrival };
    if (departure.isValid() && departure > arrival)
        nights.last = departure.addDays(-1);
    return nights;
}

QVector<Occupant> occupants(
    const QDate& first, const QDate& last, const QString& roomNo, Sources sources, QString* error)
{
    QVector<Occupant> found;
    const bool oneRoom = !roomNo.isEmpty();
    const QString firstIso = Formats::isoDate(first);
    const QString lastIso = Formats::isoDate(last);
    bool ok = true;
    if (sources & Stays)
        ok = read(Kind::Stay, staysSql(oneRoom), withRoom(roomNo, { lastIso }), first, last, &found, error) && ok;
    if (sources & CheckedOutStays)
        ok = read(Kind::CheckedOut, checkedOutSql(oneRoom), withRoom(roomNo, { firstIso, lastIso }), first, last,
                 &found, error)
            && ok;
    if (sources & Reservations)
        ok = read(Kind::Reservation, reservationsSql(oneRoom), withRoom(roomNo, { lastIso, firstIso, firstIso }), first,
                 last, &found, error)
            && ok;
    std::stable_sort(found.begin(), found.end(), [](const Occupant& a, const Occupant& b) {
        const bool aStay = a.kind != Kind::Reservation;
        const bool bStay = b.kind != Kind::Reservation;
        if (aStay != bStay)
            return aStay;
        return a.arrival < b.arrival;
    });
    return found;
}

Plan plan(const QDate& first, int days, QString* error, Sources sources)
{
    Plan result;
    result.first = first;
    result.days = std::max(days, 0);
    const QDate last = first.addDays(result.days - 1);
    result.rooms = roomsOfTheHotel(error);
    result.occupants = occupants(first, last, {}, sources, error);

    QHash<QString, QVector<int>> roomsByNumber;
    for (int r = 0; r < result.rooms.size(); ++r)
        roomsByNumber[result.rooms[r].roomNo].append(r);
    QStringList removed;
    for (const Occupant& o : std::as_const(result.occupants))
        if (!roomsByNumber.contains(o.roomNo) && !removed.contains(o.roomNo))
            removed << o.roomNo;
    removed.sort();
    for (const QString& number : std::as_const(removed)) {
        roomsByNumber[number].append(int(result.rooms.size()));
        result.rooms.append({ QString::fromLatin1(kRemovedRooms), number, true });
    }

    result.nights.fill(QVector<QVector<int>>(result.days), result.rooms.size());
    for (int i = 0; i < result.occupants.size(); ++i) {
        const Occupant& o = result.occupants[i];
        const int from = std::max<qint64>(0, first.daysTo(o.firstNight));
        const int to = std::min<qint64>(result.days - 1, first.daysTo(o.lastNight));
        for (int room : std::as_const(roomsByNumber[o.roomNo]))
            for (int day = from; day <= to; ++day)
                result.nights[room][day].append(i);
    }
    return result;
}

QString roomNotice(const QString& roomNo, const QDate& first, const QDate& last, const QString& ignoreGuest)
{
    if (roomNo.isEmpty() || !first.isValid() || !last.isValid())
        return {};
    QVector<Occupant> claims = occupants(first, last, roomNo);
    if (!ignoreGuest.isEmpty())
        claims.removeIf([&](const Occupant& o) { return o.kind != Kind::CheckedOut && o.guestId == ignoreGuest; });
    if (claims.isEmpty())
        return {};
    const Occupant& o = claims.constFirst();
    const QString how = o.kind == Kind::Reservation ? QStringLiteral("reserved for") : QStringLiteral("occupied by");
    QString text = QStringLiteral("Room %1 is %2 %3 %4").arg(roomNo, how, o.name, datesWords(o));
    if (claims.size() > 1)
        text += QStringLiteral(" (and %1 more)").arg(claims.size() - 1);
    return text;
}

QStringList queryPlans(const QDate& first, const QDate& last)
{
    const QString firstIso = Formats::isoDate(first);
    const QString lastIso = Formats::isoDate(last);
    QStringList lines;
    for (const bool oneRoom : { false, true }) {
        const QString room = oneRoom ? QStringLiteral("101") : QString();
        const std::pair<QString, QVariantList> reads[] = {
            { staysSql(oneRoom), withRoom(room, { lastIso }) },
            { checkedOutSql(oneRoom), withRoom(room, { firstIso, lastIso }) },
            { reservationsSql(oneRoom), withRoom(room, { lastIso, firstIso, firstIso }) },
        };
        for (const auto& [sql, values] : reads) {
            QSqlQuery plan = Database::select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
            while (plan.next())
                lines << plan.value(3).toString();
        }
    }
    return lines;
}

QString describe(const Occupant& o)
{
    QString dates = o.noCheckOutDate()
        ? QStringLiteral("from %1, no check-out date").arg(Formats::shortDate(o.arrival))
        : QStringLiteral("%1 to %2").arg(Formats::shortDate(o.arrival), Formats::shortDate(o.departure));
    return QStringLiteral("%1 (%2 %3)").arg(o.name, kindWords(o.kind), dates);
}

} // namespace Occupancy
