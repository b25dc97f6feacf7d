#pragma once

#include <QString>

// Prints a close's report. It can be printed only at the close, so when it was not printed (the
// print or PDF dialog cancelled) the clerk is told so and asked whether to try again.
// `notPrinted` says what was closed: "The shift is closed, but its report was not printed."
void printCloseReport(const QString& report, const QString& jobName, const QString& notPrinted, const QString& title);
