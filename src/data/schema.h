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
    // Rows are only ever added: the database itself refuses an UPDATE or DELETE (see
    // DatabaseEngine::guardObjects), except an UPDATE filling fillableOnce while the first of them
    // is empty and leaving every other column as it was.
    bool keepsHistory = false;
    QStringList fillableOnce = {};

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
// The indexes a database of that layout may hold: those above and the ones it had then.
QStringList indexStatementsOfLayout(int layout);
// An index as one of those statements makes it: its name, table and columns as written.
struct IndexForm {
    QString name; // in lower case
    QString table; // in lower case
    QString columns; // "RoomType, RoomNo"
    bool unique = false;
};
IndexForm indexForm(const QString& statement);
// The statement that engine makes one table with.
QString createTableStatement(const DatabaseEngine& engine, const Table& table);
// SQL text in the form stored definitions are compared in: lower case, identifiers unquoted,
// "IF NOT EXISTS" left out, blanks collapsed and none beside brackets and commas.
QString normalisedSql(const QString& sql);
// The longest text the program writes to a column; a longer one is refused when a database is
// checked (checkLayout).
int longestText(const Table& table, const Column& column);
// Makes the indexes a file made by an earlier version lacks. Empty on success, else the reason
// (a read-only file, for one: it still works, its searches are slower).
QString addMissingIndexes(const QSqlDatabase& db);

// Makes the tables added later that a database of the program's layout lacks, each with its
// indexes. Empty on success, else the reason. An older layout is upgraded first (LayoutUpgrade).
QString addMissingTables(const QSqlDatabase& db);
// What adds one table to a database already set up: the table, its first rows, the engine's
// part of change detection and the guards of a table that keeps history.
QStringList addTableStatements(const DatabaseEngine& engine, const Table& table);
// Makes the guards of the tables keeping history that the database lacks (a database of an
// older layout, when it is upgraded). Empty on success, else the reason.
QString addMissingGuards(const QSqlDatabase& db);

// Empty when the open database holds every one of the first eighteen tables, and every table
// added later that it holds, with exactly its columns in order as its layout version
// (data/layout.h) has them, nothing the program does not make nor anything made otherwise (see
// foreignObject), no count of numbers run far past the numbers its table holds, and no text
// longer than the program writes (longestText, see Reading); otherwise what is wrong. A layout newer than the
// program's is wrong. When that is an object, *foreign, if given, describes it.
// The texts are measured only when asked (Reading::Whole): that reads every row, seconds on a
// file of ten years, so a backup is measured before it is restored, a database opened is not.
enum class Reading { Catalogue, Whole };
QString checkLayout(const QSqlDatabase& db, QString* foreign = nullptr, Reading reading = Reading::Catalogue);

// The first object of the database that the program does not make, or makes otherwise, described
// for a message ("a trigger, tr_x, that Vantora does not make"): every object is compared in its
// stored form with the one the program and its engine make for that layout version. Empty when
// there is none. *error is set when the objects cannot be read.
QString foreignObject(const QSqlDatabase& db, QString* error);

} // namespace Schema
