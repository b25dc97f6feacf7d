#pragma once

#include <QString>

// First run: the database file as the hotel receives it, with every table and the starting rows
// the screens need (the hotel's details, the CHIEF administrator, room types, rooms and rates).
struct NewDatabaseDetails {
    QString hotelName;
    QString adminPassword;
};

// Creates the file (and its folder). Never touches a file that exists. Returns an empty text on
// success, else what went wrong; a half-made file is removed.
QString createDatabase(const QString& filePath, const NewDatabaseDetails& details);
