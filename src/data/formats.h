#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// The one place that fixes how dates, times and numbers look on screen and in the file.
// The database and the files keep ISO text; every screen and paper shows a day as 14/12/2026 and
// a time of day as 09:05, on the 24-hour clock. Money's one form is Money::text().
namespace Formats
{

inline constexpr auto kDate = "dd/MM/yyyy";
inline constexpr auto kTime = "HH:mm";
inline constexpr auto kIsoDate = "yyyy-MM-dd";
inline constexpr auto kIsoTime = "HH:mm:ss";

// "14/12/2026"; empty when invalid, as for every form below.
QString date(const QDate& date);
// "09:05", "23:59".
QString time(const QTime& time);
// "14/12/2026 09:05": a moment to the minute.
QString moment(const QDateTime& moment);

QString isoDate(const QDate& date);
QString isoTime(const QTime& time);

// Reads a date written in ISO form, the shown form, or month-first ("M/d/yyyy").
// An invalid QDate when the text is none of them.
QDate parseDate(const QString& text);
// Reads a time written as "HH:mm:ss", "HH:mm" or "h:mm:ss AP".
QTime parseTime(const QString& text);

// The number written at the start of a text as Amounts::readLeading reads it ("12abc" -> 12,
// "abc" -> 0); 0 also when it is beyond any double.
double leadingNumber(const QString& text);
// A number as plain decimal text without needless digits: 80.5 -> "80.5", 100 -> "100".
QString numberText(double value);

} // namespace Formats
