#pragma once

#include "data/rowbatches.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <utility>

class QTextDocument;
class QWidget;

// Printing: the clerk picks the printer in the print dialog, the default printer preselected;
// where no printer is installed the job goes to a PDF file the clerk names, readable by its owner
// only.
// Each function returns false when nothing was printed (cancelled, or the printer failed).
namespace Printing
{

// An image of a whole screen as it stands.
bool printWidget(QWidget* widget, const QString& jobName);
// A laid-out document (reports).
bool printDocument(const QTextDocument& document, const QString& jobName);
// Lines of text kept as they were printed (invoices, shift and day reports), in a fixed-width font
// so their columns line up.
bool printFixedText(const QString& text, const QString& jobName);
// A receipt: straight to the default printer, as a desk prints dozens a day; the print dialog (or
// a PDF file) only where no default printer is set.
bool printReceipt(const QTextDocument& document, const QString& jobName);

// A table of any length, laid out like a screen's grid: the title lines at the top of the first
// page, the headings at the top of every page, the columns in proportion to their widths and
// scaled down to the page when wider, cells cut to their column, pages numbered at the foot.
struct Table {
    QStringList titleLines;
    QStringList headings;
    QVector<int> columnWidths; // in twips, as the grid gives them
    QVector<QStringList> rows;
    QMap<std::pair<int, int>, QColor> backgrounds; // (row, column) -> colour of that cell
    QList<int> moneyColumns; // right-aligned, as on screen
    // A list too long to hold whole: its rows read batch by batch while they are printed, in
    // place of `rows`, and how many it holds (for the page count).
    RowBatches::Next batches;
    qint64 batchedRows = 0;
};
// Also false when the batches could not be read: *readError then says why, and the job is
// abandoned.
bool printTable(const Table& table, const QString& jobName, QString* readError = nullptr);

// Tests: receive what would be printed instead of printing it.
struct Job {
    QString name;
    QString text; // the document's plain text, the table's cells (tab-separated lines), or the widget's name
    bool isWidget = false;
    bool toDefaultPrinter = false; // sent without asking which printer
};
void setTestSink(std::function<void(const Job&)> sink);
// The same, telling whether the job was printed (false: as when the clerk cancels the dialog).
void setTestPrinter(std::function<bool(const Job&)> printer);
void resetTestSink();

} // namespace Printing
