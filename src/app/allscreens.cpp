/*
 * Runs each subsystem's declaration of its screens in a fixed order, so a new subsystem shows up
 * only once its call is added here.
 */
#include "app/allscreens.h"

#include "accounts/accountsscreens.h"
#include "admin/adminscreens.h"
#include "closing/closingscreens.h"
#include "folio/folioscreens.h"
#include "frontdesk/frontdeskscreens.h"
#include "rooms/roomsscreens.h"
#include "shell/shellscreens.h"

void registerAllScreens()
{
    registerShellScreens();
    registerFrontdeskScreens();
    registerRoomsScreens();
    registerAccountsScreens();
    registerFolioScreens();
    registerClosingScreens();
    registerAdminScreens();
}
