#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// The one place that fixes how dates, times and numbers look on screen and in the file.
// The database keeps ISO text; screens show the system's short date and long time forms.
namespace Formats
{

inline constexpr auto kShortDate = "dd/MM/yyyy";
inline constexpr auto kLongTime = "HH:mm:ss";
inline constexpr auto kLongDate = "dddd, d MMMM yyyy";
inline constexpr auto kIsoDate = "yyyy-MM-dd";
inline constexpr auto kIsoTime = "HH:mm:ss";

QString shortDate(const QDate& date);
// "14/12/2026 09:05": a moment to the minute, as lists and reports show it; empty when invalid.
QString shortMoment(const QDateTime& moment);
QString longDate(const QDate& date);
QString longTime(const QTime& time);

QString isoDate(const QDate& date);
QString isoTime(const QTime& time);

// Reads a date written in ISO form, the short date form, or month-first ("M/d/yyyy").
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
