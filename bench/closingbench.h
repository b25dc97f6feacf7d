#pragma once

#include <QString>

// Times the shift close and the day close on the history database: each screen opened with its
// figures drawn, and the close from the click to the stored close.
namespace ClosingBench
{

// Prints the figures; true when the goals are met. Sets *broken when the closes cannot be made.
bool measure(const QString& path, int repeat, bool* broken);

} // namespace ClosingBench
