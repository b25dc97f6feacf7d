/*
 * Asks for a CSV file name, writes the rows with Csv::writeFile and tells the clerk where the file
 * went or why it failed. The result is false when the chooser was cancelled or the write failed.
 */
#include "toolkit/csvexport.h"

#include "data/csv.h"
#include "toolkit/filedialogs.h"
#include "toolkit/messages.h"

#include <QDir>

namespace CsvExport
{

bool save(const QString& caption, const QString& suggestedName, const QVector<QStringList>& rows)
{
    // The plain list is wrapped as batches and takes the same path.
    return save(caption, suggestedName, RowBatches::of(rows));
}

bool save(const QString& caption, const QString& suggestedName, const Csv::Batches& rows)
{
    const QString path = FileDialogs::saveFileName(caption, suggestedName, QStringLiteral("CSV files (*.csv)"));
    // An empty path means the chooser was cancelled: nothing is written and nothing is said.
    if (path.isEmpty())
        return false;
    QString error;
    if (!Csv::writeFile(path, rows, &error)) {
        Messages::show(
            QStringLiteral("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(path), error), caption,
            QMessageBox::Warning);
        return false;
    }
    Messages::inform(QStringLiteral("Saved to %1").arg(QDir::toNativeSeparators(path)), caption);
    return true;
}

} // namespace CsvExport
