/*
 * Keeps the schedule in three application settings and decides whether a backup is due from the
 * last backup date BackupStore records. run makes the copy through BackupStore::backUpOnSchedule,
 * which has no CHIEF check, and then prunes the folder down to the keep count. save asks Rights
 * before it writes anything.
 */
#include "admin/backupschedule.h"

#include "admin/backupstore.h"
#include "data/clock.h"
#include "data/databasebackup.h"
#include "data/rights.h"
#include "data/userlog.h"
#include "settings/appsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

namespace BackupSchedule
{
namespace
{

const QString kEveryDays = QStringLiteral("AutoBackupDays");
const QString kFolder = QStringLiteral("AutoBackupFolder");
const QString kKeep = QStringLiteral("AutoBackupKeep");
constexpr int kDefaultKeep = 14;

// A missing or non-numeric setting gives the fallback, so an unset schedule reads as off with 14
// backups kept.
int storedNumber(const QString& key, int fallback)
{
    bool ok = false;
    const int number = AppSettings::value(key).toInt(&ok);
    return ok ? number : fallback;
}

// Writes the "Failed" row to the user log before it gives the status-bar text.
QString failure(const QString& reason)
{
    appendUserLog(QStringLiteral("Database Backup"), Clock::now(), QStringLiteral("Failed"));
    return QStringLiteral("Scheduled backup failed: %1").arg(reason);
}

} // namespace

Settings settings()
{
    // Clamped as read: a stored -3 days becomes 0 (off), and a stored keep of 0 becomes 1.
    return { std::max(0, storedNumber(kEveryDays, 0)), AppSettings::value(kFolder),
        std::max(1, storedNumber(kKeep, kDefaultKeep)) };
}

bool save(const Settings& settings, QString* error)
{
    if (!Rights::check(Rights::Holder::Chief, QStringLiteral("change the backup schedule"), error))
        return false;
    AppSettings::setValue(kEveryDays, QString::number(std::max(0, settings.everyDays)));
    AppSettings::setValue(kFolder, settings.folder);
    AppSettings::setValue(kKeep, QString::number(std::max(1, settings.keep)));
    return true;
}

bool isDue(const Settings& settings, const QDate& lastBackup, const QDate& today)
{
    if (settings.everyDays <= 0)
        return false;
    // An invalid date counts as never backed up. With everyDays 7, a backup 6 days old is not due
    // and one 7 days old is.
    return !lastBackup.isValid() || lastBackup.daysTo(today) >= settings.everyDays;
}

bool prune(
    const QString& folder, int keep, const QDate& today, const QString& justMade, QStringList* removed, QString* error)
{
    // Oldest first by the date in the name; regular files only, so a link is never followed.
    QMultiMap<QDate, QString> backups;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
        const QDate date = DatabaseBackup::dateOfFileName(name);
        if (date.isValid() && date <= today)
            backups.insert(date, name);
    }
    // Example: five dated backups with keep 3 give an excess of 2, so the two oldest go. A keep
    // below 1 is treated as 1.
    qsizetype excess = backups.size() - std::max(1, keep);
    for (auto it = backups.cbegin(); excess > 0 && it != backups.cend(); ++it) {
        // The backup just made is passed over without using up the excess, so the next oldest is
        // removed in its place.
        if (it.value() == justMade)
            continue;
        --excess;
        QFile file(dir.filePath(it.value()));
        if (!file.remove()) {
            if (error)
                *error = QStringLiteral("%1 could not be removed: %2")
                             .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
            // Stops at the first file that cannot be removed; files removed before it stay
            // removed.
            return false;
        }
        if (removed)
            *removed << it.value();
    }
    return true;
}

std::optional<Settings> dueNow()
{
    const Settings schedule = settings();
    if (!isDue(schedule, BackupStore::lastBackupDate(), Clock::today()))
        return std::nullopt;
    return schedule;
}

QString run(const Settings& schedule)
{
    if (schedule.folder.isEmpty())
        return failure(QStringLiteral("no folder is chosen for the backups"));
    QString target;
    QString error;
    if (!BackupStore::backUpOnSchedule(schedule.folder, &target, &error))
        return failure(error);
    // A prune failure does not undo the backup, and the text says the backup was made.
    if (!prune(schedule.folder, schedule.keep, Clock::today(), QFileInfo(target).fileName(), nullptr, &error))
        return QStringLiteral("Scheduled backup made, but older backups were not removed: %1").arg(error);
    return {};
}

QString runIfDue()
{
    const auto schedule = dueNow();
    return schedule ? run(*schedule) : QString();
}

} // namespace BackupSchedule
