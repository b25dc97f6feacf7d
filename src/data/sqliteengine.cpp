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
        || !pragma.exec(QStringLiteral("PRAGMA synchronous = FULL"))
        // An INSERT OR REPLACE deleting a row of history meets its guard (Schema::Table::keepsHistory).
        || !pragma.exec(QStringLiteral("PRAGMA recursive_triggers = ON")))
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

// Everything in the schema table, SQLite's own tables too: a name beginning with sqlite_ is no
// reason to trust an object (one can be written in with PRAGMA writable_schema). Left out are only
// the automatic indexes of UNIQUE and PRIMARY KEY constraints, which have no text of their own:
// the table's text, compared whole, holds their constraint.
bool SqliteEngine::listObjects(const QSqlDatabase& db, QVector<SchemaObject>* objects, QString* error) const
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT type, lower(name), lower(tbl_name), coalesce(sql, '') FROM sqlite_master "
                                   "WHERE NOT (type = 'index' AND sql IS NULL "
                                   "AND name LIKE 'sqlite\\_autoindex\\_%' ESCAPE '\\')"))) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next())
        objects->append({ query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
            Schema::normalisedSql(query.value(3).toString()) });
    return true;
}

QVector<SchemaObject> SqliteEngine::expectedObjects(int layout) const
{
    QVector<SchemaObject> made;
    // SQLite's own: the counts of AUTOINCREMENT, and ANALYZE's statistics.
    for (const char* own : { "CREATE TABLE sqlite_sequence(name,seq)", "CREATE TABLE sqlite_stat1(tbl,idx,stat)",
             "CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)" }) {
        const QString sql = QString::fromLatin1(own);
        const QString name = sql.section(QLatin1Char(' '), 2, 2).section(QLatin1Char('('), 0, 0);
        made.append({ QStringLiteral("table"), name, name, Schema::normalisedSql(sql) });
    }
    for (const Schema::Table& t : Schema::tablesOfLayout(layout)) {
        made.append({ QStringLiteral("table"), t.name.toLower(), t.name.toLower(),
            Schema::normalisedSql(Schema::createTableStatement(*this, t)) });
        for (const Made& guard : guardObjects(t))
            made.append({ guard.kind, guard.name, guard.table, Schema::normalisedSql(guard.sql) });
    }
    for (const QString& statement : Schema::indexStatementsOfLayout(layout)) {
        const Schema::IndexForm form = Schema::indexForm(statement);
        made.append({ QStringLiteral("index"), form.name, form.table, Schema::normalisedSql(statement) });
    }
    return made;
}

QVector<DatabaseEngine::Made> SqliteEngine::guardObjects(const Schema::Table& table) const
{
    if (!table.keepsHistory)
        return {};
    const QString name = table.name.toLower();
    const QString on = QLatin1Char('"') + createdName(table.name) + QLatin1Char('"');
    const QString refusal
        = QStringLiteral("BEGIN SELECT RAISE(ABORT, '%1 keeps history: its rows are never changed or deleted'); END")
              .arg(table.name);
    QString when;
    if (!table.fillableOnce.isEmpty()) {
        const QString first = Schema::quoted(table.fillableOnce.first());
        QStringList kept { QStringLiteral("old.%1 IS NULL AND new.%1 IS NOT NULL").arg(first),
            QStringLiteral("new.rowid IS old.rowid") };
        for (const Schema::Column& c : table.columns)
            if (!table.fillableOnce.contains(c.name))
                kept << QStringLiteral("new.%1 IS old.%1").arg(Schema::quoted(c.name));
        when = QStringLiteral(" WHEN NOT (%1)").arg(kept.join(QLatin1String(" AND ")));
    }
    return {
        { QStringLiteral("trigger"), name + QLatin1String("_keep_update"), name,
            QStringLiteral("CREATE TRIGGER %1_keep_update BEFORE UPDATE ON %2%3 %4").arg(name, on, when, refusal) },
        { QStringLiteral("trigger"), name + QLatin1String("_keep_delete"), name,
            QStringLiteral("CREATE TRIGGER %1_keep_delete BEFORE DELETE ON %2 %3").arg(name, on, refusal) },
    };
}

namespace
{

// SQLite makes sqlite_sequence with the first AUTOINCREMENT table; a file may have none.
bool holdsSequenceTable(const QSqlDatabase& db, bool* holds, QString* error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"))
        || !query.next()) {
        *error = query.lastError().text();
        return false;
    }
    *holds = query.value(0).toInt() > 0;
    return true;
}

} // namespace

bool SqliteEngine::keyCounts(const QSqlDatabase& db, QVector<KeyCount>* counts, QString* error) const
{
    bool counted = false;
    if (!holdsSequenceTable(db, &counted, error))
        return false;
    if (!counted)
        return true;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT name, seq, typeof(seq) = 'integer' FROM sqlite_sequence"))) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        KeyCount count { query.value(0).toString(), {}, query.value(1).toLongLong(), query.value(2).toBool() };
        if (const Schema::Table* table = Schema::findTable(count.table))
            for (const Schema::Column& c : table->columns)
                if (c.kind == Schema::ColumnKind::Key)
                    count.column = c.name;
        counts->append(count);
    }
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
    bool counted = false;
    if (!holdsSequenceTable(db, &counted, error))
        return false;
    if (!counted)
        return true;
    QSqlQuery query(db);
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
