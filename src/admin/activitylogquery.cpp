#include "admin/activitylogquery.h"

#include "data/database.h"
#include "data/formats.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ActivityLogQuery
{
namespace
{

// The WHERE clause of a filter and its values in order. Every index over the log ends in
// (LogDate, LogTime), so each filter reads one index range already in the order shown.
struct Condition {
    QString sql;
    QVariantList values;
};

Condition conditionOf(const Filter& filter)
{
    Condition c;
    QStringList parts;
    if (filter.user) {
        parts << QStringLiteral("UserName = ?");
        c.values << *filter.user;
    }
    if (filter.activity) {
        parts << QStringLiteral("Activity = ?");
        c.values << *filter.activity;
    }
    parts << QStringLiteral("LogDate >= ?") << QStringLiteral("LogDate <= ?");
    c.values << filter.from << filter.to;
    c.sql = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    return c;
}

bool failed(const QSqlQuery& query, QString* error)
{
    if (query.isActive())
        return false;
    if (error)
        *error = query.lastError().text();
    return true;
}

// The distinct values of an indexed column, one index look-up each: the log has a handful of
// users and activities but millions of rows, so reading them all to find the few is never done.
QStringList distinctValues(const QString& column, QString* error)
{
    QStringList values;
    const QString first = QStringLiteral("SELECT MIN(%1) FROM userlog_Table").arg(column);
    const QString next = first + QStringLiteral(" WHERE %1 > ?").arg(column);
    QSqlQuery query = Database::select(first);
    while (true) {
        if (failed(query, error))
            return {};
        if (!query.next() || query.isNull(0))
            return values;
        values << query.value(0).toString();
        query = Database::select(next, { values.constLast() });
    }
}

} // namespace

QVector<Entry> page(const Filter& filter, const std::optional<Entry>& after, int limit, QString* error)
{
    Condition where = conditionOf(filter);
    if (after) {
        where.sql += QStringLiteral(" AND (LogDate, LogTime, rowid) < (?, ?, ?)");
        where.values << after->position.date << after->position.time << after->position.rowId;
    }
    where.values << limit;
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT UserName, Activity, LogDate, LogTime, Status, rowid FROM userlog_Table") + where.sql
            + QStringLiteral(" ORDER BY LogDate DESC, LogTime DESC, rowid DESC LIMIT ?"),
        where.values);
    if (failed(query, error))
        return {};
    QVector<Entry> entries;
    entries.reserve(limit);
    while (query.next()) {
        const QVariant date = query.value(2);
        const QVariant time = query.value(3);
        entries.append({ query.value(0).toString(), query.value(1).toString(), Formats::parseDate(date.toString()),
            Formats::parseTime(time.toString()), query.value(4).toString(),
            { date, time, query.value(5).toLongLong() } });
    }
    return entries;
}

qint64 count(const Filter& filter, QString* error)
{
    const Condition where = conditionOf(filter);
    QSqlQuery query = Database::select(QStringLiteral("SELECT COUNT(*) FROM userlog_Table") + where.sql, where.values);
    if (failed(query, error))
        return -1;
    return query.next() ? query.value(0).toLongLong() : 0;
}

QStringList users(QString* error) { return distinctValues(QStringLiteral("UserName"), error); }

QStringList activities(QString* error) { return distinctValues(QStringLiteral("Activity"), error); }

QStringList headings()
{
    return { QStringLiteral("User Name"), QStringLiteral("Activity"), QStringLiteral("Date"), QStringLiteral("Time"),
        QStringLiteral("Status") };
}

QStringList csvFields(const Entry& entry)
{
    return { entry.user, entry.activity, Formats::isoDate(entry.date), Formats::isoTime(entry.time), entry.status };
}

} // namespace ActivityLogQuery
