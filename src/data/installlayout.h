#pragma once

#include <QString>

// Where the program finds the files it ships with and where it keeps the hotel's database.
// Run from its build folder, everything sits beside the program. Installed (cmake --install or
// the Debian package), the program sits in a bin folder next to share/vantora and never writes
// beside itself.
namespace InstallLayout
{

// True when share/vantora sits next to the program's own folder, as the install rules lay it out.
bool isInstalled();

// The folder of the files the program ships with (the hotel picture): share/vantora when
// installed, else the program's own folder.
QString sharedFilesFolder();

// The folder the default database file lives in: the user's data folder for the program
// (QStandardPaths::AppDataLocation) when installed, else the program's own folder.
QString dataFolder();

} // namespace InstallLayout
