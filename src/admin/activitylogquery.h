#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>

#include <optional>

// Reading the user log back: the rows a filter picks, newest first, a page at a time; how many
// there are; the users and activities it holds. No widget, and only plain SQL.
namespace ActivityLogQuery
{

struct Filter {
    std::optional<QString> user; // none: every user
    std::optional<QString> activity; // none: every activity
    QDate from; // both days included
    QDate to;
};

struct Entry {
    QString user;
    QString activity;
    QDate date;
    QTime time;
    QString status;
    // Where the row stands in the order, as stored: the next page starts after it.
    struct Position {
        QVariant date;
        QVariant time;
        qint64 rowId = 0;
    } position;
};

// The rows after `after` (from the newest when none) in the order newest first: by date, time and
// the order they were written. At most `limit` rows; fewer only at the end. On a failed read the
// result is empty and *error says why.
QVector<Entry> page(const Filter& filter, const std::optional<Entry>& after, int limit, QString* error = nullptr);
// How many rows the filter picks; -1 when the log cannot be read.
qint64 count(const Filter& filter, QString* error = nullptr);

// How the engine reads a page after a row, and the count (EXPLAIN QUERY PLAN, one line a step):
// for the benchmark and the tests, which expect one index range in the order shown.
QStringList queryPlans(const Filter& filter);

// The user names and activities found in the log, each once, in the database's order.
QStringList users(QString* error = nullptr);
QStringList activities(QString* error = nullptr);

// The columns as the screen and the CSV file name them, and one row for the CSV file (ISO date).
QStringList headings();
QStringList csvFields(const Entry& entry);

} // namespace ActivityLogQuery
