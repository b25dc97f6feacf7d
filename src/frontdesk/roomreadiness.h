#pragma once

#include "rooms/occupancy.h"

#include <QString>

// Whether a room may be given to a guest on some nights, asked by the stay and booking screens
// just before they write: a room out of order on any of the nights is refused, and a check-in into
// a room housekeeping has not made ready is asked about first.
namespace RoomReadiness
{

// False, after telling the clerk why, when the room is out of order on any of the nights.
bool mayBeSold(const QString& roomNo, const Occupancy::Nights& nights);
// mayBeSold, then, for a room neither Clean nor Inspected today, the clerk's answer to "Room 201 has
// not been cleaned. Check in anyway?" (No unless chosen).
bool mayCheckIn(const QString& roomNo, const Occupancy::Nights& nights);

} // namespace RoomReadiness
