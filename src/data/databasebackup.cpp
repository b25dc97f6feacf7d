#include "data/databasebackup.h"

#include "data/database.h"
#include "data/engine.h"
#include "data/filereplace.h"
#include "data/layout.h"
#include "data/postgresbackup.h"
#include "data/privatefiles.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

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

// A read-only connection of its own for one job, closed and removed when the job ends. Read-only,
// so that looking at a file never changes it, nor leaves a journal beside it.
class OwnConnection
{
public:
    explicit OwnConnection(const QString& filePath)
        : m_name(QStringLiteral("vantora-backup-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY"));
        // What the file holds is looked at, never run: its views and triggers call nothing unsafe.
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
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

// An empty file under a name of its own beside the target, readable by its owner only: creating
// it is where a folder that cannot be written is found, with the system's reason. SQLite writes
// into an empty file and keeps its mode.
bool createStagedFile(const QString& path, QString* error) { return PrivateFiles::createEmpty(path, error); }

// VACUUM INTO reads the database in one read transaction, so the copy is the state of one moment.
// It runs on a connection of its own: the program's connection may hold statements open.
bool writeCopy(const QString& source, const QString& staged, QString* error)
{
    if (!QFileInfo(source).isFile())
        return fail(error, QStringLiteral("the file %1 does not exist").arg(QDir::toNativeSeparators(source)));
    const OwnConnection connection(source);
    QSqlDatabase db = connection.db();
    if (!db.isOpen())
        return fail(error, db.lastError().text());
    QSqlQuery vacuum(db);
    if (!vacuum.prepare(QStringLiteral("VACUUM INTO ?")))
        return fail(error, vacuum.lastError().text());
    vacuum.addBindValue(staged);
    if (!vacuum.exec())
        return fail(error, vacuum.lastError().text());
    return true;
}

QString integrityProblem(QSqlDatabase& db)
{
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA integrity_check")))
        return QStringLiteral("it cannot be read as a database (%1)").arg(check.lastError().text());
    QStringList problems;
    while (check.next())
        problems << check.value(0).toString();
    if (problems != QStringList { QStringLiteral("ok") })
        return QStringLiteral("it failed the integrity check (%1)").arg(problems.join(QStringLiteral("; ")));
    return {};
}

} // namespace

QString fileName(const QDate& date)
{
    return QStringLiteral("Backup_Orvik-") + date.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral(".mdb");
}

QDate dateOfFileName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^Backup_Orvik-(\\d\\d-\\d\\d-\\d\\d\\d\\d)\\.mdb$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? QDate::fromString(match.captured(1), QStringLiteral("MM-dd-yyyy")) : QDate();
}

QString checkFile(const QString& filePath, QString* foreign)
{
    if (!QFileInfo(filePath).isFile())
        return QStringLiteral("the file does not exist");
    const OwnConnection connection(filePath);
    QSqlDatabase db = connection.db();
    if (!db.isOpen())
        return QStringLiteral("it cannot be opened (%1)").arg(db.lastError().text());
    const QString damage = integrityProblem(db);
    if (!damage.isEmpty())
        return damage;
    Layout::Standing standing;
    QString unread;
    if (!Layout::read(db, &standing, &unread))
        return QStringLiteral("it is not a hotel database: %1").arg(unread);
    if (standing.layout > Layout::kCurrent)
        return Layout::newerProblem(standing);
    const QString layout = Schema::checkLayout(db, foreign, Schema::Reading::Whole);
    if (!layout.isEmpty())
        return QStringLiteral("it is not a hotel database: %1").arg(layout);
    return {};
}

StagedCopy::StagedCopy(const QString& sourcePath, const QString& targetPath)
    : m_source(QFileInfo(sourcePath).absoluteFilePath())
    , m_target(QFileInfo(targetPath).absoluteFilePath())
{
    const QFileInfo target(m_target);
    m_staged = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.partial").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
}

StagedCopy::~StagedCopy()
{
    if (m_created)
        QFile::remove(m_staged);
}

bool StagedCopy::make(QString* error)
{
    if (!createStagedFile(m_staged, error))
        return false;
    m_created = true;
    if (!writeCopy(m_source, m_staged, error))
        return false;
    const QString problem = checkFile(m_staged);
    if (!problem.isEmpty())
        return fail(error, QStringLiteral("the copy is not sound: %1").arg(problem));
    return flushToDisk(m_staged, false, error);
}

bool StagedCopy::moveIntoPlace(QString* error)
{
    if (!m_created)
        return fail(error, QStringLiteral("no copy was made"));
    if (!replaceFile(m_staged, m_target, error))
        return false;
    m_created = false;
    return flushToDisk(QFileInfo(m_target).absolutePath(), true, error);
}

bool copyTo(const QString& targetPath, QString* error)
{
    if (DatabaseEngine::of(Database::conn()).isServer())
        return PostgresBackup::dump(Database::filePath(), targetPath, error);
    const QString source = Database::filePath();
    if (source.isEmpty())
        return fail(error, QStringLiteral("no database is open"));
    StagedCopy copy(source, targetPath);
    return copy.make(error) && copy.moveIntoPlace(error);
}

} // namespace DatabaseBackup
