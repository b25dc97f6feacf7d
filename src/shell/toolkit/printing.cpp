/*
 * Sends a screen image or a laid-out document to a printer, or to a PDF file when no printer is
 * installed. Both print calls first check the test sink: when one is set, it gets a Job with the
 * name, the text and whether it was a widget, and nothing is printed. Otherwise preparePrinter
 * names the job and picks the output, and a cancelled file chooser ends the print with false.
 */
#include "shell/toolkit/printing.h"

#include "shell/toolkit/filedialogs.h"
#include "shell/toolkit/messages.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QWidget>

namespace Printing
{
namespace
{

// A function-local static, built on first call and empty until a test sets a sink.
std::function<void(const Job&)>& sink()
{
    static std::function<void(const Job&)> s;
    return s;
}

// The default printer, or a PDF file when the machine has no printer. False when the user
// gave no file name.
bool preparePrinter(QPrinter& printer, const QString& jobName)
{
    printer.setDocName(jobName);
    // Either a default printer or any installed one counts; a PDF file is asked for only when
    // there are neither.
    if (!QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinters().isEmpty())
        return true;
    const QString file = FileDialogs::saveFileName(
        QStringLiteral("Save as PDF"), jobName + QStringLiteral(".pdf"), QStringLiteral("PDF files (*.pdf)"));
    if (file.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

} // namespace

bool printWidget(QWidget* widget, const QString& jobName)
{
    if (!widget)
        return false;
    if (sink()) {
        sink()({ jobName, widget->objectName(), true });
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!preparePrinter(printer, jobName))
        return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        Messages::inform(QStringLiteral("The printer could not be started."), QStringLiteral("Print"));
        return false;
    }
    const QPixmap image = widget->grab();
    const QRect page = painter.viewport();
    // The grabbed image is scaled into the page keeping its shape: a 1000 by 500 image on a 4000
    // by 6000 viewport becomes 4000 by 2000, anchored at the page's top left.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    // The window in image coordinates maps onto that shrunk viewport, so the pixmap is drawn at
    // 0,0 in its own pixels.
    painter.setWindow(image.rect());
    painter.drawPixmap(0, 0, image);
    // False when the painter could not finish the page.
    return painter.end();
}

bool printDocument(const QTextDocument& document, const QString& jobName)
{
    if (sink()) {
        sink()({ jobName, document.toPlainText(), false });
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!preparePrinter(printer, jobName))
        return false;
    document.print(&printer);
    return true;
}

void setTestSink(std::function<void(const Job&)> s) { sink() = std::move(s); }
void resetTestSink() { sink() = nullptr; }

} // namespace Printing
