#pragma once

// Registers the shell's screens (splash, login, welcome, main window, tray icon, about box).
void registerShellScreens();
