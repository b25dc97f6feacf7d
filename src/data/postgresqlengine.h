#pragma once

#include "data/engine.h"

// A PostgreSQL database that several desks share, reached through the QPSQL driver at an address
// postgresql://user@host:port/dbname (?host=/socket/folder for a Unix socket). The password never
// travels in the address: libpq reads it from PGPASSWORD or ~/.pgpass itself.
//
// Tables and columns are made in lower case, the case PostgreSQL folds unquoted names to, so the
// SQL text of the stores (CheckIn_Table unquoted, "3bedroom_table" quoted) names them on both
// engines. Every table ends with a rowid column numbered by the server, standing in for SQLite's
// implicit one, which the stores order and delete by.
class PostgresqlEngine final : public DatabaseEngine
{
public:
    struct Address {
        QString user;
        QString host; // a host name, or the folder of a Unix socket
        int port = 5432;
        QString databaseName;
        QList<QPair<QString, QString>> options; // further libpq settings from the query (sslmode=require, ...)

        // The options as the driver passes them to libpq: known keys only, each value quoted,
        // then the keepalives every desk's connection has.
        QString connectOptions() const;
    };
    // Reads the address; false with the reason when it is not one the program can use. A password
    // is refused however it is given (user:password@, a password key, one inside another
    // option's value, percent-encoded), and so is an option the program does not know.
    static bool parse(const QString& location, Address* address, QString* error);

    bool isServer() const override { return true; }
    QString normalized(const QString& location) const override { return location; }
    QString displayName(const QString& location) const override;
    bool exists(const QString&) const override { return true; }
    QString open(const QString& connectionName, const QString& location) const override;

    QString createdName(const QString& name) const override { return name.toLower(); }
    QString columnType(Schema::ColumnKind kind) const override;
    QString trailingColumns() const override;
    QStringList afterCreateStatements() const override;
    QStringList afterAddTableStatements(const Schema::Table& table) const override;
    bool isBlank(const QSqlDatabase& db, QString* error) const override;
    bool columnNames(const QSqlDatabase& db, const QString& table, QStringList* names, QString* error) const override;

    bool listObjects(const QSqlDatabase& db, QVector<SchemaObject>* objects, QString* error) const override;
    QVector<SchemaObject> expectedObjects(int layout) const override;
    QVector<Made> guardObjects(const Schema::Table& table) const override;
    bool keyCounts(const QSqlDatabase& db, QVector<KeyCount>* counts, QString* error) const override;
    bool holdsText(Schema::ColumnKind kind) const override
    {
        return kind != Schema::ColumnKind::Number && kind != Schema::ColumnKind::Key;
    }
    QStringList indexNames(const QSqlDatabase& db) const override;
    QString changeMarkSql() const override;
    bool begin(QSqlDatabase& db, QSqlError* error) const override;
    QStringList waitSettings(Wait wait) const override;
    bool lastKey(const QSqlDatabase& db, const QString& table, const QString& column, qint64* last,
        QString* error) const override;
    bool setLastKey(const QSqlDatabase& db, const QString& table, const QString& column, qint64 last,
        QString* error) const override;

    // What every server connection sets once open: how long a statement waits for a lock another
    // desk holds, and how long any statement may run.
    static QStringList sessionSettings();
};
