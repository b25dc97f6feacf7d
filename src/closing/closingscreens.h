#pragma once

#include <QString>

// The closing screens: their names, for the screens that open them, and their declaration.
namespace ClosingScreens
{
inline const QString kShiftClose = QStringLiteral("frmShiftClose");
inline const QString kDayClose = QStringLiteral("frmDayClose");
} // namespace ClosingScreens

// Declares this subsystem's screens (see Forms::declare).
void registerClosingScreens();
