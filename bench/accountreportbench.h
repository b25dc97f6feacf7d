#pragma once

#include <QString>

// Times the account report over the last year of the history database: a click on the screen's
// Show until the grid is drawn with its totals, against the sqlite3 tool running the same query.
namespace AccountReportBench
{

// Prints the figures; true when the goals are met. Sets *broken when the report cannot be made.
bool measure(const QString& path, int repeat, bool* broken);

} // namespace AccountReportBench
