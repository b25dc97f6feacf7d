#pragma once

#include <QString>

// The accounts' screens: their names, for the screens that open them, and their declaration.
namespace AccountsScreens
{
inline const QString kGuestPayment = QStringLiteral("frmGuestPayment");
inline const QString kAccountReport = QStringLiteral("frmAccountReport");
inline const QString kToday = QStringLiteral("frmToday");
} // namespace AccountsScreens

// Declares this subsystem's screens (see Forms::declare).
void registerAccountsScreens();
