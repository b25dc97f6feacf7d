/*
 * Declares the two closing screens and where each appears: the shift close in the Guests menu and
 * on the side bar, the day close in the Reports menu. The area given to each screen decides which
 * access types may open it.
 */
#include "closing/closingscreens.h"

#include "closing/dayclose.h"
#include "closing/shiftclose.h"
#include "toolkit/forms.h"

#include <QStyle>

using namespace ClosingScreens;
using Forms::Area;
namespace Menu = Forms::Menu;

// Screen names come from ClosingScreens, so screens that open these by name and this declaration
// always agree.
void registerClosingScreens()
{
    // Every access type closes its own shift.
    Forms::declare(Forms::screen<ShiftClose>(kShiftClose, Area::General)
                       .inMenu(Menu::Guests, 70, QStringLiteral("Close Shift"), QStringLiteral("mnuShiftClose"))
                       .onSideBar(135, QStringLiteral("Close Shift"), QStringLiteral("lblShiftClose"),
                           QStringLiteral("imgShiftClose"), QStyle::SP_DialogCloseButton));
    // CHIEF and the administrators.
    Forms::declare(Forms::screen<DayClose>(kDayClose, Area::Administrator)
                       .inMenu(Menu::Reports, 20, QStringLiteral("Close Day"), QStringLiteral("mnuDayClose")));
}
