#include "frontdesk/roomchoice.h"

#include "rooms/roomcatalogue.h"

#include <QComboBox>

namespace RoomChoice
{

// Filling a list is not the clerk choosing from it.
void fillRoomTypes(QComboBox* list, const QStringList& leading)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(leading + RoomCatalogue::roomTypes());
    list->setCurrentIndex(-1);
}

void fillRooms(QComboBox* list, const QString& roomType)
{
    QStringList rooms = RoomCatalogue::roomsOfType(roomType);
    rooms.sort();
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(rooms);
    list->setCurrentIndex(-1);
}

} // namespace RoomChoice
