#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantList>

// The one reading of what a column holds. The program stores dates and times as ISO text and
// numbers as numbers, but a file may hold what another program or an older version wrote there:
// dates in the short or month-first form, numbers as text. Amounts are read by Money::fromStored.
namespace StoredValues
{

// A date column's value: a date, or text in any form the program has written; invalid when
// empty or unreadable.
QDate date(const QVariant& stored);
// A time column's value, likewise.
QTime time(const QVariant& stored);
QDate date(const QString& text);
QTime time(const QString& text);
// A number column's value (hours, extra persons, visits): a number, or the number at the start of
// a text; 0 when NULL or there is none.
double number(const QVariant& stored);

// A moment kept in a date column and a time column (ISO text, to the second), compared in SQL:
// the condition for rows strictly after a moment, or up to it included, each taking the three
// values momentValues() gives.
QString afterSql(const QString& dateColumn, const QString& timeColumn);
QString upToSql(const QString& dateColumn, const QString& timeColumn);
QVariantList momentValues(const QDateTime& moment);

} // namespace StoredValues
