/*
 * Chooses between two engine objects that are made once and shared. The choice goes by the URI
 * prefix of a location or by the driver name of an open connection. describe() turns the server's
 * two timeout codes into a message for the clerk.
 */
#include "data/engine.h"

#include "data/postgresqlengine.h"
#include "data/sqliteengine.h"

#include <QSqlError>

namespace
{

// Every lookup returns a reference to one of these, so callers never own or delete an engine.
const SqliteEngine kSqlite;
const PostgresqlEngine kPostgresql;

} // namespace

bool DatabaseEngine::isServerAddress(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

const DatabaseEngine& DatabaseEngine::forLocation(const QString& location)
{
    if (isServerAddress(location))
        return kPostgresql;
    return kSqlite;
}

const DatabaseEngine& DatabaseEngine::of(const QSqlDatabase& db)
{
    // Only the QPSQL driver counts as the server; a connection with any other driver is handled as
    // SQLite.
    if (db.driverName() == QLatin1String("QPSQL"))
        return kPostgresql;
    return kSqlite;
}

QString DatabaseEngine::describe(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    // lock_not_available (lock_timeout ran out), query_canceled (statement_timeout ran out)
    if (code == QLatin1String("55P03") || code == QLatin1String("57014"))
        return QStringLiteral("Another desk is holding the database; try again.");
    return error.text();
}
