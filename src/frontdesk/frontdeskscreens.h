#pragma once

// Registers this subsystem's screens with the screen registry.
void registerFrontdeskScreens();
