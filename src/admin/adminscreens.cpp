#include "admin/adminscreens.h"

#include "admin/activitylog.h"
#include "admin/adduser.h"
#include "admin/backup.h"
#include "admin/changepassword.h"
#include "admin/company.h"
#include "admin/removeuser.h"
#include "admin/restore.h"
#include "admin/viewusers.h"
#include "shell/toolkit/forms.h"

void registerAdminScreens()
{
    Forms::registerForm<AddUser>(QStringLiteral("frmAddUser"));
    Forms::registerForm<RemoveUser>(QStringLiteral("frmRemoveUser"));
    Forms::registerForm<ViewUsers>(QStringLiteral("frmViewUsers"));
    Forms::registerForm<ChangePassword>(QStringLiteral("frmChangePassword"));
    Forms::registerForm<Company>(QStringLiteral("frmCompany"));
    Forms::registerForm<Backup>(QStringLiteral("frmBackup"));
    Forms::registerForm<Restore>(QStringLiteral("frmRestore"));
    Forms::registerForm<ActivityLog>(QStringLiteral("frmActivityLog"));
}
