#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class DatabaseEngine;
class QSqlDatabase;

// The tables of the hotel database: the eighteen every hotel file has held from the start, and the
// tables added since, which a database made earlier gets when it is opened. Column order is part of
// the contract: screens read and write columns by their position.
//
// The database records the version of its layout (Layout_Table, see data/layout.h). tables() is the
// layout of this program (Layout::kCurrent); tablesOfLayout() gives an earlier one, as a database of
// that layout holds it before it is upgraded (see data/layoutupgrade.h).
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
    int sinceLayout = 1; // the first layout version that holds it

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

// The tables a database of that layout version (1 to Layout::kCurrent) holds, each with the
// columns it had then; a table added later may be missing from it, as from any database.
QVector<Table> tablesOfLayout(int layout);
// One table as that layout held it (asserts the layout holds it).
Table tableOfLayout(const QString& name, int layout);

// The tables and the indexes the screens search by, as that engine makes them.
QStringList createStatements(const DatabaseEngine& engine);
QStringList indexStatements(); // the indexes alone, each made only when missing
// Makes the indexes a file made by an earlier version lacks. Empty on success, else the reason
// (a read-only file, for one: it still works, its searches are slower).
QString addMissingIndexes(const QSqlDatabase& db);

// Makes the tables added later that a database of the program's layout lacks, each with its
// indexes. Empty on success, else the reason. An older layout is upgraded first (LayoutUpgrade).
QString addMissingTables(const QSqlDatabase& db);
// What adds one table to a database already set up: the table, its first rows and the engine's
// part of change detection.
QStringList addTableStatements(const DatabaseEngine& engine, const Table& table);

// Empty when the open file holds every one of the first eighteen tables, and every table added
// later that it holds, with exactly its columns in order as its layout version (data/layout.h)
// has them, and nothing the program does not make (see foreignObject); otherwise what is wrong. A
// layout newer than the program's is wrong. When that is an object the program does not make,
// *foreign, if given, describes it.
QString checkLayout(const QSqlDatabase& db, QString* foreign = nullptr);

// The first object of the database that the program does not make, described for a message
// ("a trigger, tr_x,"): anything but its tables, its indexes (those of its layout version) and
// what its engine adds for them. Empty when there is none. *error is set when the objects cannot
// be read.
QString foreignObject(const QSqlDatabase& db, QString* error);

} // namespace Schema
