#pragma once

#include <QString>

// The shell's screens: their names and their declaration (splash, login, welcome, main window,
// tray icon, about box).
namespace ShellScreens
{
inline const QString kSplash = QStringLiteral("frmSplash");
inline const QString kLogin = QStringLiteral("fmLogin");
inline const QString kWelcome = QStringLiteral("frmWelcome");
inline const QString kMainWindow = QStringLiteral("frmMDI");
inline const QString kTray = QStringLiteral("frmSYSTRAYICON");
inline const QString kAbout = QStringLiteral("frmAbout");
} // namespace ShellScreens

// Declares the shell's screens (see Forms::declare).
void registerShellScreens();
