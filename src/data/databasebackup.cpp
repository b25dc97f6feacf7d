#include "data/databasebackup.h"

#include "data/database.h"
#include "data/engine.h"
#include "data/postgresbackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace DatabaseBackup
{
namespace
{

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// A connection of its own for one job, closed and removed when the job ends.
class OwnConnection
{
public:
    explicit OwnConnection(const QString& filePath)
        : m_name(QStringLiteral("vantora-backup-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        db.open();
    }
    ~OwnConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    Q_DISABLE_COPY_MOVE(OwnConnection)

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// An empty file under a name of its own beside the target: creating it is where a folder that
// cannot be written is found, with the system's reason. SQLite writes into an empty file.
bool createPartialFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(error, file.errorString());
    return true;
}

// VACUUM INTO reads the database in one read transaction, so the copy is the state of one moment.
// It runs on a connection of its own: the program's connection may hold statements open.
bool writeCopy(const QString& source, const QString& partial, QString* error)
{
    const OwnConnection connection(source);
    QSqlDatabase db = connection.db();
    if (!db.isOpen())
        return fail(error, db.lastError().text());
    QSqlQuery vacuum(db);
    if (!vacuum.prepare(QStringLiteral("VACUUM INTO ?")))
        return fail(error, vacuum.lastError().text());
    vacuum.addBindValue(partial);
    if (!vacuum.exec())
        return fail(error, vacuum.lastError().text());
    return true;
}

bool checkCopy(const QString& partial, QString* error)
{
    const OwnConnection connection(partial);
    QSqlDatabase db = connection.db();
    if (!db.isOpen())
        return fail(error, db.lastError().text());
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA integrity_check")))
        return fail(error, check.lastError().text());
    QStringList problems;
    while (check.next())
        problems << check.value(0).toString();
    if (problems != QStringList { QStringLiteral("ok") })
        return fail(error, QStringLiteral("the copy failed its integrity check (%1)").arg(problems.join("; ")));
    return true;
}

// Replaces a file of the target's name in one step (std::filesystem::rename does on every system).
bool moveIntoPlace(const QString& partial, const QString& target, QString* error)
{
    std::error_code failure;
    std::filesystem::rename(
        std::filesystem::path(partial.toStdU16String()), std::filesystem::path(target.toStdU16String()), failure);
    if (failure)
        return fail(error, QString::fromStdString(failure.message()));
    return true;
}

} // namespace

QString fileName(const QDate& date)
{
    return QStringLiteral("Backup_Orvik-") + date.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral(".mdb");
}

bool copyTo(const QString& targetPath, QString* error)
{
    if (DatabaseEngine::of(Database::conn()).isServer())
        return PostgresBackup::dump(Database::filePath(), targetPath, error);
    const QString source = Database::filePath();
    if (source.isEmpty())
        return fail(error, QStringLiteral("no database is open"));
    const QFileInfo target(targetPath);
    const QString partial = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.partial").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    if (!createPartialFile(partial, error))
        return false;
    if (writeCopy(source, partial, error) && checkCopy(partial, error)
        && moveIntoPlace(partial, target.absoluteFilePath(), error))
        return true;
    QFile::remove(partial);
    return false;
}

} // namespace DatabaseBackup
