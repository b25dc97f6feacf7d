#pragma once

#include <QString>

// The same ten-year hotel on both engines, side by side: the SQLite file, and a PostgreSQL
// database of a throw-away cluster started for the purpose (listening only on a Unix socket) into
// which the file's rows are copied. Times OpenDatabase and a check-in with its check-out through
// the screens on each, against the goals for the server: within 5x of SQLite, and the check-in
// with check-out under 50 ms.
namespace EngineBench
{

// historyFile is left as it is (the stays are timed on a copy). True when the goals are met;
// *broken when something could not be measured.
bool measure(const QString& dir, const QString& historyFile, int repeat, int stays, bool* broken);

} // namespace EngineBench
