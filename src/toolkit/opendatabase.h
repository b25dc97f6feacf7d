#pragma once

class QString;
class QWidget;

// What a screen does when it loads: checks that the database can be read (see
// Database::OpenDatabase). When it cannot, the clerk is told why (the table and the reason)
// instead of being shown an empty screen as if it were the hotel's data. A screen that passes
// itself is then not loaded at all (see Forms::cancelLoading); the clerk opens it again once the
// file can be read.
bool openDatabaseForScreen(QWidget* screen = nullptr);

// "The hotel database could not be read: " and the reason, in a critical message box.
void reportUnreadableDatabase(const QString& reason);
