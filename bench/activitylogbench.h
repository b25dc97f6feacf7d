#pragma once

#include <QString>

// Times the activity log on the history database's two million user-log rows: opening the screen
// and each change of filter, with the paint that follows.
namespace ActivityLogBench
{

// Prints the figures; true when the goals are met. Sets *broken when the log cannot be shown.
bool measure(const QString& path, int repeat, bool* broken);

} // namespace ActivityLogBench
