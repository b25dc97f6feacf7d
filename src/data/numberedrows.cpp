#include "data/numberedrows.h"

#include "data/database.h"
#include "data/storedvalues.h"

#include <QSqlError>
#include <QSqlQuery>

namespace NumberedRows
{
namespace
{

// The one value of a query; 0 for NULL (no rows).
std::optional<qint64> numberOf(const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery query = Database::select(sql, values);
    if (!query.next()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

} // namespace

QString Range::sql(const QString& keyColumn) const { return QStringLiteral("(%1 > ? AND %1 <= ?)").arg(keyColumn); }

std::optional<qint64> last(const QString& table, const QString& keyColumn, QString* error)
{
    return numberOf(QStringLiteral("SELECT max(%1) FROM %2").arg(keyColumn, table), {}, error);
}

std::optional<QDateTime> firstOfUser(const Stamped& rows, const QString& user, const Range& range, QString* error)
{
    QSqlQuery query = Database::select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 ORDER BY %6 LIMIT 1")
                                           .arg(rows.dateColumn, rows.timeColumn, rows.table, rows.userColumn,
                                               range.sql(rows.keyColumn), rows.keyColumn),
        QVariantList { user } + range.values());
    if (!query.isActive()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return query.next() ? StoredValues::momentOf(query.value(0), query.value(1)) : QDateTime();
}

} // namespace NumberedRows
