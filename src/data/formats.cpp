/*
 * Turns dates, times and numbers into the fixed screen and ISO forms and reads them back, trying
 * several written forms in a set order.
 */
#include "data/formats.h"

#include "data/amounts.h"

#include <QLocale>

#include <cmath>

namespace Formats
{

QString date(const QDate& date) { return date.toString(kDate); }
QString time(const QTime& time) { return time.toString(kTime); }
QString moment(const QDateTime& moment)
{
    // An invalid moment gives empty text, never a bare separator between two empty halves.
    return moment.isValid() ? date(moment.date()) + QLatin1Char(' ') + time(moment.time()) : QString();
}
QString isoDate(const QDate& date) { return date.toString(kIsoDate); }
QString isoTime(const QTime& time) { return time.toString(kIsoTime); }

QDate parseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The stored form first, without the general pattern parser: the lists of stays and
    // reservations read thousands of dates at a time.
    if (trimmed.size() == 10 && trimmed[4] == QLatin1Char('-') && trimmed[7] == QLatin1Char('-')) {
        if (const QDate iso = QDate::fromString(trimmed, Qt::ISODate); iso.isValid())
            return iso;
    }
    // The order decides unclear cases: "03/04/2026" reads day first, as 3 April. "12/25/2026"
    // fails both day-first forms (there is no month 25) and reads as 25 December.
    for (const char* form : { kIsoDate, kDate, "d/M/yyyy", "M/d/yyyy", "yyyy-MM-ddTHH:mm:ss" }) {
        const QDate date = QDate::fromString(trimmed, form);
        if (date.isValid())
            return date;
    }
    return {};
}

QTime parseTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const char* form : { kIsoTime, "HH:mm", "h:mm:ss AP", "hh:mm:ss AP", "h:mm AP" }) {
        // The C locale makes "AP" match AM and PM whatever language the desk's system uses.
        const QTime time = QLocale::c().toTime(trimmed, form);
        if (time.isValid())
            return time;
    }
    return {};
}

double leadingNumber(const QString& text)
{
    const double value = Amounts::readLeading(text).value;
    return std::isfinite(value) ? value : 0.0;
}

QString numberText(double value)
{
    // A whole number below 1e15 is printed through qlonglong, so 100.0 gives "100". Any other
    // value uses 15 significant digits: 80.5 gives "80.5" and 2e15 gives "2e+15".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 15);
}

} // namespace Formats
