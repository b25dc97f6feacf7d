#include "admin/hotelinformation.h"

#include "data/database.h"
#include "data/formats.h"

#include <QSqlError>
#include <QSqlQuery>

namespace HotelInformation
{
namespace
{

const QString kNoRow = QStringLiteral("the table Company_Table holds no row of the hotel's details");

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

std::optional<Details> read(QString* error)
{
    QSqlQuery query = Database::select(QStringLiteral("SELECT HotelName, HotelAddress, HotelPhone, HotelEmail, "
                                                      "HotelWebsite FROM Company_Table ORDER BY rowid LIMIT 1"));
    if (!query.isActive()) {
        fail(error, query.lastError().text());
        return std::nullopt;
    }
    if (!query.next()) {
        fail(error, kNoRow);
        return std::nullopt;
    }
    return Details { query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
        query.value(3).toString(), query.value(4).toString() };
}

bool update(const Details& details, const QDate& changedOn, QString* error)
{
    QSqlQuery query(Database::conn());
    const bool prepared = query.prepare(
        QStringLiteral("UPDATE Company_Table SET HotelName = ?, HotelAddress = ?, HotelPhone = ?, HotelEmail = ?, "
                       "HotelWebsite = ?, LastUpdated = ? "
                       "WHERE rowid = (SELECT rowid FROM Company_Table ORDER BY rowid LIMIT 1)"));
    if (!prepared)
        return fail(error, query.lastError().text());
    for (const QString& value : { details.name, details.address, details.phone, details.email, details.website })
        query.addBindValue(value);
    query.addBindValue(Formats::isoDate(changedOn));
    if (!query.exec())
        return fail(error, query.lastError().text());
    if (query.numRowsAffected() != 1)
        return fail(error, kNoRow);
    return true;
}

} // namespace HotelInformation
