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

QString Range::sql(const QString& keyColumn) const
{
    return QStringLiteral("(%1 > ? AND %1 <= ?)").arg(keyColumn);
}

std::optional<qint64> last(const QString& table, const QString& keyColumn, QString* error)
{
    return numberOf(QStringLiteral("SELECT max(%1) FROM %2").arg(keyColumn, table), {}, error);
}

std::optional<qint64> before(const QString& table, const QString& keyColumn, const QString& dateColumn,
    const QString& timeColumn, const QDateTime& moment, QString* error)
{
    // "+ 0" keeps SQLite from reading the key in order until a row is late enough (all of a
    // long history); the moments' index then serves.
    const QVariantList values = StoredValues::momentValues(moment.addSecs(-1));
    const std::optional<qint64> first = numberOf(QStringLiteral("SELECT min(%1 + 0) FROM %2 WHERE %3")
                                                     .arg(keyColumn, table,
                                                         StoredValues::afterSql(dateColumn, timeColumn)),
        values, error);
    if (!first)
        return std::nullopt;
    if (*first > 0)
        return *first - 1;
    return last(table, keyColumn, error);
}

} // namespace NumberedRows
