#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// The hotel database: one SQLite file, or a PostgreSQL database that several desks share (see
// DatabaseEngine); one shared connection, and the hotel details read from Company_Table each time
// a screen opens.
namespace Database
{

// The file the program uses when no other is named: database/Orvik.mdb beside the program when it
// runs from its build folder, in the user's data folder once installed (see InstallLayout).
QString defaultFilePath();

// Points the program at a database file that exists, or at a server database
// (postgresql://user@host:port/dbname), and checks that it is one of ours. A database of an older
// layout is upgraded first (LayoutUpgrade); one upgraded by a newer program is refused, untouched,
// with a message saying which version to install (Layout::refusal).
// Returns an empty text on success, otherwise a message naming the database and the problem.
QString attach(const QString& location);
// Closes the shared connection (tests, shutdown).
void detach();
QString filePath(); // the file, or the server address

// What opening a screen does: checks that the database can be read, by reading the hotel details
// again. Returns false when it cannot be, with lastError() naming the table and the reason; the
// details then stay as last read.
bool OpenDatabase();
QString lastError();
// The engine's own code for the last statement that failed through select() or execute() (on
// PostgreSQL its SQLSTATE); empty when none has failed since forgetErrorCode().
QString lastErrorCode();
void forgetErrorCode();

QSqlDatabase conn();
QString ConnString();

QString CompanyName();
QString CompanyAddress();
QString CompanyPhone();

// A private read-only query: every value bound, read front to back once.
// QDate and QTime values are bound in the stored ISO forms.
QSqlQuery select(const QString& sql, const QVariantList& values = {});
// A statement that changes data, on the shared connection. False with the reason on failure;
// *rowsAffected, when asked for, is the number of rows it changed.
bool execute(
    const QString& sql, const QVariantList& values = {}, QString* error = nullptr, int* rowsAffected = nullptr);

} // namespace Database
