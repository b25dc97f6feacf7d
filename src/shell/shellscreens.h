#pragma once

// Registers the shell's screens (splash, login, welcome, main window) with the screen registry.
void registerShellScreens();
