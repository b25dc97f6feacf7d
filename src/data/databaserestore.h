#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

// Putting a backup of the hotel database back in the place of the database the program uses.
namespace DatabaseRestore
{

// What a backup file holds, read before anything changes.
struct BackupDetails {
    QString problem; // empty when the file may be restored; otherwise why not
    QString foreignObject; // what it holds that the program does not make ("a trigger, tr_x, that ..."), if anything
    QString hotelName;
    QDate lastActivity; // the date of the latest row of its user log; invalid when it has none
};
BackupDetails inspect(const QString& backupPath);
// What the clerk is told of a backup that cannot be restored.
QString refusal(const QString& backupPath, const BackupDetails& details);

// "Orvik-before-restore-" + the moment as yyyy-MM-dd-HHmmss + ".mdb".
QString keptCopyName(const QDateTime& moment);

// Empty when the database in use can be replaced by a backup file; otherwise why not, for the
// clerk: a server database is restored with the server's own tools (pg_restore).
QString refusalForDatabaseInUse();

// Replaces the program's database by the backup. The backup is checked first; a file that fails
// changes nothing. The database as it stands is kept beside itself under keptCopyName(moment);
// then a checked copy of the backup, written beside the database, is renamed over it, so a stop
// at any point leaves either the old database or the restored one whole. The program's shared
// connection is closed for the rename and opened again on the restored file, whose hotel details
// are read. *keptPath names the kept copy. False, with the reason, on any failure; the
// program then works on whichever file is in place, the old one unless the rename was done.
// Restoring is CHIEF's: refused, with nothing changed, for anyone else.
bool restore(const QString& backupPath, const QDateTime& moment, QString* keptPath, QString* error);

// Tests: called when the restored copy is ready beside the database, just before the rename.
void setBeforeRenameHook(std::function<void()> hook);

} // namespace DatabaseRestore
