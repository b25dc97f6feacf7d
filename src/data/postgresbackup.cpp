#include "data/postgresbackup.h"

#include "data/filereplace.h"
#include "data/privatefiles.h"
#include "data/toolrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace PostgresBackup
{
namespace
{

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// How a tool is pointed at a database: the URI without its password, and the password, if the
// URI held one, in the tool's environment.
struct Target {
    QString uri;
    QProcessEnvironment environment;
};

Target targetOf(const QString& databaseUri)
{
    Target target { databaseUri, {} };
    QUrl url(databaseUri);
    if (!url.password().isEmpty()) {
        target.environment.insert(QStringLiteral("PGPASSWORD"), url.password());
        url.setPassword({});
        target.uri = url.toString(QUrl::FullyEncoded);
    }
    return target;
}

QString dbnameArgument(const Target& target) { return QStringLiteral("--dbname=") + target.uri; }

// Counts what a database holds beyond the server's own schemas: tables, sequences, views, types.
std::optional<int> objectsIn(const Target& target, QString* error)
{
    const QString count = QStringLiteral(
        "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg_toast%'");
    const ToolRunner::Outcome outcome = ToolRunner::run(QStringLiteral("psql"),
        { QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--tuples-only"),
            QStringLiteral("--no-align"), QStringLiteral("--command=") + count, dbnameArgument(target) },
        target.environment);
    bool number = false;
    const int objects = outcome.output.trimmed().toInt(&number);
    if (!outcome.ok || !number) {
        fail(error, outcome.ok ? QStringLiteral("the database could not be looked into") : outcome.problem);
        return std::nullopt;
    }
    return objects;
}

// Reads the archive's table of contents: an archive pg_restore cannot read is no backup.
bool checkArchive(const QString& path, QString* error)
{
    const ToolRunner::Outcome outcome
        = ToolRunner::run(QStringLiteral("pg_restore"), { QStringLiteral("--list"), path }, {});
    if (!outcome.ok)
        return fail(error, QStringLiteral("the archive cannot be read back (%1)").arg(outcome.problem));
    if (!outcome.output.contains(QLatin1String("TABLE DATA")))
        return fail(error, QStringLiteral("the archive holds no table data"));
    return true;
}

} // namespace

bool dump(const QString& databaseUri, const QString& targetPath, QString* error)
{
    const Target target = targetOf(databaseUri);
    const QFileInfo file(targetPath);
    if (!file.absoluteDir().exists())
        return fail(error, QStringLiteral("the folder %1 does not exist").arg(file.absolutePath()));
    const QString partial = file.absoluteDir().filePath(
        QStringLiteral(".%1.%2.partial").arg(file.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    // Creating the file here is where a folder that cannot be written is found, with the system's
    // reason, as for a backup of a database file; pg_dump then writes into it.
    if (!PrivateFiles::createEmpty(partial, error))
        return false;
    const ToolRunner::Outcome outcome = ToolRunner::run(QStringLiteral("pg_dump"),
        { QStringLiteral("--format=custom"), QStringLiteral("--file=") + partial, dbnameArgument(target) },
        target.environment);
    // On the disk before it replaces the backup of the same name, and the rename on the disk after.
    const bool done = (outcome.ok || fail(error, outcome.problem)) && checkArchive(partial, error)
        && flushToDisk(partial, false, error) && replaceFile(partial, file.absoluteFilePath(), error);
    if (!done) {
        QFile::remove(partial);
        return false;
    }
    return flushToDisk(file.absolutePath(), true, error);
}

bool restore(const QString& archivePath, const QString& databaseUri, QString* error)
{
    if (!QFileInfo(archivePath).isFile())
        return fail(error, QStringLiteral("the archive %1 does not exist").arg(QDir::toNativeSeparators(archivePath)));
    const Target target = targetOf(databaseUri);
    const std::optional<int> objects = objectsIn(target, error);
    if (!objects)
        return false;
    if (*objects > 0)
        return fail(error, QStringLiteral("the database is not empty; an archive is restored only into a new one"));
    // The objects become the restoring user's: the desks of the new server need not have the
    // roles of the old one.
    const ToolRunner::Outcome outcome = ToolRunner::run(QStringLiteral("pg_restore"),
        { QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"),
            QStringLiteral("--no-privileges"), dbnameArgument(target), archivePath },
        target.environment);
    return outcome.ok || fail(error, outcome.problem);
}

} // namespace PostgresBackup
