#pragma once

// What a screen does when it loads: fresh shared record sets from the database. When the file
// cannot be read, the clerk is told why (the table and the reason) instead of being shown an
// empty screen as if it were the hotel's data; the caller then shows nothing it read.
bool openDatabaseForScreen();
