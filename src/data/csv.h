#pragma once

#include "data/rowbatches.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Comma-separated values as spreadsheets read them (RFC 4180), each field as TextRules::printable
// gives it (line breaks and tabs as spaces, direction marks left out): fields holding a comma, a semicolon,
// a tab, a quote, a line break or leading/trailing blanks are quoted, quotes doubled, rows ended by
// CRLF. Dates are written by the caller in ISO form, numbers as plain decimal text.
// A text a spreadsheet would take for a formula (one beginning with =, +, -, @, a tab or a
// carriage return) is written with a leading apostrophe, and so is each part of a field after a
// comma, semicolon, tab or line break that begins with =, +, - or @ (a spreadsheet splitting on
// that separator reads the part as a cell of its own); plain numbers, negative ones included,
// stay numbers. Files start with a UTF-8 byte-order mark, so spreadsheets read every script.
namespace Csv
{

QString field(const QString& value);
QString row(const QStringList& fields);
QString document(const QVector<QStringList>& rows);

// Writes the rows to a file as UTF-8, replacing it whole (a temporary file renamed into place).
// False, with the reason, when it cannot be written.
bool writeFile(const QString& path, const QVector<QStringList>& rows, QString* error = nullptr);

// Rows handed out a batch at a time (see RowBatches).
using Batches = RowBatches::Next;
// As above, batch by batch. A failed read leaves no file behind, and one that was there unchanged.
bool writeFile(const QString& path, const Batches& next, QString* error = nullptr);

} // namespace Csv
