/*
 * Restores a SQLite hotel database from a backup file, keeping the current one first. restore()
 * refuses a server connection, a user below chief and a backup that inspect() finds unsound. It
 * then copies the database beside itself and stages the backup beside it. swapIn() closes the
 * shared connection, moves the staged file over the database and attaches again.
 */
#include "data/databaserestore.h"

#include "data/engine.h"

#include "data/database.h"
#include "data/databasebackup.h"
#include "data/rights.h"
#include "data/textrules.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace DatabaseRestore
{
namespace
{

// Empty unless setBeforeRenameHook() filled it; restore() calls it after staging the backup and
// before the swap.
std::function<void()>& beforeRenameHook()
{
    static std::function<void()> hook;
    return hook;
}

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// The hotel's name and the latest log date, on a read-only connection of its own that trusts
// nothing in the file to run.
void readDetails(const QString& path, BackupDetails& details)
{
    // A fresh name per call, so this connection never meets the shared one or another job's.
    const QString name = QStringLiteral("vantora-restore-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            // The name is read only once trusted_schema is off; one character past the shown
            // length lets cut() mark it shortened.
            if (query.exec(QStringLiteral("PRAGMA trusted_schema = OFF"))
                && query.exec(QStringLiteral("SELECT substr(HotelName, 1, %1) FROM Company_Table LIMIT 1")
                                  .arg(TextRules::kShownHotelName + 1))
                && query.next())
                details.hotelName
                    = TextRules::cut(TextRules::printable(query.value(0).toString()), TextRules::kShownHotelName);
            // An empty log table gives NULL, which reads as an invalid date.
            if (query.exec(QStringLiteral("SELECT max(LogDate) FROM userlog_Table")) && query.next())
                details.lastActivity = QDate::fromString(query.value(0).toString(), Qt::ISODate);
        }
        db.close();
    }
    // Outside the block, so the connection is removed only after its last QSqlDatabase handle has
    // gone.
    QSqlDatabase::removeDatabase(name);
}

// A journal beside the database belongs to a writer that is still at work (or crashed in the
// middle of a write): SQLite would apply it to whatever file carries the name next.
QString journalBeside(const QString& databasePath)
{
    // Both SQLite's rollback journal and its WAL file count; the first one found is named in the
    // refusal.
    for (const char* suffix : { "-journal", "-wal" }) {
        if (QFileInfo::exists(databasePath + QLatin1String(suffix)))
            return databasePath + QLatin1String(suffix);
    }
    return {};
}

// With the shared connection closed: the staged copy takes the database's name. Whatever
// happens, the shared connection is opened again on the file then in place.
bool swapIn(DatabaseBackup::StagedCopy& incoming, const QString& database, QString* error)
{
    // Closed first, so the rename replaces a file that nothing of this program holds open.
    Database::detach();
    QString reason;
    bool swapped = false;
    const QString journal = journalBeside(database);
    if (!journal.isEmpty())
        reason = QStringLiteral("another program is writing to the database (%1 exists)")
                     .arg(QDir::toNativeSeparators(journal));
    else
        swapped = incoming.moveIntoPlace(&reason);
    // Attached again whether or not the swap happened, so the program keeps a connection to
    // whichever file now carries the name.
    const QString reopened = Database::attach(database);
    if (!reopened.isEmpty())
        reason = reason.isEmpty() ? reopened : reason + QStringLiteral("; ") + reopened;
    // OpenDatabase() runs only on a good attach, and its error is used only when nothing else went
    // wrong.
    if (reopened.isEmpty() && !Database::OpenDatabase() && reason.isEmpty())
        reason = Database::lastError();
    if (!reason.isEmpty())
        return fail(error, swapped ? QStringLiteral("the backup was put in place, but %1").arg(reason) : reason);
    return true;
}

} // namespace

BackupDetails inspect(const QString& backupPath)
{
    BackupDetails details;
    details.problem = DatabaseBackup::checkFile(backupPath, &details.foreignObject);
    if (details.problem.isEmpty())
        readDetails(backupPath, details);
    return details;
}

QString refusal(const QString& backupPath, const BackupDetails& details)
{
    if (!details.foreignObject.isEmpty())
        return QStringLiteral("The backup holds %1; it was not restored, and nothing was changed.")
            .arg(details.foreignObject);
    return QStringLiteral("The file %1 cannot be restored: %2.")
        .arg(QDir::toNativeSeparators(backupPath), details.problem);
}

QString keptCopyName(const QDateTime& moment)
{
    return QStringLiteral("Orvik-before-restore-") + moment.toString(QStringLiteral("yyyy-MM-dd-HHmmss"))
        + QStringLiteral(".mdb");
}

QString refusalForDatabaseInUse()
{
    // Empty for a database file, which is what restore() goes on with.
    if (!DatabaseEngine::of(Database::conn()).isServer())
        return {};
    return QStringLiteral("Only a database file can be restored here; this desk uses the server database %1.\n"
                          "A server database is restored with pg_restore into an empty database.")
        .arg(Database::filePath());
}

bool restore(const QString& backupPath, const QDateTime& moment, QString* keptPath, QString* error)
{
    const QString database = Database::filePath();
    if (database.isEmpty())
        return fail(error, QStringLiteral("no database is open"));
    const QString serverInUse = refusalForDatabaseInUse();
    if (!serverInUse.isEmpty())
        return fail(error, serverInUse);
    QString refused;
    if (!Rights::check(Rights::Holder::Chief, QStringLiteral("restore a backup"), &refused))
        return fail(error, refused);
    const BackupDetails details = inspect(backupPath);
    if (!details.problem.isEmpty())
        return fail(error, refusal(backupPath, details));

    // The current database is copied beside itself before anything changes; *keptPath is set even
    // when that copy then fails.
    const QString kept = QFileInfo(database).absoluteDir().filePath(keptCopyName(moment));
    if (keptPath)
        *keptPath = kept;
    QString reason;
    if (!DatabaseBackup::copyTo(kept, &reason))
        return fail(error,
            QStringLiteral("The database could not be kept as %1: %2").arg(QDir::toNativeSeparators(kept), reason));

    // Returning early drops incoming, whose destructor removes the staged file and leaves the
    // database untouched.
    DatabaseBackup::StagedCopy incoming(backupPath, database);
    if (!incoming.make(&reason))
        return fail(error, QStringLiteral("The backup could not be copied beside the database: %1").arg(reason));
    if (beforeRenameHook())
        beforeRenameHook()();
    if (!swapIn(incoming, database, &reason))
        return fail(error, QStringLiteral("The backup could not be restored: %1").arg(reason));
    return true;
}

// Moved in, so a later call replaces the hook, and an empty function turns it off.
void setBeforeRenameHook(std::function<void()> hook) { beforeRenameHook() = std::move(hook); }

} // namespace DatabaseRestore
