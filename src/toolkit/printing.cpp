#include "toolkit/printing.h"

#include "data/privatefiles.h"
#include "data/textrules.h"
#include "toolkit/filedialogs.h"
#include "toolkit/messages.h"
#include "toolkit/modalloops.h"
#include "toolkit/tablecells.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace Printing
{
namespace
{

// Fonts holding the scripts guests' names come in, tried in turn for each character the font asked
// for lacks: Chinese, Tamil and Arabic, as Debian's Noto fonts (which the package recommends) and
// the lighter fonts it takes in their place name them.
const QStringList& fallbackFamilies()
{
    static const QStringList families { QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
        QStringLiteral("Noto Sans Tamil"), QStringLiteral("Lohit Tamil"), QStringLiteral("Noto Sans Arabic"),
        QStringLiteral("Noto Naskh Arabic") };
    return families;
}

// The families of a font to print: first the family it is set in here, as the font database
// matches it (a name such as "Sans Serif" or "monospace" stands for another), then those it names,
// then the fallbacks. The families are tried in turn for each character: without the matched
// family first, a name no font bears would leave the Latin text to the first fallback found.
QStringList withFallbacks(const QFont& font)
{
    QStringList families { QFontInfo(font).family() };
    for (const QStringList& more : { font.families(), fallbackFamilies() })
        for (const QString& family : more)
            if (!families.contains(family, Qt::CaseInsensitive))
                families << family;
    return families;
}

// Printed text is shaped only where its script needs it (Tamil, Arabic): Latin words keep their
// letters, with no "fi" or "fl" ligature, so that a search of the PDF for "Profit" finds it.
constexpr QFont::StyleStrategy kPrintedStrategy = QFont::PreferNoShaping;

// The font printed text is set in: the one asked for, then the fallbacks.
QFont printedFont(QFont font)
{
    font.setFamilies(withFallbacks(font));
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | kPrintedStrategy));
    return font;
}

// A copy of a document to print, each of its fonts given the fallbacks (a font the document's own
// formats name, as <pre> does, as well as its default font).
std::unique_ptr<QTextDocument> printedCopy(const QTextDocument& document)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setDefaultFont(printedFont(document.defaultFont()));
    struct Span {
        int position;
        int length;
        QTextCharFormat format;
    };
    QVector<Span> named;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(QTextFormat::FontFamilies))
                continue;
            format.setFontFamilies(withFallbacks(format.font()));
            named.append({ fragment.position(), fragment.length(), format });
        }
    QTextCursor cursor(copy.get());
    for (const Span& span : named) {
        cursor.setPosition(span.position);
        cursor.setPosition(span.position + span.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(span.format);
    }
    return copy;
}

// Tests' stand-in for the printer: false when the job was not printed (a dialog cancelled).
std::function<bool(const Job&)>& sink()
{
    static std::function<bool(const Job&)> s;
    return s;
}

// Where no printer is installed: a PDF file the clerk names. False when no name was given.
bool choosePdfFile(QPrinter& printer, const QString& jobName)
{
    const QString file = FileDialogs::saveFileName(
        QStringLiteral("Save as PDF"), jobName + QStringLiteral(".pdf"), QStringLiteral("PDF files (*.pdf)"));
    if (file.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

bool askForPrinter(QPrinter& printer, bool pageRanges)
{
    if (ModalLoops::ending())
        return false;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageRanges);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    const ModalLoops::Running running;
    return dialog.exec() == QDialog::Accepted;
}

// The print dialog with the default printer preselected (a new QPrinter starts on it), or a PDF
// file where the machine has no printer. False when the clerk cancels.
bool choosePrinter(QPrinter& printer, const QString& jobName, bool pageRanges)
{
    printer.setDocName(jobName);
    if (QPrinterInfo::availablePrinters().isEmpty())
        return choosePdfFile(printer, jobName);
    return askForPrinter(printer, pageRanges);
}

// The desk's default printer without a question; the print dialog (or a PDF file) only where no
// default printer is set.
bool defaultPrinter(QPrinter& printer, const QString& jobName)
{
    const QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
    if (chosen.isNull())
        return choosePrinter(printer, jobName, false);
    printer.setDocName(jobName);
    printer.setPrinterName(chosen.printerName());
    return true;
}

// A PDF holds a guest's bill or the takings of a shift or day: made readable by its owner only
// before anything is written into it, which the PDF writer keeps (it replaces the contents of an
// existing file, not the file). A file that cannot be made is reported and nothing is printed.
bool keepPdfPrivate(const QPrinter& printer)
{
    const QString file = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || file.isEmpty())
        return true;
    QString error;
    const bool made = QFileInfo::exists(file) ? QFile::setPermissions(file, PrivateFiles::kOwnerOnly)
                                              : PrivateFiles::createEmpty(file, &error);
    if (!made)
        Messages::inform(QStringLiteral("The PDF file %1 could not be written: %2")
                             .arg(file, error.isEmpty() ? QStringLiteral("its access could not be set") : error),
            QStringLiteral("Print"));
    return made;
}

bool startPainter(QPainter& painter, QPrinter& printer)
{
    if (painter.begin(&printer))
        return true;
    Messages::inform(QStringLiteral("The printer could not be started."), QStringLiteral("Print"));
    return false;
}

// The rows of a table one after the other, from its list or read batch by batch as they are
// printed.
class TableRows
{
public:
    explicit TableRows(const Table& table)
        : m_batches(table.batches ? table.batches : RowBatches::of(table.rows))
        , m_count(table.batches ? table.batchedRows : table.rows.size())
    {
    }

    qint64 count() const { return m_count; } // as the table says, before any is read
    // False at the end, and on a failed read (error() then says why).
    bool hasNext()
    {
        while (m_index >= m_batch.size() && !m_ended) {
            m_batch.clear();
            m_index = 0;
            m_ended = !m_batches(&m_batch, &m_error) || m_batch.isEmpty();
        }
        return m_index < m_batch.size();
    }
    // The row's cells as printed: stored text from before the program refused line breaks and
    // direction marks is printed without them.
    QStringList next()
    {
        QStringList cells = m_batch[m_index++];
        for (QString& cell : cells)
            cell = TextRules::printable(cell);
        return cells;
    }
    QString error() const { return m_error; }

private:
    RowBatches::Next m_batches;
    qint64 m_count = 0;
    QVector<QStringList> m_batch;
    qsizetype m_index = 0;
    bool m_ended = false;
    QString m_error;
};

QStringList printable(QStringList lines)
{
    for (QString& line : lines)
        line = TextRules::printable(line);
    return lines;
}

// The table as the tests' sink receives it; empty, with *error set, when its rows cannot be read.
QString tableText(const Table& table, QString* error)
{
    QStringList lines = printable(table.titleLines);
    lines << table.headings.join(QLatin1Char('\t'));
    TableRows rows(table);
    while (rows.hasNext())
        lines << rows.next().join(QLatin1Char('\t'));
    *error = rows.error();
    return error->isEmpty() ? lines.join(QLatin1Char('\n')) : QString();
}

// Draws a table in twips (the painter scaled to them), one page after another.
class TablePainter
{
public:
    TablePainter(QPainter& painter, QPrinter& printer, const Table& table)
        : m_painter(painter)
        , m_printer(printer)
        , m_table(table)
        , m_rows(table)
        , m_tableWidth(std::accumulate(table.columnWidths.begin(), table.columnWidths.end(), 0))
    {
    }

    // False when nothing could be laid out or a page not started; *readError says why when the
    // rows could not be read.
    bool paint(QString* readError)
    {
        const QRectF area = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
        if (m_tableWidth <= 0 || area.isEmpty())
            return false;
        const double scale = std::min(m_printer.resolution() / kTwipsPerInch, area.width() / m_tableWidth);
        m_painter.scale(scale, scale);
        m_pageHeight = area.height() / scale;

        // Every row read is printed, even where the list has grown since it was counted.
        const int pages = pageCount();
        int row = 0;
        for (int page = 1; page == 1 || m_rows.hasNext(); ++page) {
            if (page > 1 && !m_printer.newPage())
                return false;
            double y = page == 1 ? paintTitle() : 0;
            paintRow(y, m_table.headings, -1);
            y += kRowHeight;
            for (int n = page == 1 ? rowsOnFirstPage() : rowsOnOtherPages(); n > 0 && m_rows.hasNext(); --n, ++row) {
                paintRow(y, m_rows.next(), row);
                y += kRowHeight;
            }
            paintFooter(page, std::max(page, pages));
        }
        *readError = m_rows.error();
        return readError->isEmpty();
    }

private:
    static constexpr double kTwipsPerInch = 1440.0;
    static constexpr int kFontSize = 180; // 9 points
    static constexpr int kTitleFontSize = 260;
    static constexpr double kRowHeight = 300;
    static constexpr double kPadding = 60;

    double titleHeight() const
    {
        return m_table.titleLines.isEmpty() ? 0 : (m_table.titleLines.size() + 1) * kRowHeight;
    }
    double bodyHeight() const { return m_pageHeight - kRowHeight /* footer */ - kRowHeight /* headings */; }
    int rowsOnFirstPage() const { return std::max(1, int((bodyHeight() - titleHeight()) / kRowHeight)); }
    int rowsOnOtherPages() const { return std::max(1, int(bodyHeight() / kRowHeight)); }
    int pageCount() const
    {
        const qint64 rest = std::max<qint64>(0, m_rows.count() - rowsOnFirstPage());
        return int(1 + (rest + rowsOnOtherPages() - 1) / rowsOnOtherPages());
    }

    QFont font(int size, bool bold) const
    {
        QFont f = printedFont(m_painter.font());
        f.setPixelSize(size);
        f.setBold(bold);
        return f;
    }

    double paintTitle()
    {
        double y = 0;
        for (int i = 0; i < m_table.titleLines.size(); ++i) {
            m_painter.setFont(i == 0 ? font(kTitleFontSize, true) : font(kFontSize, false));
            m_painter.drawText(QRectF(0, y, m_tableWidth, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                TextRules::printable(m_table.titleLines[i]));
            y += kRowHeight;
        }
        return titleHeight();
    }

    // row -1 is the heading row.
    void paintRow(double y, const QStringList& cells, int row)
    {
        m_painter.setFont(font(kFontSize, row < 0));
        const QFontMetricsF metrics(m_painter.font(), m_painter.device());
        double x = 0;
        for (int column = 0; column < m_table.columnWidths.size(); ++column) {
            const QRectF cell(x, y, m_table.columnWidths[column], kRowHeight);
            const QColor background
                = row < 0 ? QColor(224, 224, 224) : m_table.backgrounds.value({ row, column }, QColor());
            if (background.isValid())
                m_painter.fillRect(cell, background);
            m_painter.setPen(QPen(Qt::gray, 0));
            m_painter.drawRect(cell);
            m_painter.setPen(Qt::black);
            const QRectF inner = cell.adjusted(kPadding, 0, -kPadding, 0);
            m_painter.drawText(inner, TableCells::alignment(row >= 0 && m_table.moneyColumns.contains(column)),
                metrics.elidedText(cells.value(column), Qt::ElideRight, inner.width()));
            x += cell.width();
        }
    }

    void paintFooter(int page, int pages)
    {
        m_painter.setFont(font(kFontSize, false));
        m_painter.drawText(QRectF(0, m_pageHeight - kRowHeight, m_tableWidth, kRowHeight),
            Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    }

    QPainter& m_painter;
    QPrinter& m_printer;
    const Table& m_table;
    TableRows m_rows;
    const int m_tableWidth;
    double m_pageHeight = 0;
};

} // namespace

bool printWidget(QWidget* widget, const QString& jobName)
{
    if (!widget)
        return false;
    if (sink()) {
        return sink()({ jobName, widget->objectName(), true });
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(printer, jobName, false) || !keepPdfPrivate(printer))
        return false;
    QPainter painter;
    if (!startPainter(painter, printer))
        return false;
    const QPixmap image = widget->grab();
    const QRect page = painter.viewport();
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(image.rect());
    painter.drawPixmap(0, 0, image);
    return painter.end();
}

bool printFixedText(const QString& text, const QString& jobName)
{
    QTextDocument document;
    document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Each line as printable; the lines themselves stay as they were kept.
    document.setPlainText(TextRules::printableLines(text));
    return printDocument(document, jobName);
}

bool printDocument(const QTextDocument& document, const QString& jobName)
{
    if (sink()) {
        return sink()({ jobName, document.toPlainText(), false });
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(printer, jobName, true) || !keepPdfPrivate(printer))
        return false;
    printedCopy(document)->print(&printer);
    return true;
}

bool printReceipt(const QTextDocument& document, const QString& jobName)
{
    if (sink()) {
        return sink()({ jobName, document.toPlainText(), false, true });
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!defaultPrinter(printer, jobName) || !keepPdfPrivate(printer))
        return false;
    printedCopy(document)->print(&printer);
    return true;
}

bool printTable(const Table& table, const QString& jobName, QString* readError)
{
    QString error;
    const auto readFailed = [&] {
        if (readError)
            *readError = error;
        return false;
    };
    if (sink()) {
        const QString text = tableText(table, &error);
        if (!error.isEmpty())
            return readFailed();
        return sink()({ jobName, text, false });
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!choosePrinter(printer, jobName, false) || !keepPdfPrivate(printer))
        return false;
    QPainter painter;
    if (!startPainter(painter, printer))
        return false;
    const bool painted = TablePainter(painter, printer, table).paint(&error);
    if (!error.isEmpty()) {
        printer.abort();
        painter.end();
        return readFailed();
    }
    return painter.end() && painted;
}

void setTestSink(std::function<void(const Job&)> s)
{
    sink() = [s = std::move(s)](const Job& job) {
        s(job);
        return true;
    };
}

void setTestPrinter(std::function<bool(const Job&)> printer) { sink() = std::move(printer); }
void resetTestSink() { sink() = nullptr; }

} // namespace Printing
