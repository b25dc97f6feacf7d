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

std::optional<qint64> before(const QString& table, const QString& keyColumn, const QString& dateColumn,
    const QString& timeColumn, const QDateTime& moment, QString* error)
{
    // "+ 0" keeps SQLite from reading the key in order until a row is late enough (all of a
    // long history); the moments' index then serves.
    return numberOf(QStringLiteral("SELECT coalesce(min(%1 + 0) - 1, (SELECT max(%1) FROM %2)) FROM %2 WHERE %3")
                        .arg(keyColumn, table, StoredValues::afterSql(dateColumn, timeColumn)),
        StoredValues::momentValues(moment.addSecs(-1)), error);
}

} // namespace NumberedRows
