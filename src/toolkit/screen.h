#pragma once

#include <QRect>

// Where windows may be placed: the primary screen's available area, in pixels.
namespace Screen
{

QRect available();
// The toolkit works in pixels; some window arithmetic is given in twips (1440 to the inch).
int twipsToPixels(double twips);

} // namespace Screen
