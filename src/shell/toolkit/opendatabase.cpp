/*
 * Opens the database for a loading screen; on failure shows the last database error as a critical
 * message and returns false.
 */
#include "shell/toolkit/opendatabase.h"

#include "data/database.h"
#include "shell/toolkit/messages.h"

bool openDatabaseForScreen()
{
    if (Database::OpenDatabase())
        return true;
    Messages::show(QStringLiteral("The hotel database could not be read: %1").arg(Database::lastError()), {},
        QMessageBox::Critical);
    return false;
}
