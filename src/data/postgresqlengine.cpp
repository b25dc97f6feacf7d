#include "data/postgresqlengine.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

namespace
{

const QString kPasswordInAddress
    = QStringLiteral("the address holds a password; give it in PGPASSWORD or in ~/.pgpass instead, "
                     "never on the command line or in the settings");

// The libpq settings an address may carry besides host, port, user and database.
const QStringList& knownOptionKeys()
{
    static const QStringList keys { QStringLiteral("sslmode"), QStringLiteral("sslrootcert"), QStringLiteral("sslcert"),
        QStringLiteral("sslkey"), QStringLiteral("sslcrl"), QStringLiteral("connect_timeout"),
        QStringLiteral("application_name"), QStringLiteral("target_session_attrs"), QStringLiteral("gssencmode"),
        QStringLiteral("channel_binding"), QStringLiteral("requirepeer") };
    return keys;
}

// The settings an address may carry; anything else is refused, and never shown.
bool isPassedOn(const QString& key)
{
    return key == QLatin1String("host") || key == QLatin1String("port") || key == QLatin1String("user")
        || knownOptionKeys().contains(key);
}

bool mentionsPassword(const QString& text) { return text.contains(QLatin1String("password"), Qt::CaseInsensitive); }

// A value in libpq's quoted form: in single quotes, backslashes and quotes escaped.
QString quotedValue(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

bool refuse(QString* error, const QString& reason)
{
    *error = reason;
    return false;
}

} // namespace

bool PostgresqlEngine::parse(const QString& location, Address* address, QString* error)
{
    const QUrl url(location, QUrl::StrictMode);
    const QUrlQuery query(url);
    if (!url.isValid() || url.path().size() < 2)
        return refuse(error, QStringLiteral("it is not an address of the form postgresql://user@host:port/dbname"));
    if (!url.password(QUrl::FullyDecoded).isEmpty() || mentionsPassword(url.userName(QUrl::FullyDecoded))
        || mentionsPassword(url.path(QUrl::FullyDecoded)) || mentionsPassword(url.host(QUrl::FullyDecoded)))
        return refuse(error, kPasswordInAddress);
    *address = {};
    address->user = url.userName(QUrl::FullyDecoded);
    address->host = url.host(QUrl::FullyDecoded);
    address->port = url.port(5432);
    address->databaseName = url.path(QUrl::FullyDecoded).mid(1);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (mentionsPassword(key) || mentionsPassword(value))
            return refuse(error, kPasswordInAddress);
        if (key == QLatin1String("host"))
            address->host = value;
        else if (key == QLatin1String("port"))
            address->port = value.toInt();
        else if (key == QLatin1String("user"))
            address->user = value;
        else if (!knownOptionKeys().contains(key))
            return refuse(error, QStringLiteral("the address names a setting Vantora does not pass on (%1)").arg(key));
        else if (value.contains(QLatin1Char(';')))
            return refuse(error, QStringLiteral("the setting %1 in the address holds a semicolon").arg(key));
        else
            address->options.append({ key, value });
    }
    return true;
}

QString PostgresqlEngine::Address::connectOptions() const
{
    // A desk whose network went away is noticed within about a minute, not after hours.
    QStringList written { QStringLiteral("keepalives=1"), QStringLiteral("keepalives_idle=30"),
        QStringLiteral("keepalives_interval=10"), QStringLiteral("keepalives_count=3") };
    for (const auto& [key, value] : options)
        written << key + QLatin1Char('=') + quotedValue(value);
    return written.join(QLatin1Char(';'));
}

QStringList PostgresqlEngine::sessionSettings()
{
    return { QStringLiteral("SET lock_timeout = '5s'"), QStringLiteral("SET statement_timeout = '60s'") };
}

// Never shows a password, not even one given by mistake, nor a setting the program does not pass on.
QString PostgresqlEngine::displayName(const QString& location) const
{
    QUrl url(location);
    if (!url.isValid())
        return QStringLiteral("at the address given");
    const QUrlQuery query(url);
    const auto decoded = query.queryItems(QUrl::FullyDecoded);
    const auto encoded = query.queryItems(QUrl::PrettyDecoded);
    QUrlQuery shown;
    for (qsizetype i = 0; i < decoded.size(); ++i)
        if (isPassedOn(decoded[i].first) && !mentionsPassword(decoded[i].second))
            shown.addQueryItem(encoded[i].first, encoded[i].second);
    url.setQuery(shown);
    return url.adjusted(QUrl::RemovePassword).toString();
}

QString PostgresqlEngine::open(const QString& connectionName, const QString& location) const
{
    Address address;
    QString error;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!db.isValid())
        return QStringLiteral("the PostgreSQL driver of Qt is not installed (Debian package libqt6sql6-psql)");
    if (!parse(location, &address, &error))
        return error;
    db.setUserName(address.user);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.databaseName);
    db.setConnectOptions(address.connectOptions());
    // Amounts come back as numbers, as they do from SQLite, not as decimal text.
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!db.open())
        return db.lastError().text().trimmed();
    for (const QString& setting : sessionSettings()) {
        QSqlQuery query(db);
        if (!query.exec(setting))
            return query.lastError().text().trimmed();
    }
    return {};
}

QString PostgresqlEngine::columnType(Schema::ColumnKind kind) const
{
    switch (kind) {
    case Schema::ColumnKind::Number:
        return QStringLiteral("numeric");
    case Schema::ColumnKind::Key:
        return QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    default: // compared and sorted byte by byte, as SQLite does, whatever the server's locale
        return QStringLiteral("text COLLATE \"C\"");
    }
}

QString PostgresqlEngine::trailingColumns() const
{
    return QStringLiteral("rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE");
}

// Change detection: a counter per server process that writes, bumped by a statement trigger on
// every table. A counter becomes visible to other desks only when its writer commits, together
// with the rows it counts (a sequence would show before the commit and let a reader take the old
// rows for new). Each writer bumps its own row, so concurrent writers never wait on each other.
QStringList PostgresqlEngine::afterCreateStatements() const
{
    QStringList statements {
        QStringLiteral("CREATE TABLE vantora_changes (backend integer PRIMARY KEY, n bigint NOT NULL)"),
        QStringLiteral("CREATE FUNCTION vantora_count_change() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "INSERT INTO vantora_changes AS c VALUES (pg_backend_pid(), 1) "
                       "ON CONFLICT (backend) DO UPDATE SET n = c.n + 1; RETURN NULL; END $$"),
    };
    for (const Schema::Table& table : Schema::tables())
        statements << afterAddTableStatements(table);
    return statements;
}

QStringList PostgresqlEngine::afterAddTableStatements(const Schema::Table& table) const
{
    return { QStringLiteral("CREATE TRIGGER vantora_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE "
                            "ON %1 FOR EACH STATEMENT EXECUTE FUNCTION vantora_count_change()")
                 .arg(table.quotedName()) };
}

bool PostgresqlEngine::isBlank(const QSqlDatabase& db, QString* error) const
{
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                    "WHERE table_schema = current_schema()"))
        || !tables.next()) {
        *error = tables.lastError().text();
        return false;
    }
    return tables.value(0).toInt() == 0;
}

bool PostgresqlEngine::columnNames(
    const QSqlDatabase& db, const QString& table, QStringList* names, QString* error) const
{
    QSqlQuery info(db);
    info.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"));
    info.addBindValue(createdName(table));
    if (!info.exec()) {
        *error = info.lastError().text();
        return false;
    }
    while (info.next())
        *names << info.value(0).toString();
    if (!names->isEmpty() && names->last() == QLatin1String("rowid"))
        names->removeLast();
    return true;
}

QString PostgresqlEngine::changeMarkSql() const
{
    return QStringLiteral("SELECT coalesce(sum(n), 0), 0 FROM vantora_changes");
}

namespace
{
constexpr auto kChangeTable = "vantora_changes";
constexpr auto kChangeFunction = "vantora_count_change";
constexpr auto kChangeTrigger = "vantora_changed";
} // namespace

bool PostgresqlEngine::listObjects(const QSqlDatabase& db, QVector<SchemaObject>* objects, QString* error) const
{
    // Relations (tables, views, indexes, sequences...), triggers made by hand, functions,
    // procedures, rules, row policies and types of the schema the desks use.
    const QString sql = QStringLiteral(
        "SELECT CASE c.relkind WHEN 'r' THEN 'table' WHEN 'p' THEN 'table' WHEN 'i' THEN 'index' "
        "WHEN 'I' THEN 'index' WHEN 'S' THEN 'sequence' WHEN 'v' THEN 'view' WHEN 'm' THEN 'view' "
        "WHEN 'f' THEN 'foreign table' ELSE 'type' END, lower(c.relname), lower(coalesce(t.relname, '')) "
        "FROM pg_class c LEFT JOIN pg_index x ON x.indexrelid = c.oid LEFT JOIN pg_class t ON t.oid = x.indrelid "
        "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind <> 't' "
        "UNION ALL SELECT 'trigger', lower(g.tgname), lower(c.relname) FROM pg_trigger g "
        "JOIN pg_class c ON c.oid = g.tgrelid "
        "WHERE c.relnamespace = current_schema()::regnamespace AND NOT g.tgisinternal "
        "UNION ALL SELECT 'function', lower(p.proname), '' FROM pg_proc p "
        "WHERE p.pronamespace = current_schema()::regnamespace "
        "UNION ALL SELECT 'rule', lower(rulename), lower(tablename) FROM pg_rules WHERE schemaname = current_schema() "
        "UNION ALL SELECT 'policy', lower(policyname), lower(tablename) FROM pg_policies "
        "WHERE schemaname = current_schema() "
        "UNION ALL SELECT 'type', lower(y.typname), '' FROM pg_type y WHERE y.typnamespace = "
        "current_schema()::regnamespace "
        "AND y.typrelid = 0 AND y.typelem = 0");
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next())
        objects->append({ query.value(0).toString(), query.value(1).toString(), query.value(2).toString() });
    return true;
}

// The change table and its key, the function and triggers counting changes, and for every table
// of the program its key, its rowid column's unique index and the sequences of its numbered columns.
bool PostgresqlEngine::isOwnObject(const SchemaObject& object) const
{
    const auto ourTable
        = [](const QString& name) { return name == QLatin1String(kChangeTable) || Schema::findTable(name) != nullptr; };
    if (object.kind == QLatin1String("table"))
        return object.name == QLatin1String(kChangeTable);
    if (object.kind == QLatin1String("function"))
        return object.name == QLatin1String(kChangeFunction);
    if (object.kind == QLatin1String("trigger"))
        return object.name == QLatin1String(kChangeTrigger) && Schema::findTable(object.table);
    if (object.kind == QLatin1String("index"))
        return ourTable(object.table)
            && (object.name == object.table + QLatin1String("_pkey")
                || object.name == object.table + QLatin1String("_rowid_key"));
    if (object.kind == QLatin1String("sequence")) {
        const Schema::Table* table = nullptr;
        for (const Schema::Table& candidate : Schema::tables())
            if (object.name.startsWith(candidate.name.toLower() + QLatin1Char('_')))
                table = &candidate;
        if (!table || !object.name.endsWith(QLatin1String("_seq")))
            return false;
        const QString column = object.name.mid(table->name.size() + 1).chopped(4);
        return (column == QLatin1String("rowid")
            || (table->columnIndex(column) >= 0
                && table->columns[table->columnIndex(column)].kind == Schema::ColumnKind::Key));
    }
    return false;
}

QStringList PostgresqlEngine::indexNames(const QSqlDatabase& db) const
{
    QSqlQuery indexes(db);
    QStringList names;
    if (indexes.exec(QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = current_schema()")))
        while (indexes.next())
            names << indexes.value(0).toString();
    return names;
}

bool PostgresqlEngine::begin(QSqlDatabase& db, QSqlError* error) const
{
    // Writing transactions of all desks take one lock first (an advisory lock, released by the
    // server when the transaction ends, however it ends), so they run one after another as they do
    // on a SQLite file. In the default isolation each statement reads what was committed before it
    // began: once the lock is held, everything the desk before did is seen.
    constexpr qint64 kWriterLock = 0x56616e746f7261; // "Vantora"; the same on every desk
    if (!db.transaction()) {
        *error = db.lastError();
        return false;
    }
    QSqlQuery lock(db);
    lock.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
    lock.addBindValue(kWriterLock);
    if (lock.exec())
        return true;
    *error = lock.lastError();
    db.rollback();
    return false;
}

QStringList PostgresqlEngine::waitSettings(Wait wait) const
{
    if (wait == Wait::Usual)
        return sessionSettings();
    return { QStringLiteral("SET lock_timeout = '60s'"), QStringLiteral("SET statement_timeout = '120s'") };
}

// A key column is an identity column: its sequence holds the last number handed out.
bool PostgresqlEngine::lastKey(
    const QSqlDatabase& db, const QString& table, const QString& column, qint64* last, QString* error) const
{
    *last = 0;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT coalesce(pg_sequence_last_value(pg_get_serial_sequence(?, ?)::regclass), 0)"));
    query.addBindValue(createdName(table));
    query.addBindValue(createdName(column));
    if (!query.exec() || !query.next()) {
        *error = query.lastError().text();
        return false;
    }
    *last = query.value(0).toLongLong();
    return true;
}

bool PostgresqlEngine::setLastKey(
    const QSqlDatabase& db, const QString& table, const QString& column, qint64 last, QString* error) const
{
    QSqlQuery query(db);
    // A sequence not yet used starts at 1: nothing to set.
    query.prepare(last > 0 ? QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?, true)")
                           : QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), 1, false)"));
    query.addBindValue(createdName(table));
    query.addBindValue(createdName(column));
    if (last > 0)
        query.addBindValue(last);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}
