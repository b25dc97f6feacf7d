#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Rows of a list handed out a batch at a time, for lists too long to hold in memory whole (a CSV
// file, a printout): each call fills *rows with the next batch and returns true, an empty batch
// ending the list; false, with *error set, when the rows cannot be read.
namespace RowBatches
{

using Next = std::function<bool(QVector<QStringList>* rows, QString* error)>;

// The rows as one batch (shared, not copied).
Next of(QVector<QStringList> rows);
// The batches of each part in turn; a part that fails ends the whole with its error.
Next chained(QVector<Next> parts);

} // namespace RowBatches
