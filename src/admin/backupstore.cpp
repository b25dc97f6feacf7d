/*
 * Copies the database through DatabaseBackup and records the copy in three settings and in the
 * user log. backUp puts the CHIEF check in front of the shared copyAndRecord; backUpOnSchedule
 * calls it directly. lastBackupDate reads the date setting back in the format dateText writes.
 */
#include "admin/backupstore.h"

#include "data/clock.h"
#include "data/databasebackup.h"
#include "data/formats.h"
#include "data/rights.h"
#include "data/userlog.h"
#include "settings/appsettings.h"

#include <QDir>
#include <QLocale>

namespace BackupStore
{
namespace
{

const QString kPath = QStringLiteral("BackupPath");
const QString kDate = QStringLiteral("BackupDate");
const QString kTime = QStringLiteral("BackupTime");

// AM and PM whatever the user's language: the stored text is read back as written.
QString timeText(const QTime& time) { return QLocale::c().toString(time, QStringLiteral("hh:mm:ss AP")); }
// Must match the format lastBackupDate parses, or the stored date reads back invalid.
QString dateText(const QDate& date) { return date.toString(QStringLiteral("MM - dd - yy")); }

bool copyAndRecord(const QString& folder, QString* targetPath, QString* error)
{
    const QDateTime moment = Clock::now();
    // One moment supplies the date in the file name and the recorded date and time, so they agree.
    const QString target = QDir::toNativeSeparators(QDir(folder).filePath(DatabaseBackup::fileName(moment.date())));
    // Set before copying, so the caller has the file name even when the copy fails.
    if (targetPath)
        *targetPath = target;
    QString reason;
    if (!DatabaseBackup::copyTo(target, &reason)) {
        if (error)
            *error = QStringLiteral("The backup %1 could not be made: %2").arg(target, reason);
        return false;
    }
    AppSettings::setValue(kPath, target);
    AppSettings::setValue(kDate, dateText(moment.date()));
    AppSettings::setValue(kTime, timeText(moment.time()));
    // By this point the settings already name this backup; a false here leaves them as written.
    if (!appendUserLog(QStringLiteral("Database Backup"), moment, &reason)) {
        if (error)
            *error = QStringLiteral("The backup %1 was made, but the user log could not record it: %2")
                         .arg(target, reason);
        return false;
    }
    return true;
}

} // namespace

// The stored year has two digits: every backup this program made is of this century.
QDate lastBackupDate()
{
    const QDate read = QDate::fromString(AppSettings::value(kDate), QStringLiteral("MM - dd - yy"));
    // Qt reads a two-digit year as 1900 to 1999, so 24 is read as 1924 and becomes 2024.
    return read.isValid() ? read.addYears(100) : QDate();
}

LastBackup lastBackup()
{
    return { AppSettings::value(kPath), lastBackupDate(), Formats::parseTime(AppSettings::value(kTime)) };
}

bool backUp(const QString& folder, QString* targetPath, QString* error)
{
    // Short-circuit: nothing is copied when Rights refuses.
    return Rights::check(Rights::Holder::Chief, QStringLiteral("back up the database"), error)
        && copyAndRecord(folder, targetPath, error);
}

bool backUpOnSchedule(const QString& folder, QString* targetPath, QString* error)
{
    return copyAndRecord(folder, targetPath, error);
}

} // namespace BackupStore
