// The date and time texts: whatever is read as a date or a time prints in the short, ISO and long-time
// forms and reads back as the same value. Also any date of years 1 to 9999, made from the bytes.
#include "data/formats.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkDate(const QDate& date)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return;
    check(Formats::parseDate(Formats::date(date)) == date);
    check(Formats::parseDate(Formats::isoDate(date)) == date);
}

void checkTime(const QTime& time)
{
    if (!time.isValid())
        return;
    const QTime whole = QTime(time.hour(), time.minute(), time.second());
    check(Formats::parseTime(Formats::time(whole)) == QTime(whole.hour(), whole.minute())); // shown to the minute
    check(Formats::parseTime(Formats::isoTime(whole)) == whole);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkDate(Formats::parseDate(text));
    checkTime(Formats::parseTime(text));
    if (size >= sizeof(quint32) * 2) {
        quint32 day = 0;
        quint32 second = 0;
        std::memcpy(&day, data, sizeof day);
        std::memcpy(&second, data + sizeof day, sizeof second);
        const qint64 first = QDate(1, 1, 1).toJulianDay();
        checkDate(QDate::fromJulianDay(first + day % (QDate(9999, 12, 31).toJulianDay() - first + 1)));
        checkTime(QTime(0, 0).addSecs(static_cast<int>(second % 86400)));
    }
    return 0;
}
