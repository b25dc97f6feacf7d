#pragma once

#include <QString>

class QSqlDatabase;

// The version of the database's layout: which tables it holds and how they are laid out. The
// database records it in Layout_Table (one row: the layout version, the version of the program that
// wrote it, and the first program version that reads that layout); a database without that table
// has layout 1, the layout of every program before versions were recorded.
//
// A program opens a database of its own layout as it is, upgrades an older one step by step
// (data/layoutupgrade.h), and refuses a newer one: it does not know what the newer program
// changed, so it neither writes to it nor shows it.
namespace Layout
{

// The layout of this program. Raising it takes a step from the layout before (layoutsteps.cpp),
// the first program version that writes it (firstProgramVersion), and, where a table changes its
// form, the form it had (Schema's former forms).
inline constexpr int kCurrent = 2;

// The version of this program (the project's version, top CMakeLists.txt): "1.1.0".
QString programVersion();
// The first program version that wrote that layout; empty for a layout this program does not know.
QString firstProgramVersion(int layout);

// What a database records of its layout.
struct Standing {
    int layout = 1;
    QString programVersion; // the program that made or last upgraded it; empty at layout 1
    QString firstProgramVersion; // the first program that reads it; empty at layout 1
};

// Reads what the database records; layout 1 when it holds no Layout_Table. False with the reason
// when the table cannot be read or holds no row.
bool read(const QSqlDatabase& db, Standing* standing, QString* error);

// Writes the program's own layout, replacing the row there was: at the end of an upgrade, and
// when a database is made. Inside the caller's transaction. False with the reason.
bool record(const QSqlDatabase& db, QString* error);

// What a clerk is told by a program older than the database: "This hotel database (file
// /srv/Orvik.mdb) was upgraded by Vantora 1.5.0. Install Vantora 1.5.0 or later on this desk:
// desks sharing one database upgrade together."
QString refusal(const Standing& standing, const QString& shownName);
// The same for a file looked at rather than opened (a backup): "it was upgraded by Vantora 1.5.0,
// newer than this Vantora (1.1.0); install Vantora 1.5.0 or later".
QString newerProblem(const Standing& standing);

} // namespace Layout
