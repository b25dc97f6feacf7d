#pragma once

#include <QString>

#include <functional>

class QTextDocument;
class QWidget;

// Printing: to the default printer, or, where none is installed, to a PDF file the user names.
namespace Printing
{

// An image of a whole screen as it stands.
bool printWidget(QWidget* widget, const QString& jobName);
// A laid-out document (receipts, reports).
bool printDocument(const QTextDocument& document, const QString& jobName);

// Tests: receive what would be printed instead of printing it.
struct Job {
    QString name;
    QString text; // the document's plain text, or the widget's object name
    bool isWidget = false;
};
void setTestSink(std::function<void(const Job&)> sink);
void resetTestSink();

} // namespace Printing
