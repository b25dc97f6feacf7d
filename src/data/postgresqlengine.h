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
        QStringList options; // further libpq settings from the query (sslmode=require, ...)
    };
    // Reads the address; false with the reason when it is not one the program can use.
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

    QStringList indexNames(const QSqlDatabase& db) const override;
    QString changeMarkSql() const override;
    bool begin(QSqlDatabase& db, QSqlError* error) const override;
};
