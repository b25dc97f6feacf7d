/*
 * Reads and writes the hotel's details, which live in the first row of Company_Table by rowid.
 * read selects each column cut to its text-rule length. fields pairs each detail with a label and
 * a limit for TextRules::check. update runs that check first and then, in one Transaction::run,
 * checks CHIEF's right and writes the five details with the change date. Each failure returns its
 * reason through the optional error pointer, and fail writes that reason only when a pointer was
 * given.
 */
#include "admin/hotelinformation.h"

#include "data/database.h"
#include "data/formats.h"
#include "data/rights.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace HotelInformation
{
namespace
{

// Given both when read finds no row and when the update matches none.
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
    // Each detail read only as far as the program writes it, one character more to know it was cut.
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT substr(HotelName, 1, %1), substr(HotelAddress, 1, %2), substr(HotelPhone, 1, %3), "
                       "substr(HotelEmail, 1, %4), substr(HotelWebsite, 1, %4) FROM Company_Table ORDER BY rowid "
                       "LIMIT 1")
            .arg(TextRules::kHotelName + 1)
            .arg(TextRules::kHotelAddress + 1)
            .arg(TextRules::kShort + 1)
            .arg(TextRules::kName + 1));
    // An inactive query means the SELECT itself failed, for example on a missing table or column.
    if (!query.isActive()) {
        fail(error, query.lastError().text());
        return std::nullopt;
    }
    if (!query.next()) {
        fail(error, kNoRow);
        return std::nullopt;
    }
    // Each column's text goes to TextRules::cut with that detail's own limit; the email and the
    // website share kName.
    const auto shown = [&](int column, int length) { return TextRules::cut(query.value(column).toString(), length); };
    return Details { shown(0, TextRules::kHotelName), shown(1, TextRules::kHotelAddress), shown(2, TextRules::kShort),
        shown(3, TextRules::kName), shown(4, TextRules::kName) };
}

QVector<TextRules::Field> fields(const Details& details)
{
    return { { QStringLiteral("the hotel's name"), details.name, TextRules::kHotelName },
        { QStringLiteral("the hotel's address"), details.address, TextRules::kHotelAddress },
        { QStringLiteral("the hotel's phone number"), details.phone, TextRules::kShort },
        { QStringLiteral("the hotel's email address"), details.email, TextRules::kName },
        { QStringLiteral("the hotel's website"), details.website, TextRules::kName } };
}

namespace
{

bool write(const Details& details, const QDate& changedOn, QString* error)
{
    QSqlQuery query(Database::conn());
    // The subquery picks the same first row that read shows, so in a table holding several rows
    // only that one changes.
    const bool prepared = query.prepare(
        QStringLiteral("UPDATE Company_Table SET HotelName = ?, HotelAddress = ?, HotelPhone = ?, HotelEmail = ?, "
                       "HotelWebsite = ?, LastUpdated = ? "
                       "WHERE rowid = (SELECT rowid FROM Company_Table ORDER BY rowid LIMIT 1)"));
    if (!prepared)
        return fail(error, query.lastError().text());
    for (const QString& value : { details.name, details.address, details.phone, details.email, details.website })
        query.addBindValue(value);
    // The date is bound as text in Formats::isoDate form, after the five details, in the order of
    // the placeholders.
    query.addBindValue(Formats::isoDate(changedOn));
    if (!query.exec())
        return fail(error, query.lastError().text());
    // On an empty table the subquery yields NULL, rowid = NULL matches nothing, and exec still
    // succeeds with 0 rows; this turns that case into the no-row failure.
    if (query.numRowsAffected() != 1)
        return fail(error, kNoRow);
    return true;
}

} // namespace

bool update(const Details& details, const QDate& changedOn, QString* error)
{
    // Checked before the transaction starts, so a refused detail writes nothing and its reason is
    // the fault's message.
    if (const std::optional<TextRules::Fault> fault = TextRules::check(fields(details)))
        return fail(error, fault->message);
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            // The rights check runs first inside the transaction; && stops at the first false
            // step, whose reason is left in failure.
            return Rights::check(Rights::Holder::Chief, QStringLiteral("change the hotel's details"), failure)
                && write(details, changedOn, failure);
        },
        error);
}

} // namespace HotelInformation
