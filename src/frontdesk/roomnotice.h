#pragma once

#include "rooms/occupancy.h"
#include "rooms/roomholds.h"

#include <QList>

#include <functional>

class QComboBox;
class QLabel;
class QWidget;

// The one-line notice beside the room list of the stay and booking screens: what else claims the
// chosen room on the chosen nights. It only informs: it refuses nothing and changes nothing saved.
namespace RoomNotice
{

// lblRoomNotice, empty.
QLabel* label(QWidget* parent);

// The nights a stay or booking from `arrival` to `departure` would claim (an hour stay its one day).
Occupancy::Nights plannedNights(const QDate& arrival, const QDate& departure, bool byHour = false);

// Keeps the notice up to date whenever one of `inputs` (lists and date pickers) changes: the room
// chosen in `roomNo`, the nights from `nights()`; the stays in house and reservations of the guest
// ID from `ownGuestId()`, when given, are not counted (the stay being edited, the guest's booking).
void follow(QLabel* notice, QComboBox* roomNo, std::function<Occupancy::Nights()> nights, const QList<QWidget*>& inputs,
    std::function<QString()> ownGuestId = {});

// Before a room is given for the nights: when a stay in house or an open reservation holds it then,
// asks "Room 201 is occupied by Nurul Aina until 14/12/2026. Check in anyway?" (the question is
// the caller's), No being the default. True when the room is free or the clerk answered Yes.
bool confirmRoom(
    const QString& roomNo, const Occupancy::Nights& nights, const RoomHolds::Except& except, const QString& question);

} // namespace RoomNotice
