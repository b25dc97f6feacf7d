#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <optional>

// Rows numbered by a key the database hands out as they are written. Desks write one after
// another (see Transaction), so the numbers between two readings of the last one are exactly the
// rows written in between, whatever the desks' clocks say and however many fall in one second.
namespace NumberedRows
{

// The numbers after `after` up to `upTo` included.
struct Range {
    qint64 after = 0;
    qint64 upTo = 0;

    // The condition on the key column, taking values().
    QString sql(const QString& keyColumn) const;
    QVariantList values() const { return { after, upTo }; }
};

// The number of the last row written so far; 0 when there is none.
std::optional<qint64> last(const QString& table, const QString& keyColumn, QString* error = nullptr);

// Where a user's rows among the numbers begin: the date and time stamped on the first of them
// (by number), an invalid moment when the user wrote none of them.
struct Stamped {
    QString table;
    QString keyColumn;
    QString dateColumn;
    QString timeColumn;
    QString userColumn;
};
std::optional<QDateTime> firstOfUser(
    const Stamped& rows, const QString& user, const Range& range, QString* error = nullptr);

} // namespace NumberedRows
