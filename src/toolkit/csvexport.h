#pragma once

#include "data/csv.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Saving a list as a CSV file the clerk names: the chooser, the file written whole, and a message
// saying where it went or why it could not be written. Cancelling the chooser writes nothing.
namespace CsvExport
{

// True when the file was written.
bool save(const QString& caption, const QString& suggestedName, const QVector<QStringList>& rows);
// The same for a list read batch by batch while it is written (see Csv::Batches).
bool save(const QString& caption, const QString& suggestedName, const Csv::Batches& rows);

} // namespace CsvExport
