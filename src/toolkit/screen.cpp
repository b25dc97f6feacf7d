/*
 * Reads the primary screen's area and DPI, falling back to 1024×768 and 96 dpi where there is
 * none.
 */
#include "toolkit/screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Screen
{

QRect available()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

int twipsToPixels(double twips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    // For example, 1440 twips at 96 dpi give 96 pixels, rounded to the nearest.
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

} // namespace Screen
