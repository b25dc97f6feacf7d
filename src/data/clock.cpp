/*
 * Hands out the current moment, or the moment tests froze with setNow() until reset().
 */
#include "data/clock.h"

namespace
{
QDateTime g_fixedNow;
}

namespace Clock
{

QDateTime now() { return g_fixedNow.isValid() ? g_fixedNow : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
QTime timeNow()
{
    const QTime t = now().time();
    // Drops the milliseconds, keeping whole seconds.
    return QTime(t.hour(), t.minute(), t.second());
}

void setNow(const QDateTime& moment) { g_fixedNow = moment; }
void reset() { g_fixedNow = QDateTime(); }

} // namespace Clock
