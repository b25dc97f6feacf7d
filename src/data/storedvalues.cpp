#include "data/storedvalues.h"

#include "data/formats.h"

namespace StoredValues
{

// The program's own ISO form is read first, without trying every form a clerk might have typed,
// which costs far more.
QDate date(const QString& text)
{
    // yyyy-MM-dd by its digits: lists read tens of thousands of dates at a time.
    if (text.size() == 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        const QStringView view(text);
        const QDate date(view.first(4).toInt(), view.sliced(5, 2).toInt(), view.sliced(8, 2).toInt());
        if (date.isValid())
            return date;
    }
    return Formats::parseDate(text);
}

QTime time(const QString& text)
{
    if (text.size() == 8) {
        const QTime time = QTime::fromString(text, Qt::ISODate);
        if (time.isValid())
            return time;
    }
    return Formats::parseTime(text);
}

QDate date(const QVariant& stored)
{
    if (stored.metaType().id() == QMetaType::QDate)
        return stored.toDate();
    return stored.isNull() ? QDate() : date(stored.toString());
}

QTime time(const QVariant& stored)
{
    if (stored.metaType().id() == QMetaType::QTime)
        return stored.toTime();
    return stored.isNull() ? QTime() : time(stored.toString());
}

double number(const QVariant& stored)
{
    if (stored.isNull())
        return 0;
    return stored.metaType().id() == QMetaType::QString ? Formats::leadingNumber(stored.toString()) : stored.toDouble();
}

// The day bounds the range on its own as well, so an index on the day (after any columns compared
// for equality) serves it; the time settles the bounding day.
QString afterSql(const QString& dateColumn, const QString& timeColumn)
{
    return QStringLiteral("(%1 >= ? AND (%1 > ? OR %2 > ?))").arg(dateColumn, timeColumn);
}

QString upToSql(const QString& dateColumn, const QString& timeColumn)
{
    return QStringLiteral("(%1 <= ? AND (%1 < ? OR %2 <= ?))").arg(dateColumn, timeColumn);
}

QVariantList momentValues(const QDateTime& moment) { return { moment.date(), moment.date(), moment.time() }; }

} // namespace StoredValues
