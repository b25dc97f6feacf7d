/*
 * Gives a desk's server role its rights on the hotel's tables. statements() builds the GRANT and
 * REVOKE text from Schema::tables(), and give() runs it in the connection's current schema.
 * grant() first checks the engine, the role name and that the connection owns the tables, then
 * runs give() inside one transaction. grantAgain() finds the roles that already hold INSERT on
 * company_table and gives each of them the rights again, for use after the owner has remade or
 * added tables.
 */
#include "data/deskrights.h"

#include "data/engine.h"
#include "data/schema.h"
#include "data/transaction.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace DeskRights
{
namespace
{

// The desks count their changes here (see PostgresqlEngine::changeMarkSql).
const QString kChangeCounter = QStringLiteral("vantora_changes");

// The name goes between double quotes exactly as given, so the server keeps its case rather than
// folding it.
QString quotedRole(const QString& role) { return QLatin1Char('"') + role + QLatin1Char('"'); }

// What the desks may do with a table's rows: a table keeping history takes new rows only (and the
// columns filled once, which its guard allows); the layout's own record is only read.
QString rowRights(const Schema::Table& table)
{
    // The layout record is matched without regard to case before the history check, so it stays
    // read-only whatever its other settings.
    if (table.name.compare(QLatin1String("Layout_Table"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT");
    // For example, a history table with no fillable-once columns gets "SELECT, INSERT"; one with
    // such columns also gets UPDATE, and its guard limits which columns may change.
    if (table.keepsHistory)
        return table.fillableOnce.isEmpty() ? QStringLiteral("SELECT, INSERT")
                                            : QStringLiteral("SELECT, INSERT, UPDATE");
    return QStringLiteral("SELECT, INSERT, UPDATE, DELETE");
}

// Reads only the first column of the first row. No rows still counts as success, with an empty
// QVariant; *error is set only when the statement fails.
bool firstValue(const QSqlDatabase& db, const QString& sql, QVariant* value, QString* error)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        *error = query.lastError().text();
        return false;
    }
    *value = query.next() ? query.value(0) : QVariant();
    return true;
}

// Stops at the first failing statement and returns its error tagged with the role. Undoing the
// statements already run is left to the transaction that surrounds the call.
bool give(const QSqlDatabase& db, const QString& role, QString* error)
{
    QVariant schema;
    if (!firstValue(db, QStringLiteral("SELECT current_schema()"), &schema, error))
        return false;
    for (const QString& statement : statements(role, schema.toString())) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            *error = QStringLiteral("%1 (%2)").arg(query.lastError().text(), role);
            return false;
        }
    }
    return true;
}

} // namespace

// The name must start with a lower-case letter or _ and be at most 63 characters long. "desk_2"
// passes; "Desk" and "1desk" fail.
bool isRoleName(const QString& role)
{
    static const QRegularExpression name(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return name.match(role).hasMatch();
}

// Every table first loses all its rights and then gets its own set, so rights left from an earlier
// grant do not stay. With 10 tables this gives 1 + 2×10 + 4 = 25 statements.
QStringList statements(const QString& role, const QString& schema)
{
    const QString to = quotedRole(role);
    QStringList sql { QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(quotedRole(schema), to) };
    for (const Schema::Table& table : Schema::tables()) {
        sql << QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(table.quotedName(), to);
        sql << QStringLiteral("GRANT %1 ON %2 TO %3").arg(rowRights(table), table.quotedName(), to);
    }
    // The change counter is named without a schema, so the server finds it through the
    // connection's search path.
    sql << QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(kChangeCounter, to);
    sql << QStringLiteral("GRANT SELECT, INSERT, UPDATE ON %1 TO %2").arg(kChangeCounter, to);
    sql << QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2").arg(quotedRole(schema), to);
    sql << QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(quotedRole(schema), to);
    return sql;
}

QString grant(const QSqlDatabase& db, const QString& role)
{
    if (!DatabaseEngine::of(db).isServer())
        return QStringLiteral("a database file has no roles: only a server database gives rights to the desks");
    if (!isRoleName(role))
        return QStringLiteral("\"%1\" is not a role name (lower-case letters, digits and _ only)").arg(role);
    if (!ownsTables(db))
        return QStringLiteral("only the role owning the tables (%1) may give the desks their rights")
            .arg(tablesOwner(db));
    QString error;
    // All of give()'s statements run as one transaction, so a failure part-way does not leave the
    // role with only some of its rights.
    if (!Transaction::run(
            db, [&](QString* why) { return give(db, role, why); }, &error))
        return QStringLiteral("the role %1 was not given the desks' rights: %2").arg(role, error);
    return {};
}

// pg_has_role with 'USAGE' is true for the owner and for members of the owning role. When
// company_table is missing there is no row, and the result is false; it is also false when the
// query fails.
bool ownsTables(const QSqlDatabase& db)
{
    if (!DatabaseEngine::of(db).isServer())
        return true;
    QVariant owns;
    QString error;
    return firstValue(db,
               QStringLiteral("SELECT pg_has_role(relowner, 'USAGE') FROM pg_class "
                              "WHERE oid = to_regclass('company_table')"),
               &owns, &error)
        && owns.toBool();
}

QString tablesOwner(const QSqlDatabase& db)
{
    if (!DatabaseEngine::of(db).isServer())
        return {};
    QVariant owner;
    QString error;
    // A failure is ignored here, so a failed query or a missing company_table yields empty text.
    firstValue(db,
        QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = to_regclass('company_table')"),
        &owner, &error);
    return owner.toString();
}

bool grantAgain(const QSqlDatabase& db, QString* error)
{
    // On a file, or for a role that does not own the tables, there is nothing to do, and the
    // result is still success.
    if (!DatabaseEngine::of(db).isServer() || !ownsTables(db))
        return true;
    QSqlQuery holders(db);
    // A holder is any role with INSERT on company_table other than the owner and grantee 0
    // (PUBLIC).
    if (!holders.exec(QStringLiteral("SELECT DISTINCT pg_get_userbyid(a.grantee) FROM pg_class c, "
                                     "aclexplode(c.relacl) a WHERE c.oid = to_regclass('company_table') "
                                     "AND a.privilege_type = 'INSERT' AND a.grantee NOT IN (0, c.relowner)"))) {
        *error = holders.lastError().text();
        return false;
    }
    // All the names are read before any grant runs, so the result set is finished before the same
    // connection sends more statements.
    QStringList roles;
    while (holders.next())
        roles << holders.value(0).toString();
    for (const QString& role : std::as_const(roles))
        if (!give(db, role, error))
            return false;
    return true;
}

} // namespace DeskRights
