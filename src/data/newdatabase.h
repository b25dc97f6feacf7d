#pragma once

#include <QString>

// First run: the database file as the hotel receives it, with every table and the starting rows
// the screens need (the hotel's details, the CHIEF administrator, room types, rooms and rates, the
// usual charge items).
struct NewDatabaseDetails {
    QString hotelName;
    QString adminPassword;
};

// Creates the file (and its folder), or sets up an empty server database (see DatabaseEngine),
// in one transaction. Never touches a file that exists or a server database that holds any
// table. Returns an empty text on success, else what went wrong; a half-made file is removed.
QString createDatabase(const QString& location, const NewDatabaseDetails& details);

// True when the location needs createDatabase() before it can be attached: a missing file, or a
// server database without a table. False with *error set when the server cannot be reached.
bool needsCreating(const QString& location, QString* error);
