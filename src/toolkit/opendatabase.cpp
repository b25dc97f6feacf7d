/*
 * Opens the database before a screen loads; when it cannot be read, the clerk sees why, and a
 * screen that was passed has its loading cancelled.
 */
#include "toolkit/opendatabase.h"

#include "data/database.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

bool openDatabaseForScreen(QWidget* screen)
{
    if (Database::OpenDatabase())
        return true;
    reportUnreadableDatabase(Database::lastError());
    if (screen)
        Forms::cancelLoading(screen);
    return false;
}

void reportUnreadableDatabase(const QString& reason)
{
    Messages::show(QStringLiteral("The hotel database could not be read: %1").arg(reason), {}, QMessageBox::Critical);
}
