#include "frontdesk/inhouseguests.h"

#include "data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace InHouseGuests
{
namespace
{

// Matched without regard to case on both engines (PostgreSQL's own LIKE heeds it).
QString startingWithSql()
{
    return QStringLiteral(
        "SELECT Name FROM CheckIn_Table WHERE lower(Name) LIKE lower(?) OR lower(GuID) LIKE lower(?) ORDER BY rowid");
}

QString allSql() { return QStringLiteral("SELECT Name FROM CheckIn_Table ORDER BY rowid"); }

std::optional<QStringList> names(const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery query = Database::select(sql, values);
    if (!query.isActive()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    return found;
}

} // namespace

std::optional<QStringList> namesStartingWith(const QString& text, QString* error)
{
    const QString pattern = text + QLatin1Char('%');
    return names(startingWithSql(), { pattern, pattern }, error);
}

std::optional<QStringList> allNames(QString* error) { return names(allSql(), {}, error); }

} // namespace InHouseGuests
