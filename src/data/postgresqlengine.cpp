#include "data/postgresqlengine.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

namespace
{

// Used both for a password in the user part and for the word anywhere in user, host, path or
// query, so a query key such as password= is refused as well.
const QString kPasswordInAddress
    = QStringLiteral("the address holds a password; give it in PGPASSWORD or in ~/.pgpass instead, "
                     "never on the command line or in the settings");

// The libpq settings an address may carry besides host, port, user and database.
const QStringList& knownOptionKeys()
{
    // Only these keys reach connectOptions(); host, port and user are taken apart in parse()
    // because QSqlDatabase has setters of its own for them.
    static const QStringList keys { QStringLiteral("sslmode"), QStringLiteral("sslrootcert"), QStringLiteral("sslcert"),
        QStringLiteral("sslkey"), QStringLiteral("sslcrl"), QStringLiteral("connect_timeout"),
        QStringLiteral("application_name"), QStringLiteral("target_session_attrs"), QStringLiteral("gssencmode"),
        QStringLiteral("channel_binding"), QStringLiteral("requirepeer") };
    return keys;
}

// The settings an address may carry; anything else is refused, and never shown.
bool isPassedOn(const QString& key)
{
    // Used by displayName() alone: an item failing here is dropped from the shown address, e.g.
    // ?sslmode=require&foo=1 is shown as ?sslmode=require.
    return key == QLatin1String("host") || key == QLatin1String("port") || key == QLatin1String("user")
        || knownOptionKeys().contains(key);
}

// A case-insensitive substring test, so 'PassWord', 'mypassword' and 'passwordfile' all count.
bool mentionsPassword(const QString& text) { return text.contains(QLatin1String("password"), Qt::CaseInsensitive); }

// A value in libpq's quoted form: in single quotes, backslashes and quotes escaped.
QString quotedValue(QString value)
{
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash just put before each quote. Example: it's becomes 'it\'s'.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// Writes through error without a check, so callers pass a real pointer; returns false so a check
// can end with return refuse(...).
bool refuse(QString* error, const QString& reason)
{
    *error = reason;
    return false;
}

} // namespace

bool PostgresqlEngine::parse(const QString& location, Address* address, QString* error)
{
    // StrictMode makes a malformed escape or a disallowed character an invalid URL instead of one
    // Qt repairs.
    const QUrl url(location, QUrl::StrictMode);
    const QUrlQuery query(url);
    // The path must be at least '/x': none, or a bare '/', leaves no database name.
    if (!url.isValid() || url.path().size() < 2)
        return refuse(error, QStringLiteral("it is not an address of the form postgresql://user@host:port/dbname"));
    if (!url.password(QUrl::FullyDecoded).isEmpty() || mentionsPassword(url.userName(QUrl::FullyDecoded))
        || mentionsPassword(url.path(QUrl::FullyDecoded)) || mentionsPassword(url.host(QUrl::FullyDecoded)))
        return refuse(error, kPasswordInAddress);
    *address = {};
    address->user = url.userName(QUrl::FullyDecoded);
    address->host = url.host(QUrl::FullyDecoded);
    // 5432 only when the authority names no port; a port= item below still overrides it.
    address->port = url.port(5432);
    address->databaseName = url.path(QUrl::FullyDecoded).mid(1);
    // Items are read in order, so a repeated host, port or user keeps its last value, while a
    // repeated option key is appended each time.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (mentionsPassword(key) || mentionsPassword(value))
            return refuse(error, kPasswordInAddress);
        // Any key other than host, port and user must be a known option with no ';' in its value,
        // because connectOptions() separates settings with semicolons and one inside a value would
        // split it.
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

// Keepalives come first, then each kept option with its value quoted; 30 s idle plus 3 probes 10 s
// apart is the minute. Example: [(sslmode, require)] gives
// keepalives=1;keepalives_idle=30;keepalives_interval=10;keepalives_count=3;sslmode='require'.
QString PostgresqlEngine::Address::connectOptions() const
{
    // A desk whose network went away is noticed within about a minute, not after hours.
    QStringList written { QStringLiteral("keepalives=1"), QStringLiteral("keepalives_idle=30"),
        QStringLiteral("keepalives_interval=10"), QStringLiteral("keepalives_count=3") };
    for (const auto& [key, value] : options)
        written << key + QLatin1Char('=') + quotedValue(value);
    return written.join(QLatin1Char(';'));
}

// Run by open() on each new connection and returned by waitSettings() for the usual wait: a lock
// is waited for at most 5 s, a statement runs at most 60 s.
QStringList PostgresqlEngine::sessionSettings()
{
    return { QStringLiteral("SET lock_timeout = '5s'"), QStringLiteral("SET statement_timeout = '60s'") };
}

// Never shows a password, not even one given by mistake, nor a setting the program does not pass on.
QString PostgresqlEngine::displayName(const QString& location) const
{
    // An address that does not parse is never echoed back, only a fixed phrase.
    QUrl url(location);
    if (!url.isValid())
        return QStringLiteral("at the address given");
    const QUrlQuery query(url);
    // Items are judged in decoded form, so percent-escaped letters cannot hide a password, yet
    // shown in their encoded form; both lists come from the same query and are read side by side
    // by index.
    const auto decoded = query.queryItems(QUrl::FullyDecoded);
    const auto encoded = query.queryItems(QUrl::PrettyDecoded);
    QUrlQuery shown;
    for (qsizetype i = 0; i < decoded.size(); ++i)
        if (isPassedOn(decoded[i].first) && !mentionsPassword(decoded[i].second))
            shown.addQueryItem(encoded[i].first, encoded[i].second);
    url.setQuery(shown);
    // RemovePassword drops a password in the user part; the query was filtered above.
    return url.adjusted(QUrl::RemovePassword).toString();
}

// Returns an empty text on success, else the reason. The connection is registered under
// connectionName first, so it stays registered when a later step fails.
QString PostgresqlEngine::open(const QString& connectionName, const QString& location) const
{
    Address address;
    QString error;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    // False when Qt has no QPSQL driver to load.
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
    // The parsed settings are applied before opening; the session settings then run on the open
    // connection, and the first that fails ends open() with its error.
    if (!db.open())
        return db.lastError().text().trimmed();
    for (const QString& setting : sessionSettings()) {
        QSqlQuery query(db);
        if (!query.exec(setting))
            return query.lastError().text().trimmed();
    }
    return {};
}

// An identity BY DEFAULT is filled by the server when an insert gives no value, yet still takes an
// explicit one; numeric amounts are read back as doubles through the policy set in open().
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

// GENERATED ALWAYS refuses any given value, so every row of every table is numbered by the server
// as it is inserted; columnNames() leaves this column out of what it reports.
QString PostgresqlEngine::trailingColumns() const
{
    return QStringLiteral("rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE");
}

// Change detection: a counter per server process that writes, bumped by a statement trigger on
// every table. A counter becomes visible to other desks only when its writer commits, together
// with the rows it counts (a sequence would show before the commit and let a reader take the old
// rows for new). Each writer bumps its own row, so concurrent writers never wait on each other.
namespace
{

// These names are also spelled out literally in afterCreateStatements(), afterAddTableStatements()
// and kCountChangeBody; expectedObjects() checks the server against these constants, so all must
// change together.
constexpr auto kChangeTable = "vantora_changes";
constexpr auto kChangeFunction = "vantora_count_change";
constexpr auto kChangeTrigger = "vantora_changed";
constexpr auto kKeepFunction = "vantora_keep_history";

// Runs once per writing statement: the first bump of a server process inserts its row with n = 1,
// later ones add 1. The return value of an AFTER statement trigger is ignored, hence NULL.
const QString kCountChangeBody = QStringLiteral(" BEGIN INSERT INTO vantora_changes AS c VALUES (pg_backend_pid(), 1) "
                                                "ON CONFLICT (backend) DO UPDATE SET n = c.n + 1; RETURN NULL; END ");

// The rows of a table keeping history are never changed or deleted, except the columns a table
// fills once (Schema::Table::fillableOnce), while the first of them is empty.
QString keepHistoryBody()
{
    // One IF per history table with fill-once columns; it lets an UPDATE through only when the
    // first of them was NULL and is now set, and the row minus all fill-once keys is unchanged.
    // Every other UPDATE or DELETE, and TRUNCATE, falls through to the RAISE. Example: columns
    // [Paid, PaidAt] of Bills give a test on 'bills' with ->> 'paid' and ARRAY['paid', 'paidat'].
    QString body = QStringLiteral(" BEGIN ");
    for (const Schema::Table& t : Schema::tables()) {
        if (!t.keepsHistory || t.fillableOnce.isEmpty())
            continue;
        QStringList once;
        for (const QString& column : t.fillableOnce)
            once << QLatin1Char('\'') + column.toLower() + QLatin1Char('\'');
        const QString columns = QStringLiteral("ARRAY[%1]").arg(once.join(QLatin1String(", ")));
        body += QStringLiteral("IF TG_OP = 'UPDATE' AND TG_TABLE_NAME = '%1' AND to_jsonb(OLD) ->> %2 IS NULL "
                               "AND to_jsonb(NEW) ->> %2 IS NOT NULL AND to_jsonb(NEW) - %3 = to_jsonb(OLD) - %3 "
                               "THEN RETURN NEW; END IF; ")
                    .arg(t.name.toLower(), once.first(), columns);
    }
    return body
        + QStringLiteral("RAISE EXCEPTION '% keeps history: its rows are never changed or deleted', TG_TABLE_NAME; "
                         "END ");
}

// A function as pg_get_functiondef shows it (in the current schema, whose name is left out).
QString storedFunction(const QString& name, const QString& body)
{
    // Written with CREATE OR REPLACE and $function$ quotes so the text equals what listObjects()
    // reads back for the function.
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $function$%2$function$")
        .arg(name, body);
}

} // namespace

QStringList PostgresqlEngine::afterCreateStatements() const
{
    // The change table and counting function are made once, then every table gets its change
    // trigger; the history guards are not in this list but come from guardObjects().
    QStringList statements {
        QStringLiteral("CREATE TABLE vantora_changes (backend integer PRIMARY KEY, n bigint NOT NULL)"),
        QStringLiteral("CREATE FUNCTION vantora_count_change() RETURNS trigger LANGUAGE plpgsql AS $$%1$$")
            .arg(kCountChangeBody),
    };
    for (const Schema::Table& table : Schema::tables())
        statements << afterAddTableStatements(table);
    return statements;
}

QStringList PostgresqlEngine::afterAddTableStatements(const Schema::Table& table) const
{
    // FOR EACH STATEMENT: a write touching many rows bumps the counter once, and TRUNCATE, which
    // row triggers do not see, bumps it too.
    return { QStringLiteral("CREATE TRIGGER vantora_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE "
                            "ON %1 FOR EACH STATEMENT EXECUTE FUNCTION vantora_count_change()")
                 .arg(table.quotedName()) };
}

// Blank means no table in the current schema. A failed query also returns false, with *error set,
// so a caller tells failure from a schema with tables by the error.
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

// Columns in declared order with the trailing rowid dropped, so the list matches the program's own
// columns; names are appended to *names, which is not cleared.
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

// Sums the counts of all server processes; each committed writing statement on any desk raises it,
// while uncommitted ones stay unseen. The second column is a constant 0.
QString PostgresqlEngine::changeMarkSql() const
{
    return QStringLiteral("SELECT coalesce(sum(n), 0), 0 FROM vantora_changes");
}

// One row per object: kind, name, owning table and a definition passed through
// Schema::normalisedSql. Tables list columns with type, collation, not null, identity, generated
// and default, then their constraints sorted by text, then flags for row security, non-permanent
// storage and partitioning. Indexes, triggers and functions use the server's own definition with
// the current schema's prefix removed; sequences their parameters. Rules, policies, standalone
// types and event triggers carry no definition; toast tables are left out.
bool PostgresqlEngine::listObjects(const QSqlDatabase& db, QVector<SchemaObject>* objects, QString* error) const
{
    // Every schema but the server's own; an object outside the current schema is named with its
    // schema, so that none is taken for one of the program's. Definitions leave out the current
    // schema's name, as the program's statements do.
    const QString sql = QStringLiteral(
        "WITH ns AS (SELECT oid, CASE WHEN oid = current_schema()::regnamespace THEN '' ELSE nspname || '.' END "
        "AS prefix FROM pg_namespace WHERE nspname NOT IN ('pg_catalog', 'information_schema') "
        "AND nspname NOT LIKE 'pg\\_toast%' AND nspname NOT LIKE 'pg\\_temp\\_%'), "
        "here AS (SELECT quote_ident(current_schema()) || '.' AS name) "
        "SELECT CASE c.relkind WHEN 'r' THEN 'table' WHEN 'p' THEN 'table' WHEN 'i' THEN 'index' "
        "WHEN 'I' THEN 'index' WHEN 'S' THEN 'sequence' WHEN 'v' THEN 'view' WHEN 'm' THEN 'view' "
        "WHEN 'f' THEN 'foreign table' ELSE 'type' END, ns.prefix || lower(c.relname), "
        "CASE WHEN c.relkind IN ('r', 'p') THEN ns.prefix || lower(c.relname) "
        "WHEN c.relkind IN ('i', 'I') THEN ns.prefix || lower(t.relname) ELSE '' END, "
        "CASE WHEN c.relkind IN ('r', 'p') THEN "
        "coalesce((SELECT string_agg(a.attname || ' ' || format_type(a.atttypid, a.atttypmod) "
        "|| coalesce(' collate ' || (SELECT l.collname FROM pg_collation l WHERE l.oid = a.attcollation), '') "
        "|| CASE WHEN a.attnotnull THEN ' not null' ELSE '' END "
        "|| CASE a.attidentity WHEN 'a' THEN ' generated always as identity' "
        "WHEN 'd' THEN ' generated by default as identity' ELSE '' END "
        "|| CASE WHEN a.attgenerated <> '' THEN ' generated' ELSE '' END "
        "|| CASE WHEN a.atthasdef THEN ' default' ELSE '' END, ', ' ORDER BY a.attnum) "
        "FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped), '') "
        "|| coalesce((SELECT string_agg('; ' || pg_get_constraintdef(k.oid), '' "
        "ORDER BY pg_get_constraintdef(k.oid)) FROM pg_constraint k WHERE k.conrelid = c.oid), '') "
        "|| CASE WHEN c.relrowsecurity THEN '; row level security' ELSE '' END "
        "|| CASE WHEN c.relpersistence <> 'p' THEN '; not logged' ELSE '' END "
        "|| CASE WHEN c.relkind = 'p' OR c.relispartition THEN '; partitioned' ELSE '' END "
        "WHEN c.relkind IN ('i', 'I') THEN replace(pg_get_indexdef(c.oid), here.name, '') "
        "WHEN c.relkind = 'S' THEN (SELECT format_type(q.seqtypid, NULL) || ' increment ' || q.seqincrement "
        "|| ' min ' || q.seqmin || ' max ' || q.seqmax || ' start ' || q.seqstart || ' cache ' || q.seqcache "
        "|| CASE WHEN q.seqcycle THEN ' cycle' ELSE '' END FROM pg_sequence q WHERE q.seqrelid = c.oid) "
        "ELSE '' END "
        "FROM pg_class c JOIN ns ON ns.oid = c.relnamespace CROSS JOIN here "
        "LEFT JOIN pg_index x ON x.indexrelid = c.oid LEFT JOIN pg_class t ON t.oid = x.indrelid "
        "WHERE c.relkind <> 't' "
        "UNION ALL SELECT 'trigger', ns.prefix || lower(g.tgname), ns.prefix || lower(c.relname), "
        "replace(pg_get_triggerdef(g.oid), here.name, '') || ' enabled ' || g.tgenabled::text "
        "FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid JOIN ns ON ns.oid = c.relnamespace CROSS JOIN here "
        "WHERE NOT g.tgisinternal "
        "UNION ALL SELECT CASE p.prokind WHEN 'p' THEN 'procedure' WHEN 'a' THEN 'aggregate' ELSE 'function' END, "
        "ns.prefix || lower(p.proname), '', "
        "CASE WHEN p.prokind IN ('f', 'p') THEN replace(pg_get_functiondef(p.oid), here.name, '') ELSE '' END "
        "FROM pg_proc p JOIN ns ON ns.oid = p.pronamespace CROSS JOIN here "
        "UNION ALL SELECT 'rule', ns.prefix || lower(r.rulename), ns.prefix || lower(c.relname), '' "
        "FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class JOIN ns ON ns.oid = c.relnamespace "
        "WHERE r.rulename <> '_RETURN' "
        "UNION ALL SELECT 'policy', ns.prefix || lower(o.polname), ns.prefix || lower(c.relname), '' "
        "FROM pg_policy o JOIN pg_class c ON c.oid = o.polrelid JOIN ns ON ns.oid = c.relnamespace "
        "UNION ALL SELECT 'type', ns.prefix || lower(y.typname), '', '' FROM pg_type y "
        "JOIN ns ON ns.oid = y.typnamespace WHERE y.typrelid = 0 AND y.typelem = 0 "
        "UNION ALL SELECT 'event trigger', lower(evtname), '', '' FROM pg_event_trigger");
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next())
        objects->append({ query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
            Schema::normalisedSql(query.value(3).toString()) });
    return true;
}

// The change table, its function and triggers, and for every table of the program: its columns
// with their types (and the rowid column), its key and the rowid's unique index, the sequences of
// its numbered columns, its indexes and its guards; as the server shows them.
QVector<SchemaObject> PostgresqlEngine::expectedObjects(int layout) const
{
    // Built in the same shape, lower case and text as listObjects() reports, for the tables and
    // indexes of the given layout: each table yields itself, its key and rowid indexes, their
    // sequences and the change trigger, and a history table adds the guard function and its two
    // triggers.
    QVector<SchemaObject> made;
    const auto add = [&](const QString& kind, const QString& name, const QString& table, const QString& definition) {
        made.append({ kind, name, table, Schema::normalisedSql(definition) });
    };
    // A bigint identity sequence's default parameters in listObjects()' sequence text; the max is
    // 2^63 − 1.
    const QString sequence = QStringLiteral("bigint increment 1 min 1 max 9223372036854775807 start 1 cache 1");
    const QString changeTable = QLatin1String(kChangeTable);
    add(QStringLiteral("table"), changeTable, changeTable,
        QStringLiteral("backend integer not null, n bigint not null; primary key (backend)"));
    add(QStringLiteral("index"), changeTable + QLatin1String("_pkey"), changeTable,
        QStringLiteral("create unique index %1_pkey on %1 using btree (backend)").arg(changeTable));
    add(QStringLiteral("function"), QLatin1String(kChangeFunction), {},
        storedFunction(QLatin1String(kChangeFunction), kCountChangeBody));
    for (const Schema::Table& t : Schema::tablesOfLayout(layout)) {
        const QString name = t.name.toLower();
        QStringList columns;
        QStringList constraints;
        for (const Schema::Column& c : t.columns) {
            const QString column = c.name.toLower();
            switch (c.kind) {
            case Schema::ColumnKind::Number:
                columns << column + QLatin1String(" numeric");
                break;
            case Schema::ColumnKind::Key:
                columns << column + QLatin1String(" bigint not null generated by default as identity");
                constraints << QStringLiteral("primary key (%1)").arg(column);
                add(QStringLiteral("index"), name + QLatin1String("_pkey"), name,
                    QStringLiteral("create unique index %1_pkey on %1 using btree (%2)").arg(name, column));
                add(QStringLiteral("sequence"), QStringLiteral("%1_%2_seq").arg(name, column), {}, sequence);
                break;
            default:
                columns << column + QLatin1String(" text collate c");
            }
        }
        // The rowid comes after the program's columns, as trailingColumns() places it, and its
        // constraint after the key: listObjects() sorts constraints by text and 'primary key'
        // sorts before 'unique'.
        columns << QStringLiteral("rowid bigint not null generated always as identity");
        constraints << QStringLiteral("unique (rowid)");
        add(QStringLiteral("table"), name, name,
            columns.join(QLatin1String(", ")) + QLatin1String("; ") + constraints.join(QLatin1String("; ")));
        // The server's default names: table_pkey for a primary key's index, table_column_key for a
        // unique constraint's, table_column_seq for an identity's sequence.
        add(QStringLiteral("index"), name + QLatin1String("_rowid_key"), name,
            QStringLiteral("create unique index %1_rowid_key on %1 using btree (rowid)").arg(name));
        add(QStringLiteral("sequence"), name + QLatin1String("_rowid_seq"), {}, sequence);
        // The server's trigger text names events as insert, delete, update, truncate whatever
        // order they were created in, hence 'delete or update' here against 'UPDATE OR DELETE' at
        // creation; 'enabled o' is the tgenabled of a newly made trigger.
        add(QStringLiteral("trigger"), QLatin1String(kChangeTrigger), name,
            QStringLiteral("create trigger %1 after insert or delete or update or truncate on %2 for each statement "
                           "execute function %3() enabled o")
                .arg(QLatin1String(kChangeTrigger), name, QLatin1String(kChangeFunction)));
        if (!t.keepsHistory)
            continue;
        add(QStringLiteral("function"), QLatin1String(kKeepFunction), {},
            storedFunction(QLatin1String(kKeepFunction), keepHistoryBody()));
        add(QStringLiteral("trigger"), QLatin1String(kKeepFunction), name,
            QStringLiteral(
                "create trigger %1 before delete or update on %2 for each row execute function %1() enabled o")
                .arg(QLatin1String(kKeepFunction), name));
        add(QStringLiteral("trigger"), QLatin1String(kKeepFunction) + QLatin1String("_truncate"), name,
            QStringLiteral(
                "create trigger %1_truncate before truncate on %2 for each statement execute function %1() enabled o")
                .arg(QLatin1String(kKeepFunction), name));
    }
    // Each extra index statement of the layout is recast in the form pg_get_indexdef prints, with
    // the default btree method spelled out.
    for (const QString& statement : Schema::indexStatementsOfLayout(layout)) {
        const Schema::IndexForm form = Schema::indexForm(statement);
        add(QStringLiteral("index"), form.name, form.table,
            QStringLiteral("create %1index %2 on %3 using btree (%4)")
                .arg(form.unique ? QStringLiteral("unique ") : QString(), form.name, form.table, form.columns));
    }
    return made;
}

// Nothing for a table that does not keep history. Otherwise the shared guard function, rebuilt by
// CREATE OR REPLACE from the rules of every history table, so replacing it for one table keeps the
// other tables' exceptions, and this table's row trigger and truncate trigger.
QVector<DatabaseEngine::Made> PostgresqlEngine::guardObjects(const Schema::Table& table) const
{
    if (!table.keepsHistory)
        return {};
    const QString function = QLatin1String(kKeepFunction);
    const QString name = table.name.toLower();
    return {
        { QStringLiteral("function"), function, {},
            QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$%2$$")
                .arg(function, keepHistoryBody()) },
        { QStringLiteral("trigger"), function, name,
            QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OR DELETE ON %2 FOR EACH ROW EXECUTE FUNCTION %1()")
                .arg(function, table.quotedName()) },
        { QStringLiteral("trigger"), function + QLatin1String("_truncate"), name,
            QStringLiteral("CREATE TRIGGER %1_truncate BEFORE TRUNCATE ON %2 FOR EACH STATEMENT EXECUTE FUNCTION %1()")
                .arg(function, table.quotedName()) },
    };
}

// The sequences of the identity columns of the current schema, with the column each numbers.
bool PostgresqlEngine::keyCounts(const QSqlDatabase& db, QVector<KeyCount>* counts, QString* error) const
{
    // Sequences are tied to their columns through pg_depend: deptype 'a' is a serial's automatic
    // dependency, 'i' an identity's internal one. pg_sequences shows last_value NULL for a
    // sequence never used, hence 0.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral(
            "SELECT lower(t.relname), lower(a.attname), coalesce(s.last_value, 0) FROM pg_depend d "
            "JOIN pg_class q ON q.oid = d.objid AND q.relkind = 'S' JOIN pg_class t ON t.oid = d.refobjid "
            "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = d.refobjsubid "
            "JOIN pg_sequences s ON s.schemaname = current_schema() AND s.sequencename = q.relname "
            "WHERE q.relnamespace = current_schema()::regnamespace AND d.classid = 'pg_class'::regclass "
            "AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')"))) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next())
        counts->append({ query.value(0).toString(), query.value(1).toString(), query.value(2).toLongLong(), true });
    return true;
}

// A failed query gives an empty list, not an error.
QStringList PostgresqlEngine::indexNames(const QSqlDatabase& db) const
{
    QSqlQuery indexes(db);
    QStringList names;
    if (indexes.exec(QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = current_schema()")))
        while (indexes.next())
            names << indexes.value(0).toString();
    return names;
}

// The lock is taken inside the transaction and waited for under the session's lock_timeout; if it
// cannot be had, the transaction is rolled back and the lock query's error returned.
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

// Any wait other than Usual gets a minute for locks and two for statements.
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
    // *last is already 0, so it stays 0 on any failure below.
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

// With last > 0, setval(..., last, true) marks last as used, so the next key is last + 1: last 120
// gives 121. With 0 or less, setval(..., 1, false) makes the next key 1.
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
