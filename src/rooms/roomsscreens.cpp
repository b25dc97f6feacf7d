/*
 * Declares each room screen to the form registry with its class, key and area, the places it is
 * reached from (a menu, the side bar or the tray, each with a number and object names), and how it
 * opens or closes. registerRoomsScreens does nothing else, so a screen left out here is reached
 * from none of these places. Screens in the Administrator area also go through chiefOnly with the
 * name of their right.
 */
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
#include "toolkit/forms.h"

#include <QStyle>

using namespace RoomsScreens;
using Forms::Area;
namespace Menu = Forms::Menu;

void registerRoomsScreens()
{
    // Current Status is reached both from the Search menu and from the side bar.
    Forms::declare(Forms::screen<CurrentRoomStatus>(kCurrentRoomStatus, Area::General)
                       .inMenu(Menu::Search, 10, QStringLiteral("Current Status"), QStringLiteral("CurStatus"))
                       .onSideBar(90, QStringLiteral("Current Status"), QStringLiteral("lblCurrentStatus"),
                           QStringLiteral("Image8"), QStyle::SP_ComputerIcon));
    Forms::declare(Forms::screen<ReserveStatus>(kReserveStatus, Area::General)
                       .inMenu(Menu::Search, 20, QStringLiteral("Reservaion Status"), QStringLiteral("ResStatus"))
                       .onSideBar(80, QStringLiteral("Reservation Status"), QStringLiteral("ReserveStatus"),
                           QStringLiteral("Image3"), QStyle::SP_FileDialogInfoView));
    // Charges has a View menu entry but no side bar entry, and is closed by the about box.
    Forms::declare(Forms::screen<Charges>(kCharges, Area::General)
                       .inMenu(Menu::View, 10, QStringLiteral("Charges"), QStringLiteral("mnuViewCharges"))
                       .closedByAboutBox());
    // The room chart alone is opened modeless and bound to F5 from its View menu entry.
    Forms::declare(Forms::screen<RoomChart>(kRoomChart, Area::General)
                       .inMenu(Menu::View, 20, QStringLiteral("Room Chart"), QStringLiteral("mnuRoomChart"), Qt::Key_F5)
                       .onSideBar(110, QStringLiteral("Room Chart"), QStringLiteral("lblRoomChart"),
                           QStringLiteral("imgRoomChart"), QStyle::SP_FileDialogListView)
                       .openedModeless());
    Forms::declare(Forms::screen<Housekeeping>(kHousekeeping, Area::General)
                       .inMenu(Menu::View, 40, QStringLiteral("Housekeeping"), QStringLiteral("mnuHousekeeping"))
                       .onSideBar(130, QStringLiteral("Housekeeping"), QStringLiteral("lblHousekeeping"),
                           QStringLiteral("imgHousekeeping"), QStyle::SP_DialogApplyButton));
    // Status is reached only from the tray, under the key "view".
    Forms::declare(Forms::screen<Status>(kStatus, Area::General)
                       .inTray(30, QStringLiteral("View Status of Hotel"), QStringLiteral("view"))
                       .closedByAboutBox());
    // The menu text is "Add/Remove Room Type" while the object name and right speak of changing
    // charges.
    Forms::declare(Forms::screen<ChangeRate>(kChangeRate, Area::Administrator)
                       .inMenu(Menu::Administrator, 70, QStringLiteral("Add/Remove Room Type"),
                           QStringLiteral("mnuUtiChangeCharges"))
                       .chiefOnly(QStringLiteral("Change Charges"))
                       .closedByAboutBox());
    Forms::declare(Forms::screen<NewRoom>(kNewRoom, Area::Administrator)
                       .inMenu(Menu::Administrator, 80, QStringLiteral("Add New Room"), QStringLiteral("mnuaddroom"))
                       .chiefOnly(QStringLiteral("New Room")));
    // Remove Room appears both in the Administrator menu and on the side bar, and both need the
    // "Remove Room" right.
    Forms::declare(Forms::screen<RemoveRoom>(kRemoveRoom, Area::Administrator)
                       .inMenu(Menu::Administrator, 90, QStringLiteral("Remove Room"), QStringLiteral("RemoveUs"))
                       .onSideBar(40, QStringLiteral("Remove a Room"), QStringLiteral("Label9"),
                           QStringLiteral("Image7"), QStyle::SP_TrashIcon)
                       .chiefOnly(QStringLiteral("Remove Room")));
}
