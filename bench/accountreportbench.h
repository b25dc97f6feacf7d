#pragma once

#include <QString>

// Times the account report over the last year of the history database: the screen's Show (the
// range query, the model and the grid drawn) against the sqlite3 tool running the same query.
namespace AccountReportBench
{

// Prints the figures; true when the goals are met. Sets *broken when the report cannot be made.
bool measure(const QString& path, int repeat, bool* broken);

} // namespace AccountReportBench
