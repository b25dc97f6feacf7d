#pragma once

// Registers the folio's screens with the screen registry.
void registerFolioScreens();
