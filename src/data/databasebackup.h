#pragma once

#include <QDate>
#include <QString>

// Copies of the hotel database that can be trusted to restore from.
namespace DatabaseBackup
{

// "Backup_Orvik-" + the date as MM-dd-yyyy + ".mdb": one backup file per day and folder.
QString fileName(const QDate& date);

// Copies the database the program has open to targetPath, replacing a file of that name. The
// copy is one consistent state of the file (writes of other connections are either wholly in it
// or not at all), written beside the target under a temporary name, checked, and only then
// renamed into place: a failed copy leaves neither a damaged backup nor a lost older one.
// False, with the reason, when the copy could not be made.
bool copyTo(const QString& targetPath, QString* error = nullptr);

} // namespace DatabaseBackup
