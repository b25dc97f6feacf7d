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

// The number before the first row stamped at `moment` or later: the rows after it were written
// from then on. The last number when no row is stamped that late.
std::optional<qint64> before(const QString& table, const QString& keyColumn, const QString& dateColumn,
    const QString& timeColumn, const QDateTime& moment, QString* error = nullptr);

} // namespace NumberedRows
