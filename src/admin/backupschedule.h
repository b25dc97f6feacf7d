#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Backups made on their own when a clerk logs in: every so many days, into the folder chosen on
// the backup screen, keeping the newest few of the program's backup files there.
namespace BackupSchedule
{

struct Settings {
    int everyDays = 0; // 0: no backups on a schedule
    QString folder;
    int keep = 14;
};
Settings settings();
// CHIEF's to change: false, with the reason, for anyone else.
bool save(const Settings& settings, QString* error = nullptr);

// True when backups run on a schedule and the last one recorded is everyDays or more days old
// (or none was recorded).
bool isDue(const Settings& settings, const QDate& lastBackup, const QDate& today);

// Removes the oldest of the program's backup files in the folder dated today or earlier (named as
// the backup screen names them; no other file) until keep remain. The backup just made (its file
// name) is never removed, nor is a file dated after today (a clock set wrong once). False, with
// the reason, when one cannot be removed.
bool prune(const QString& folder, int keep, const QDate& today, const QString& justMade, QStringList* removed = nullptr,
    QString* error = nullptr);

// The schedule when a backup is due today, otherwise nothing.
std::optional<Settings> dueNow();

// The scheduled backup, recorded as the backup screen records it, then the pruning. A failure is
// logged as "Failed" and nothing is removed. Gives the text for the main window's status bar when
// something went wrong, otherwise an empty text.
QString run(const Settings& schedule);

// What a login runs: run() when a backup is due. Shown as it runs by
// ScheduledBackup::runIfDue (admin/backup.h).
QString runIfDue();

} // namespace BackupSchedule
