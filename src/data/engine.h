#pragma once

#include "data/schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlError;

// One object a database holds: a table, an index, a trigger, a view, a function...
struct SchemaObject {
    QString kind; // "table", "index", "trigger", "view", "function", "sequence", "rule", "policy", ...
    QString name; // in lower case
    QString table; // the table it belongs to, in lower case; empty for a free-standing object
    QString definition; // its stored form, in Schema::normalisedSql's form
};

// Everything that differs between the two database engines the program runs on: one SQLite file
// for a single desk, or a PostgreSQL server that several desks share. The stores send the same
// SQL text to both; only what is listed here is engine-specific.
class DatabaseEngine
{
public:
    virtual ~DatabaseEngine() = default;

    // The engine of a database location: a PostgreSQL URI
    // (postgresql://user@host:port/dbname, ?host=/socket/folder) or else a file path.
    static const DatabaseEngine& forLocation(const QString& location);
    // The engine behind an open connection.
    static const DatabaseEngine& of(const QSqlDatabase& db);
    static bool isServerAddress(const QString& location);
    // The text a clerk is shown for a failed statement: a wait for another desk that ran out (the
    // server's lock or statement time limit) says so; anything else is the engine's own text.
    static QString describe(const QSqlError& error);

    virtual bool isServer() const = 0;
    // The location as the program keeps it (a file path made absolute).
    virtual QString normalized(const QString& location) const = 0;
    // What a message calls the location: "file /path/Orvik.mdb", or the server address.
    virtual QString displayName(const QString& location) const = 0;
    // False when the location plainly is not there (a missing file); a server is asked on open.
    virtual bool exists(const QString& location) const = 0;
    // Adds a connection of that name for the location and opens it. Empty text on success,
    // otherwise why not; the connection is then left for the caller to remove.
    virtual QString open(const QString& connectionName, const QString& location) const = 0;

    // Creating the tables: the name a table or column gets, and the SQL type of a column kind.
    virtual QString createdName(const QString& name) const = 0;
    virtual QString columnType(Schema::ColumnKind kind) const = 0;
    // Appended to every table's columns, after the last one (the layout check ignores it).
    virtual QString trailingColumns() const = 0;
    // Run after the tables are made: what change detection needs.
    virtual QStringList afterCreateStatements() const = 0;
    // Run after one table is added to a database already set up: its part of change detection.
    virtual QStringList afterAddTableStatements(const Schema::Table& table) const = 0;
    // True when the database holds no table at all (a server database not yet set up).
    virtual bool isBlank(const QSqlDatabase& db, QString* error) const = 0;

    // The names of the table's columns in order, without the trailing ones; empty when the table
    // is missing. False with the reason when the database cannot be read.
    virtual bool columnNames(
        const QSqlDatabase& db, const QString& table, QStringList* names, QString* error) const = 0;

    // Every object of the database with its stored form (SQLite: the file's, its own sqlite_*
    // objects included; PostgreSQL: those of every schema but the server's own, named with their
    // schema outside the current one). False with the reason when they cannot be read.
    virtual bool listObjects(const QSqlDatabase& db, QVector<SchemaObject>* objects, QString* error) const = 0;
    // Every object the program and the engine make in a database of that layout, in the stored
    // form it must have there. A database may lack some: tables, indexes and guards added later
    // are made when it is opened.
    virtual QVector<SchemaObject> expectedObjects(int layout) const = 0;

    // What makes a table keeping history (Schema::Table::keepsHistory) refuse changes in the
    // database itself; nothing for another table. Made in this order; making one again where it
    // is already is an error, except for a function (made by CREATE OR REPLACE).
    struct Made {
        QString kind; // "trigger", "function"
        QString name; // in lower case
        QString table; // in lower case; empty for a function
        QString sql;
    };
    virtual QVector<Made> guardObjects(const Schema::Table& table) const = 0;

    // The counts a database keeps of the numbers it has handed out (sqlite_sequence, sequences).
    struct KeyCount {
        QString table; // as the database names it
        QString column;
        qint64 last = 0;
        bool whole = true; // false when the count is not a whole number
    };
    virtual bool keyCounts(const QSqlDatabase& db, QVector<KeyCount>* counts, QString* error) const = 0;
    // True when a column of that kind holds text in this engine (its length can be measured).
    virtual bool holdsText(Schema::ColumnKind kind) const = 0;

    // The names of the indexes the database holds, in lower case.
    virtual QStringList indexNames(const QSqlDatabase& db) const = 0;

    // A query giving two numbers that both stand still while no table changed, as seen by this
    // connection: its own writes and everything other connections have committed.
    virtual QString changeMarkSql() const = 0;

    // Begins a transaction on the connection; the one place where its isolation and locking are
    // chosen (see Transaction). False with the engine's error when it could not be begun.
    virtual bool begin(QSqlDatabase& db, QSqlError* error) const = 0;

    // How long a statement of the connection waits for another desk's lock: the usual few
    // seconds, or long enough for another desk's upgrade of the layout (LayoutUpgrade) to end.
    enum class Wait { Usual, Upgrade };
    virtual QStringList waitSettings(Wait wait) const = 0;

    // The last number the key column (ColumnKind::Key) of the table has handed out, 0 when none;
    // and setting it, so that the next one follows `last` (a table made again keeps its count).
    // False with the reason.
    virtual bool lastKey(
        const QSqlDatabase& db, const QString& table, const QString& column, qint64* last, QString* error) const = 0;
    virtual bool setLastKey(
        const QSqlDatabase& db, const QString& table, const QString& column, qint64 last, QString* error) const = 0;
};
