/*
 * Registers each administration screen with Forms. Each declaration gives the widget type, its key
 * and area, a place in a menu with a number and an action name, and a label passed to chiefOnly.
 * Seven screens are declared in the Administrator area and Administrator menu. Change Password
 * differs: it is a General-area screen in the Utilities menu, also appears on the side bar, and
 * declares no chiefOnly.
 */
#include "admin/adminscreens.h"

#include "admin/activitylog.h"
#include "admin/adduser.h"
#include "admin/backup.h"
#include "admin/changepassword.h"
#include "admin/company.h"
#include "admin/removeuser.h"
#include "admin/restore.h"
#include "admin/viewusers.h"
#include "toolkit/forms.h"

#include <QStyle>

using namespace AdminScreens;
using Forms::Area;
namespace Menu = Forms::Menu;

void registerAdminScreens()
{
    Forms::declare(Forms::screen<AddUser>(kAddUser, Area::Administrator)
                       .inMenu(Menu::Administrator, 10, QStringLiteral("Add User"), QStringLiteral("adduser"))
                       .chiefOnly(QStringLiteral("Add User")));
    Forms::declare(Forms::screen<RemoveUser>(kRemoveUser, Area::Administrator)
                       .inMenu(Menu::Administrator, 20, QStringLiteral("Remove User"), QStringLiteral("mnuRemoveUser"))
                       .chiefOnly(QStringLiteral("Remove User")));
    Forms::declare(Forms::screen<ViewUsers>(kViewUsers, Area::Administrator)
                       .inMenu(Menu::Administrator, 30, QStringLiteral("View Users"), QStringLiteral("viewus"))
                       .chiefOnly(QStringLiteral("View User")));
    // The numbers passed to inMenu rise in declaration order within each menu, from 10 to 110
    // here.
    Forms::declare(
        Forms::screen<ActivityLog>(kActivityLog, Area::Administrator)
            .inMenu(Menu::Administrator, 40, QStringLiteral("Activity Log"), QStringLiteral("mnuActivityLog"))
            .chiefOnly(QStringLiteral("Activity Log")));
    Forms::declare(Forms::screen<Company>(kCompany, Area::Administrator)
                       .inMenu(Menu::Administrator, 60, QStringLiteral("Company Info"), QStringLiteral("comp"))
                       .chiefOnly(QStringLiteral("Company Info")));
    Forms::declare(Forms::screen<Backup>(kBackup, Area::Administrator)
                       .inMenu(Menu::Administrator, 100, QStringLiteral("Backup Database"), QStringLiteral("backup"))
                       .chiefOnly(QStringLiteral("BackUp Database")));
    Forms::declare(Forms::screen<Restore>(kRestore, Area::Administrator)
                       .inMenu(Menu::Administrator, 110, QStringLiteral("Restore Backup"), QStringLiteral("mnuRestore"))
                       .chiefOnly(QStringLiteral("Restore Backup")));
    // This is the only declaration here that also calls onSideBar and closedByAboutBox. It places
    // the screen at 160 on the side bar with its label, image names and a standard style icon.
    Forms::declare(
        Forms::screen<ChangePassword>(kChangePassword, Area::General)
            .inMenu(Menu::Utilities, 10, QStringLiteral("Change Password"), QStringLiteral("mnuUtiChangePass"))
            .onSideBar(160, QStringLiteral("Change Password"), QStringLiteral("Label14"), QStringLiteral("Image12"),
                QStyle::SP_DialogResetButton)
            .closedByAboutBox());
}
