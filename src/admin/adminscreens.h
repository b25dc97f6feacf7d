#pragma once

#include <QString>

// The administration screens: their names, for the screens that open them, and their declaration.
namespace AdminScreens
{
inline const QString kAddUser = QStringLiteral("frmAddUser");
inline const QString kRemoveUser = QStringLiteral("frmRemoveUser");
inline const QString kViewUsers = QStringLiteral("frmViewUsers");
inline const QString kChangePassword = QStringLiteral("frmChangePassword");
inline const QString kCompany = QStringLiteral("frmCompany");
inline const QString kBackup = QStringLiteral("frmBackup");
inline const QString kRestore = QStringLiteral("frmRestore");
inline const QString kActivityLog = QStringLiteral("frmActivityLog");
} // namespace AdminScreens

// Declares this subsystem's screens (see Forms::declare).
void registerAdminScreens();
