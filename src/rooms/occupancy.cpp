#include "rooms/occupancy.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/storedvalues.h"

#include <QHash>
#include <QMap>
#include <QSet>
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
// reading (stays in house are few: only the running ones). A stay's rows end with its moment of
// check-in, which its folio is known by.
QString staysSql(bool oneRoom)
{
    return QStringLiteral(
        "SELECT DOChk, ChkOut, GuID, Name, Phone, RoomType, RoomNo, StayType, TOChk FROM CheckIn_Table "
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
    return QStringLiteral("SELECT DOChk, DOCheckOut, GuID, Name, Phone, RoomType, RoomNo, NULL, TOChk "
                          "FROM CheckOut_Table WHERE %1 DOCheckOut >= ? AND DOChk <= ?")
        .arg(oneRoom ? QStringLiteral("RoomNo = ? AND") : QString());
}

// The folio's kind of line for a night's room charge.
constexpr auto kRoomChargeKind = "Room Charge";

// The room charges of the nights asked for, and their reversals (which name the same night and
// room), with the stay each folio belongs to. The line and folio numbers kept in number columns
// are cast to the keys' type: compared as they are, PostgreSQL casts the key instead and reads
// the whole folio history rather than the lines of those nights.
QString nightRoomsSql()
{
    return QStringLiteral("SELECT f.GuID, f.DOChk, f.TOChk, n.NightOf, n.RoomNo, l.LineNo, l.Reverses "
                          "FROM FolioNight_Table n JOIN FolioLine_Table l ON l.LineNo = CAST(n.LineNo AS bigint) "
                          "JOIN Folio_Table f ON f.FolioNo = CAST(l.FolioNo AS bigint) "
                          "WHERE n.NightOf >= ? AND n.NightOf <= ? AND l.Kind = ?");
}

QVariantList nightRoomsValues(const QString& firstIso, const QString& lastIso)
{
    return { firstIso, lastIso, QString::fromLatin1(kRoomChargeKind) };
}

QDate dateOf(const QVariant& stored) { return StoredValues::date(stored); }

QVariantList withRoom(const QString& roomNo, QVariantList values)
{
    if (!roomNo.isEmpty())
        values.prepend(roomNo);
    return values;
}

// A stay as its folio knows it: guest ID and moment of check-in.
QString stayKey(const QVariant& guestId, const QVariant& checkedInOn, const QVariant& checkedInAt)
{
    const QDate on = StoredValues::date(checkedInOn);
    const QTime at = StoredValues::time(checkedInAt);
    return guestId.toString() + QLatin1Char('\x1f') + (on.isValid() ? Formats::isoDate(on) : checkedInOn.toString())
        + QLatin1Char('\x1f') + (at.isValid() ? at.toString(QStringLiteral("HH:mm:ss")) : checkedInAt.toString());
}

// The room each night of a stay was spent in, by the stay's key, as its folio charges the night:
// the room of the charge that stands, or, for a night whose charges were all reversed (a night
// given free), of the latest of them. Nights without a charge are not in it.
using NightRooms = QHash<QString, QMap<QDate, QString>>;

void readNightRooms(const QString& firstIso, const QString& lastIso, NightRooms* rooms, QString* error)
{
    QSqlQuery query = Database::select(nightRoomsSql(), nightRoomsValues(firstIso, lastIso));
    if (!query.isActive()) {
        if (error)
            *error = query.lastError().text();
        return;
    }
    struct Charge {
        QString stay;
        QDate night;
        QString roomNo;
        qint64 lineNo = 0;
    };
    QVector<Charge> charges;
    QSet<qint64> reversed;
    while (query.next()) {
        if (const qint64 reverses = query.value(6).toLongLong(); reverses != 0) {
            reversed.insert(reverses);
            continue;
        }
        const QDate night = dateOf(query.value(3));
        const QString roomNo = query.value(4).toString();
        if (night.isValid() && !roomNo.isEmpty())
            charges.append({ stayKey(query.value(0), query.value(1), query.value(2)), night, roomNo,
                query.value(5).toLongLong() });
    }
    struct Chosen {
        bool standing = false;
        qint64 lineNo = 0;
    };
    QHash<QString, QMap<QDate, Chosen>> chosen;
    for (const Charge& c : std::as_const(charges)) {
        const bool standing = !reversed.contains(c.lineNo);
        Chosen& best = chosen[c.stay][c.night];
        if (best.lineNo != 0 && (best.standing > standing || (best.standing == standing && best.lineNo > c.lineNo)))
            continue;
        best = { standing, c.lineNo };
        (*rooms)[c.stay][c.night] = c.roomNo;
    }
}

// A row of a source, with the key of its stay (empty for a reservation).
struct Row {
    Occupant occupant;
    QString stay;
};

// Reads the rows of one source; the first seven columns are laid out alike in every query, the
// stays' ninth is their time of check-in.
void read(Kind kind, const QString& sql, const QVariantList& values, QVector<Row>* found, QString* error)
{
    QSqlQuery query = Database::select(sql, values);
    if (!query.isActive()) {
        if (error)
            *error = query.lastError().text();
        return;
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
        const QString stay
            = kind == Kind::Reservation ? QString() : stayKey(query.value(2), query.value(0), query.value(8));
        found->append({ o, stay });
    }
}

// The type of each room number in Room_Table, read when first asked for.
class RoomTypes
{
public:
    explicit RoomTypes(QString* error)
        : m_error(error)
    {
    }
    QString of(const QString& roomNo)
    {
        if (!m_read) {
            m_read = true;
            QSqlQuery query
                = Database::select(QStringLiteral("SELECT RoomType, RoomNo FROM Room_Table ORDER BY RoomType, RoomNo"));
            if (!query.isActive() && m_error)
                *m_error = query.lastError().text();
            while (query.next())
                if (!m_types.contains(query.value(1).toString()))
                    m_types.insert(query.value(1).toString(), query.value(0).toString());
        }
        return m_types.value(roomNo);
    }

private:
    QString* m_error;
    bool m_read = false;
    QHash<QString, QString> m_types;
};

// A stay in one part for each run of nights spent in one room, as its folio charges them within
// `first` to `last`; its other nights are in the row's room. The first part begins and the last
// ends with the stay's own nights: outside the nights asked for, the rooms are not read.
QVector<Occupant> partsOf(
    const Occupant& stay, const QMap<QDate, QString>& rooms, const QDate& first, const QDate& last, RoomTypes& types)
{
    const QDate from = std::max(stay.firstNight, first);
    const QDate to = std::min(stay.lastNight, last);
    if (rooms.isEmpty() || from > to)
        return { stay };
    QVector<Occupant> parts;
    for (QDate night = from; night <= to; night = night.addDays(1)) {
        const QString roomNo = rooms.value(night, stay.roomNo);
        if (!parts.isEmpty() && parts.last().roomNo == roomNo) {
            parts.last().lastNight = night;
            continue;
        }
        if (!parts.isEmpty())
            parts.last().movesOn = true;
        Occupant part = stay;
        part.roomNo = roomNo;
        part.roomType = roomNo == stay.roomNo ? stay.roomType : types.of(roomNo);
        part.firstNight = parts.isEmpty() ? stay.firstNight : night;
        part.lastNight = night;
        parts.append(part);
    }
    parts.last().lastNight = stay.lastNight;
    return parts;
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
        return QStringLiteral("from %1, with no check-out date").arg(Formats::date(o.arrival));
    return QStringLiteral("from %1 to %2").arg(Formats::date(o.arrival), Formats::date(o.departure));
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
    const bool oneRoom = !roomNo.isEmpty();
    const QString firstIso = Formats::isoDate(first);
    const QString lastIso = Formats::isoDate(last);
    NightRooms nightRooms;
    if (sources & (Stays | CheckedOutStays))
        readNightRooms(firstIso, lastIso, &nightRooms, error);

    // For one room, the stays that spent a night of these in it while their row names another.
    QSet<QString> movedIn;
    if (oneRoom)
        for (auto stay = nightRooms.cbegin(); stay != nightRooms.cend(); ++stay)
            if (std::find(stay->cbegin(), stay->cend(), roomNo) != stay->cend())
                movedIn.insert(stay.key());

    QVector<Row> rows;
    const auto readSource = [&](Kind kind, const QVariantList& values) {
        const QString sql = kind == Kind::Stay ? staysSql(oneRoom) : checkedOutSql(oneRoom);
        const qsizetype before = rows.size();
        read(kind, sql, withRoom(roomNo, values), &rows, error);
        for (qsizetype i = before; i < rows.size(); ++i)
            movedIn.remove(rows[i].stay);
        if (movedIn.isEmpty())
            return;
        QVector<Row> elsewhere;
        read(kind, kind == Kind::Stay ? staysSql(false) : checkedOutSql(false), values, &elsewhere, error);
        for (const Row& row : std::as_const(elsewhere))
            if (movedIn.remove(row.stay))
                rows.append(row);
    };
    if (sources & Stays)
        readSource(Kind::Stay, { lastIso });
    if (sources & CheckedOutStays)
        readSource(Kind::CheckedOut, { firstIso, lastIso });
    if (sources & Reservations)
        read(Kind::Reservation, reservationsSql(oneRoom), withRoom(roomNo, { lastIso, firstIso, firstIso }), &rows,
            error);

    QVector<Occupant> found;
    RoomTypes types(error);
    for (const Row& row : std::as_const(rows)) {
        const QVector<Occupant> parts = row.stay.isEmpty()
            ? QVector<Occupant> { row.occupant }
            : partsOf(row.occupant, nightRooms.value(row.stay), first, last, types);
        for (const Occupant& o : parts)
            if (o.claimsAnyOf(first, last) && (!oneRoom || o.roomNo == roomNo))
                found.append(o);
    }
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
    // A guest who left the room and came back is one claim on it (its parts are read one after the other).
    claims.erase(std::unique(claims.begin(), claims.end(),
                     [](const Occupant& a, const Occupant& b) {
                         return a.movesOn && a.kind == b.kind && a.guestId == b.guestId && a.arrival == b.arrival;
                     }),
        claims.end());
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
    const auto explain = [&lines](const QString& sql, const QVariantList& values) {
        QSqlQuery plan = Database::select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
        while (plan.next())
            lines << plan.value(3).toString();
    };
    for (const bool oneRoom : { false, true }) {
        const QString room = oneRoom ? QStringLiteral("101") : QString();
        const std::pair<QString, QVariantList> reads[] = {
            { staysSql(oneRoom), withRoom(room, { lastIso }) },
            { checkedOutSql(oneRoom), withRoom(room, { firstIso, lastIso }) },
            { reservationsSql(oneRoom), withRoom(room, { lastIso, firstIso, firstIso }) },
        };
        for (const auto& [sql, values] : reads)
            explain(sql, values);
    }
    explain(nightRoomsSql(), nightRoomsValues(firstIso, lastIso));
    return lines;
}

QString describe(const Occupant& o)
{
    QString dates = o.noCheckOutDate()
        ? QStringLiteral("from %1, no check-out date").arg(Formats::date(o.arrival))
        : QStringLiteral("%1 to %2").arg(Formats::date(o.arrival), Formats::date(o.departure));
    return QStringLiteral("%1 (%2 %3)").arg(o.name, kindWords(o.kind), dates);
}

} // namespace Occupancy
