#pragma once

#include <QString>

// The rooms' screens: their names, for the screens that open them, and their declaration.
namespace RoomsScreens
{
inline const QString kChangeRate = QStringLiteral("frmChangeRate");
inline const QString kCharges = QStringLiteral("frmCharges");
inline const QString kNewRoom = QStringLiteral("frmNewRoom");
inline const QString kRemoveRoom = QStringLiteral("frmRemoveRoom");
inline const QString kCurrentRoomStatus = QStringLiteral("frmCurrentRoomStatus");
inline const QString kReserveStatus = QStringLiteral("frmReserveStatus");
inline const QString kStatus = QStringLiteral("frmStatus");
inline const QString kRoomChart = QStringLiteral("frmRoomChart");
inline const QString kHousekeeping = QStringLiteral("frmHousekeeping");
} // namespace RoomsScreens

// Declares this subsystem's screens (see Forms::declare).
void registerRoomsScreens();
