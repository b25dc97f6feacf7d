#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Comma-separated values as spreadsheets read them (RFC 4180): fields holding a comma, a quote,
// a line break or leading/trailing blanks are quoted, quotes doubled, rows ended by CRLF.
// Dates are written by the caller in ISO form, numbers as plain decimal text.
namespace Csv
{

QString field(const QString& value);
QString row(const QStringList& fields);
QString document(const QVector<QStringList>& rows);

// Writes the rows to a file as UTF-8, replacing it whole (a temporary file renamed into place).
// False, with the reason, when it cannot be written.
bool writeFile(const QString& path, const QVector<QStringList>& rows, QString* error = nullptr);

} // namespace Csv
