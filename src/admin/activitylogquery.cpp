#include "admin/activitylogquery.h"

#include "data/database.h"
#include "data/formats.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ActivityLogQuery
{
namespace
{

// SQL text and its values in order.
struct Statement {
    QString sql;
    QVariantList values;
};

// The WHERE clause of a filter, up to the day `lastDay` (stored form) when it is given.
// Every index over the log ends in (LogDate, LogTime), so each filter reads one index range,
// already in the order shown.
Statement conditionOf(const Filter& filter, const QVariant& lastDay = {})
{
    Statement c;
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
    c.values << filter.from << (lastDay.isValid() ? lastDay : QVariant(filter.to));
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

Statement pageStatement(const Filter& filter, const std::optional<Entry>& after, int limit)
{
    // After a row: the range ends on its day, and of that day only what comes after it is read.
    // Written without row values, so that with both filters the engine keeps to the index of both.
    Statement page = conditionOf(filter, after ? after->position.date : QVariant());
    if (after) {
        const Entry::Position& p = after->position;
        page.sql
            += QStringLiteral(" AND (LogDate < ? OR (LogDate = ? AND (LogTime < ? OR (LogTime = ? AND rowid < ?))))");
        page.values << p.date << p.date << p.time << p.time << p.rowId;
    }
    page.sql = QStringLiteral("SELECT UserName, Activity, LogDate, LogTime, Status, rowid FROM userlog_Table")
        + page.sql + QStringLiteral(" ORDER BY LogDate DESC, LogTime DESC, rowid DESC LIMIT ?");
    page.values << limit;
    return page;
}

Statement countStatement(const Filter& filter)
{
    Statement count = conditionOf(filter);
    count.sql = QStringLiteral("SELECT COUNT(*) FROM userlog_Table") + count.sql;
    return count;
}

} // namespace

QVector<Entry> page(const Filter& filter, const std::optional<Entry>& after, int limit, QString* error)
{
    const Statement statement = pageStatement(filter, after, limit);
    QSqlQuery query = Database::select(statement.sql, statement.values);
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
    const Statement statement = countStatement(filter);
    QSqlQuery query = Database::select(statement.sql, statement.values);
    if (failed(query, error))
        return -1;
    return query.next() ? query.value(0).toLongLong() : 0;
}

QStringList queryPlans(const Filter& filter)
{
    Entry after;
    after.position = { Formats::isoDate(filter.to), QStringLiteral("12:00:00"), 1 };
    QStringList lines;
    for (const Statement& statement : { pageStatement(filter, after, 300), countStatement(filter) }) {
        QSqlQuery plan = Database::select(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql, statement.values);
        while (plan.next())
            lines << plan.value(3).toString();
    }
    return lines;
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
