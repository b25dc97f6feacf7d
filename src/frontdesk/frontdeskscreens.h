#pragma once

#include <QString>

// The front desk's screens: their names, for the screens that open them, and their declaration.
namespace FrontdeskScreens
{
inline const QString kCheckIn = QStringLiteral("frmcheckIn");
inline const QString kCheckOut = QStringLiteral("frmCheckOut");
inline const QString kBill = QStringLiteral("frmBill");
inline const QString kReservations = QStringLiteral("frmreservations");
inline const QString kReservationList = QStringLiteral("frmReservationList");
inline const QString kEditGuest = QStringLiteral("frmEditGuest");
inline const QString kSearchGuest = QStringLiteral("frmSearchGuest");
} // namespace FrontdeskScreens

// Declares this subsystem's screens (see Forms::declare).
void registerFrontdeskScreens();
