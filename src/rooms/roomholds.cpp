/*
 * Tells whether a room is held over a range of nights. It asks Occupancy for the stays and
 * reservations on the room and takes the first claim that the exception does not cover. heldText
 * and removalRefusal put a claim into words. removalRefusal checks from today to a far date, so
 * any later claim blocks removal, and it reports a failed read as a refusal.
 */
#include "rooms/roomholds.h"

#include "data/formats.h"

namespace RoomHolds
{
namespace
{

// Later than any night a clerk books.
const QDate kFarFuture(9999, 12, 31);

QString untilWords(const Occupancy::Occupant& o)
{
    if (o.noCheckOutDate())
        return QStringLiteral("with no check-out date");
    return QStringLiteral("until %1").arg(Formats::date(o.departure));
}

// A stay is excepted only by the guest ID in staysOf. Any other claim is excepted by
// reservationsOf or by its reservation row. An empty ID or a zero row excepts nothing.
bool excepted(const Occupancy::Occupant& o, const Except& except)
{
    if (o.kind == Occupancy::Kind::Stay)
        return !except.staysOf.isEmpty() && o.guestId == except.staysOf;
    return (!except.reservationsOf.isEmpty() && o.guestId == except.reservationsOf)
        || (except.reservationRow != 0 && o.reservationRow == except.reservationRow);
}

} // namespace

std::optional<Occupancy::Occupant> holder(
    const QString& roomNo, const Occupancy::Nights& nights, const Except& except, QString* error)
{
    // Empty or invalid input answers nothing, without a read.
    if (roomNo.isEmpty() || !nights.first.isValid() || !nights.last.isValid())
        return std::nullopt;
    // Stays in house come first: they are the stronger claim.
    const QVector<Occupancy::Occupant> claims
        = Occupancy::occupants(nights.first, nights.last, roomNo, Occupancy::Stays | Occupancy::Reservations, error);
    // The first claim not excepted wins, so the order Occupancy returns decides which one is
    // named.
    for (const Occupancy::Occupant& o : claims)
        if (!excepted(o, except))
            return o;
    return std::nullopt;
}

QString heldText(const Occupancy::Occupant& o)
{
    if (o.kind == Occupancy::Kind::Stay)
        return QStringLiteral("Room %1 is occupied by %2 %3.").arg(o.roomNo, o.name, untilWords(o));
    return QStringLiteral("Room %1 is reserved for %2 from %3 %4.")
        .arg(o.roomNo, o.name, Formats::date(o.arrival), untilWords(o));
}

QString removalRefusal(const QString& roomNo, const QDate& today)
{
    QString error;
    // An empty Except, so every claim from today on counts against the removal.
    const std::optional<Occupancy::Occupant> o = holder(roomNo, { today, kFarFuture }, {}, &error);
    // The error is tested before the answer, so a failed read refuses removal even when no holder
    // came back.
    if (!error.isEmpty())
        return QStringLiteral("Room %1 was not removed: whether it is occupied or reserved could not be read (%2).")
            .arg(roomNo, error);
    if (!o)
        return {};
    if (o->kind == Occupancy::Kind::Stay)
        return QStringLiteral("Room %1 cannot be removed: %2 is in house %3.").arg(roomNo, o->name, untilWords(*o));
    return QStringLiteral("Room %1 cannot be removed: %2 has it reserved from %3 %4.")
        .arg(roomNo, o->name, Formats::date(o->arrival), untilWords(*o));
}

} // namespace RoomHolds
