#pragma once

#include <QString>

// What the program does before the first screen: find or make the database file and check it.
namespace Startup
{

// The database to use: the file or server address named by --database, else the one set for this
// desk in the settings store (key "Database"), else Database::defaultFilePath() (beside the
// program in its build folder, in the user's data folder once installed).
QString databasePath(const QStringList& arguments);
// The role named by --grant-desks: the run then only gives that role the desks' rights on the
// server database (see DeskRights) and ends. Empty when not given.
QString roleToGrant(const QStringList& arguments);

// Makes the file when it is missing, or sets up a server database that holds no table yet
// (password from VANTORA_ADMIN_PASSWORD, else the first-run dialog), and attaches it. Empty on success; otherwise the
// message to show before exiting. Sets *cancelled when the user closed the first-run dialog.
QString prepareDatabase(const QString& filePath, bool* cancelled);

// Gives the role the desks' rights on the database attached and says so on the terminal; the
// program's exit code (0 when given).
int grantDesks(const QString& role);

} // namespace Startup
