#include "rooms/roomsscreens.h"

#include "shell/toolkit/forms.h"

void registerRoomsScreens()
{
}
