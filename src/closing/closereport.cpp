/*
 * Retries printing a close's fixed-width report until it succeeds or the clerk answers No to
 * another attempt.
 */
#include "closing/closereport.h"

#include "toolkit/messages.h"
#include "toolkit/printing.h"

void printCloseReport(const QString& report, const QString& jobName, const QString& notPrinted, const QString& title)
{
    while (!Printing::printFixedText(report, jobName)) {
        if (!Messages::askYesNo(notPrinted + QStringLiteral("\nPrint it again?"), title, QMessageBox::Warning))
            return;
    }
}
