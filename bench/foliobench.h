#pragma once

#include <QString>

// Times the guest folio screen on the ten-year history database: a stay in house with a folio of
// 200 lines, frmFolio opened on it and shown (the folio read, the grid filled, the first paint).
namespace FolioBench
{

// Prints the figures; true when the goal is met. Sets *broken when the folio cannot be made.
bool measure(const QString& path, int repeat, bool* broken);

} // namespace FolioBench
