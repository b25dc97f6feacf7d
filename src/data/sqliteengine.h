/*
 * Gives the single-file engine's answers to DatabaseEngine. Most SQL-forming hooks are inline and
 * empty because SQLite needs nothing beyond the plain statements, while file handling, catalogue
 * reading and key counters are worked out in sqliteengine.cpp. Names are kept exactly as written,
 * so a table's created name equals its schema name; guardObjects and setLastKey both build on
 * that.
 */
#pragma once

#include "data/engine.h"

// One database file beside the program (or wherever --database points): the single-desk engine.
class SqliteEngine final : public DatabaseEngine
{
public:
    bool isServer() const override { return false; }
    QString normalized(const QString& location) const override;
    QString displayName(const QString& location) const override;
    bool exists(const QString& location) const override;
    QString open(const QString& connectionName, const QString& location) const override;

    // SQLite matches names without regard to case, so no folding is needed here; the guard
    // triggers quote this name in their ON clause.
    QString createdName(const QString& name) const override { return name; }
    QString columnType(Schema::ColumnKind kind) const override;
    QString trailingColumns() const override { return {}; }
    QStringList afterCreateStatements() const override { return {}; }
    QStringList afterAddTableStatements(const Schema::Table&) const override { return {}; }
    bool isBlank(const QSqlDatabase& db, QString* error) const override;
    bool columnNames(const QSqlDatabase& db, const QString& table, QStringList* names, QString* error) const override;

    bool listObjects(const QSqlDatabase& db, QVector<SchemaObject>* objects, QString* error) const override;
    QVector<SchemaObject> expectedObjects(int layout) const override;
    QVector<Made> guardObjects(const Schema::Table& table) const override;
    bool keyCounts(const QSqlDatabase& db, QVector<KeyCount>* counts, QString* error) const override;
    // Every column but the INTEGER PRIMARY KEY one, which SQLite keeps as integers, is reported as
    // able to hold text.
    bool holdsText(Schema::ColumnKind kind) const override { return kind != Schema::ColumnKind::Key; }
    QStringList indexNames(const QSqlDatabase& db) const override;
    QString changeMarkSql() const override;
    bool begin(QSqlDatabase& db, QSqlError* error) const override;
    QStringList waitSettings(Wait wait) const override;
    bool lastKey(const QSqlDatabase& db, const QString& table, const QString& column, qint64* last,
        QString* error) const override;
    bool setLastKey(const QSqlDatabase& db, const QString& table, const QString& column, qint64 last,
        QString* error) const override;
};
