#pragma once

#include <QStringList>

class QComboBox;

// The room-type and room lists of the reservation and guest-editing screens, read from the room
// catalogue each time they are filled.
namespace RoomChoice
{

// The given leading entries, then every room type in table order; nothing chosen.
void fillRoomTypes(QComboBox* list, const QStringList& leading = {});
// The rooms of the type, sorted as text (10, 101, 9); nothing chosen.
void fillRooms(QComboBox* list, const QString& roomType);

} // namespace RoomChoice
