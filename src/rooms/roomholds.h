#pragma once

#include "rooms/occupancy.h"

#include <QDate>
#include <QString>

#include <optional>

// Whether a room may be given for some nights: what holds it then, a stay in house or an open
// reservation, by the same rule of nights the chart shows. The screens ask the clerk before they
// give a held room, and a held room is not removed.
namespace RoomHolds
{

// What does not count against the room being given.
struct Except {
    QString staysOf; // the stays in house of this guest ID (a stay moving to another room)
    QString reservationsOf; // the open reservations of this guest ID (a guest checking in on a booking)
    qint64 reservationRow = 0; // the reservation being changed
};

// The first stay in house, else the first reservation, that holds the room on any of the nights;
// nothing when it is free. On a failed read *error is set.
std::optional<Occupancy::Occupant> holder(
    const QString& roomNo, const Occupancy::Nights& nights, const Except& except = {}, QString* error = nullptr);

// "Room 201 is occupied by Nurul Aina until 14/12/2026." or "Room 201 is reserved for Amir Hassan
// from 10/08/2026 until 12/08/2026."
QString heldText(const Occupancy::Occupant& holder);

// Why the room cannot be removed, naming what holds it from `today` on: "Room 104 cannot be removed:
// Siti Hajar is in house until 15/12/2026."; empty when nothing does. On a failed read the
// reason is given instead, so a room is never removed unchecked.
QString removalRefusal(const QString& roomNo, const QDate& today);

} // namespace RoomHolds
