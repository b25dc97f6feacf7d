#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The hotel's backups: today's copy of the database in a chosen folder, and the settings that
// remember the last one ("BackupPath", "BackupDate" as "MM - dd - yy", "BackupTime" as
// "hh:mm:ss AM/PM"), as they always have been; the backup screen shows them in the one form.
namespace BackupStore
{

struct LastBackup {
    QString path; // empty when no backup was recorded
    QDate date; // invalid when the settings hold none, or not in their form
    QTime time;
};
LastBackup lastBackup();
// The day of the last backup recorded; invalid when none was.
QDate lastBackupDate();

// Copies the database to today's backup file in the folder (a file of that name is replaced),
// then records it: the three settings and the "Database Backup" log row. When the copy fails
// nothing is recorded. *targetPath names the file; false with the reason on any failure. A backup
// made at the backup screen is CHIEF's: refused for anyone else.
bool backUp(const QString& folder, QString* targetPath, QString* error = nullptr);
// The same for the backup a login runs on schedule, whoever logs in.
bool backUpOnSchedule(const QString& folder, QString* targetPath, QString* error = nullptr);

} // namespace BackupStore
