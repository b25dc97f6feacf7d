#include "data/engine.h"

#include "data/postgresqlengine.h"
#include "data/sqliteengine.h"

namespace
{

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
    if (db.driverName() == QLatin1String("QPSQL"))
        return kPostgresql;
    return kSqlite;
}
