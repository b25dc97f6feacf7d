#include "rooms/roomsscreens.h"

#include "rooms/changerate.h"
#include "rooms/charges.h"
#include "rooms/currentroomstatus.h"
#include "rooms/housekeeping.h"
#include "rooms/newroom.h"
#include "rooms/removeroom.h"
#include "rooms/reservestatus.h"
#include "rooms/roomchart.h"
#include "rooms/status.h"
#include "shell/toolkit/forms.h"

void registerRoomsScreens()
{
    Forms::registerForm<ChangeRate>(QStringLiteral("frmChangeRate"));
    Forms::registerForm<Charges>(QStringLiteral("frmCharges"));
    Forms::registerForm<NewRoom>(QStringLiteral("frmNewRoom"));
    Forms::registerForm<RemoveRoom>(QStringLiteral("frmRemoveRoom"));
    Forms::registerForm<CurrentRoomStatus>(QStringLiteral("frmCurrentRoomStatus"));
    Forms::registerForm<ReserveStatus>(QStringLiteral("frmReserveStatus"));
    Forms::registerForm<Status>(QStringLiteral("frmStatus"));
    Forms::registerForm<RoomChart>(QStringLiteral("frmRoomChart"));
    Forms::registerForm<Housekeeping>(QStringLiteral("frmHousekeeping"));
    Forms::setOpensModeless(QStringLiteral("frmRoomChart"));
}
