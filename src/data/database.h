#pragma once

#include "data/recordset.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// The hotel database: one SQLite file, or a PostgreSQL database that several desks share (see
// DatabaseEngine); one shared connection, the shared record sets every screen starts from, and
// the hotel details cached from Company_Table.
namespace Database
{

// The file the program uses when no other is named: database/Orvik.mdb beside the program when it
// runs from its build folder, in the user's data folder once installed (see InstallLayout).
QString defaultFilePath();

// Points the program at a database file that exists, or at a server database
// (postgresql://user@host:port/dbname), and checks that it is one of ours.
// Returns an empty text on success, otherwise a message naming the database and the problem.
QString attach(const QString& location);
// Closes the shared connection and forgets the shared record sets (tests, shutdown).
void detach();
QString filePath(); // the file, or the server address

// Replaces the shared record sets with fresh ones on their first rows and rereads the hotel
// details. Returns false (see lastError()) when the file cannot be read.
bool OpenDatabase();
QString lastError();

QSqlDatabase conn();
QString ConnString();

QString CompanyName();
QString CompanyAddress();
QString CompanyPhone();

RecordSetPtr rsRate();
RecordSetPtr rsPassword();
RecordSetPtr rsReservation();
RecordSetPtr rsSingleRoom();
RecordSetPtr rsDoubleRoom();
RecordSetPtr rs3BedRoom();
RecordSetPtr rs4BedRoom();
RecordSetPtr rsCheckIn();
RecordSetPtr rsCheckOut();
RecordSetPtr rsCheckInB();
RecordSetPtr rsCheckInC();
RecordSetPtr rsCompany();
RecordSetPtr rsUserLog();
RecordSetPtr rsPayment();
RecordSetPtr rsPaymentLog();
RecordSetPtr rsReservationB();
RecordSetPtr rsTicker();
RecordSetPtr rsRoomType();
RecordSetPtr rsRoom();

// A private read-only query: every value bound, read front to back once.
// QDate and QTime values are bound in the stored ISO forms.
QSqlQuery select(const QString& sql, const QVariantList& values = {});
// A statement that changes data, on the shared connection. False with the reason on failure.
bool execute(const QString& sql, const QVariantList& values = {}, QString* error = nullptr);

} // namespace Database
