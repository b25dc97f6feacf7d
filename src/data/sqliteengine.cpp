#include "data/sqliteengine.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

QString SqliteEngine::normalized(const QString& location) const { return QFileInfo(location).absoluteFilePath(); }

QString SqliteEngine::displayName(const QString& location) const
{
    return QStringLiteral("file ") + QDir::toNativeSeparators(normalized(location));
}

bool SqliteEngine::exists(const QString& location) const { return QFileInfo(location).isFile(); }

QString SqliteEngine::open(const QString& connectionName, const QString& location) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(normalized(location));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return db.lastError().text();
    QSqlQuery pragma(db);
    // Nothing stored in the file (a view, a trigger) may call functions with side effects.
    if (!pragma.exec(QStringLiteral("PRAGMA trusted_schema = OFF"))
        || !pragma.exec(QStringLiteral("PRAGMA busy_timeout = 5000"))
        || !pragma.exec(QStringLiteral("PRAGMA synchronous = FULL")))
        return QStringLiteral("it is not a database (%1)").arg(pragma.lastError().text());
    return {};
}

QString SqliteEngine::columnType(Schema::ColumnKind kind) const
{
    switch (kind) {
    case Schema::ColumnKind::Number:
        return QStringLiteral("NUMERIC");
    case Schema::ColumnKind::Key:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    default:
        return QStringLiteral("TEXT");
    }
}

bool SqliteEngine::isBlank(const QSqlDatabase& db, QString* error) const
{
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")) || !tables.next()) {
        *error = tables.lastError().text();
        return false;
    }
    return tables.value(0).toInt() == 0;
}

bool SqliteEngine::columnNames(const QSqlDatabase& db, const QString& table, QStringList* names, QString* error) const
{
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Schema::quoted(table)))) {
        *error = info.lastError().text();
        return false;
    }
    while (info.next())
        *names << info.value(1).toString();
    return true;
}

// SQLite's count of rows changed through this connection, and its counter of commits made by
// other connections: while both stand still no table has changed.
QString SqliteEngine::changeMarkSql() const
{
    return QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version");
}

bool SqliteEngine::listObjects(const QSqlDatabase& db, QVector<SchemaObject>* objects, QString* error) const
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT type, lower(name), lower(tbl_name) FROM sqlite_master "
                                   "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next())
        objects->append({ query.value(0).toString(), query.value(1).toString(), query.value(2).toString() });
    return true;
}

QStringList SqliteEngine::indexNames(const QSqlDatabase& db) const
{
    QSqlQuery indexes(db);
    QStringList names;
    if (indexes.exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index'")))
        while (indexes.next())
            names << indexes.value(0).toString();
    return names;
}

bool SqliteEngine::begin(QSqlDatabase& db, QSqlError* error) const
{
    // The file's write lock from the start: a plain BEGIN would let two desks both read, then find
    // at their first write that the other holds the file, and one would fail at once instead of
    // waiting its turn (the busy timeout is not used for a lock taken over a read).
    QSqlQuery begin(db);
    if (begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    *error = begin.lastError();
    return false;
}

QStringList SqliteEngine::waitSettings(Wait wait) const
{
    return { wait == Wait::Upgrade ? QStringLiteral("PRAGMA busy_timeout = 60000")
                                   : QStringLiteral("PRAGMA busy_timeout = 5000") };
}

// AUTOINCREMENT keeps the last number of each table in sqlite_sequence, under the table's name.
bool SqliteEngine::lastKey(
    const QSqlDatabase& db, const QString& table, const QString&, qint64* last, QString* error) const
{
    *last = 0;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"))
        || !query.next()) {
        *error = query.lastError().text();
        return false;
    }
    if (query.value(0).toInt() == 0)
        return true;
    query.prepare(QStringLiteral("SELECT max(seq) FROM sqlite_sequence WHERE lower(name) = lower(?)"));
    query.addBindValue(table);
    if (!query.exec() || !query.next()) {
        *error = query.lastError().text();
        return false;
    }
    *last = query.value(0).toLongLong();
    return true;
}

bool SqliteEngine::setLastKey(
    const QSqlDatabase& db, const QString& table, const QString&, qint64 last, QString* error) const
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE lower(name) = lower(?)"));
    query.addBindValue(last);
    query.addBindValue(table);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    if (query.numRowsAffected() > 0)
        return true;
    query.prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
    query.addBindValue(createdName(table));
    query.addBindValue(last);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}
