#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class DatabaseEngine;
class QSqlDatabase;

// The tables of the hotel database: the eighteen every hotel file has held from the start, and the
// tables added since, which a database made earlier gets when it is opened. Column order is part of
// the contract: screens read and write columns by their position.
namespace Schema
{

enum class ColumnKind {
    Text,
    Number,
    Date, // stored as ISO text, yyyy-MM-dd
    Time, // stored as HH:mm:ss
    Key, // numbered by the database on insert
};

struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Text;
};

struct Table {
    QString name;
    QVector<Column> columns;
    bool addedLater = false; // not among the first eighteen: made at open when missing
    QStringList firstRows = {}; // the rows a table starts with, as constant INSERT statements

    int columnIndex(const QString& columnName) const; // case-insensitive; -1 when absent
    QString quotedName() const; // safe in SQL text on either engine ("3bedroom_table")
};

// A table or column name quoted for SQL text. Written in lower case: SQLite matches names
// without regard to case, and PostgreSQL holds them in lower case.
QString quoted(const QString& identifier);

const QVector<Table>& tables();
// The table of that name, compared without regard to case; nullptr when unknown.
const Table* findTable(const QString& name);
const Table& table(const QString& name); // asserts the table exists

// The tables and the indexes the screens search by, as that engine makes them.
QStringList createStatements(const DatabaseEngine& engine);
QStringList indexStatements(); // the indexes alone, each made only when missing
// Makes the indexes a file made by an earlier version lacks. Empty on success, else the reason
// (a read-only file, for one: it still works, its searches are slower).
QString addMissingIndexes(const QSqlDatabase& db);

// Makes the tables added later that an older database lacks, each with its indexes. Empty on
// success, else the reason.
QString addMissingTables(const QSqlDatabase& db);

// Empty when the open file holds every one of the first eighteen tables, and every table added
// later that it holds, with exactly its columns in order, and nothing the program does not make
// (see foreignObject); otherwise what is wrong. When that is an object the program does not make,
// *foreign, if given, describes it.
QString checkLayout(const QSqlDatabase& db, QString* foreign = nullptr);

// The first object of the database that the program does not make, described for a message
// ("a trigger, tr_x,"): anything but its tables, its indexes and what its engine adds for them.
// Empty when there is none. *error is set when the objects cannot be read.
QString foreignObject(const QSqlDatabase& db, QString* error);

} // namespace Schema
