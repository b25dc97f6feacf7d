/*
 * Reads CheckIn_Table through Database::select for the names of guests in house and for the
 * details of one stay. namesStartingWith and allNames share one reader that turns the first column
 * of each row into a list. lastStayNamed reads a single row, newest rowid first, and maps its
 * columns onto StayDetails. A failed query is reported through the optional error text and gives
 * no value.
 */
#include "frontdesk/inhouseguests.h"

#include "data/database.h"
#include "data/storedvalues.h"

#include <QSqlError>
#include <QSqlQuery>

namespace InHouseGuests
{
namespace
{

// Matched without regard to case on both engines (PostgreSQL's own LIKE heeds it).
QString startingWithSql()
{
    // Both placeholders get the same pattern, so a stay matches when either its name or its guest
    // ID begins with the text.
    return QStringLiteral(
        "SELECT Name FROM CheckIn_Table WHERE lower(Name) LIKE lower(?) OR lower(GuID) LIKE lower(?) ORDER BY rowid");
}

QString allSql() { return QStringLiteral("SELECT Name FROM CheckIn_Table ORDER BY rowid"); }

// A name left empty is listed as an empty text, and found again by it.
QString lastStayNamedSql()
{
    // lastStayNamed reads these columns by position, 0 to 12. Name is not selected because the
    // caller's own name goes into the guest.
    return QStringLiteral("SELECT DOChk, TOChk, GuID, Address, City, State, Country, Company, Designation, Phone, "
                          "RoomType, RoomNo, Advance FROM CheckIn_Table WHERE coalesce(Name, '') = ? "
                          "ORDER BY rowid DESC LIMIT 1");
}

std::optional<QStringList> names(const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery query = Database::select(sql, values);
    // An inactive query means the select itself failed. The error text is copied only when the
    // caller passed somewhere to put it.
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
    // Only a trailing "%" is added. Any "%" or "_" already typed stays a wildcard, so "a_" matches
    // every name of two or more letters that starts with "a".
    const QString pattern = text + QLatin1Char('%');
    return names(startingWithSql(), { pattern, pattern }, error);
}

std::optional<QStringList> allNames(QString* error) { return names(allSql(), {}, error); }

std::optional<StayDetails> lastStayNamed(const QString& name, QString* error)
{
    // Cleared first so the caller can tell a missing stay (no value, empty error) from a failed
    // read (no value, error set).
    if (error)
        error->clear();
    // An empty text must reach SQL as '', never as NULL.
    QSqlQuery query = Database::select(lastStayNamedSql(), { name.isNull() ? QStringLiteral("") : name });
    // next() runs before the check because an error in fetching the first row shows in lastError
    // only after it.
    const bool found = query.next();
    if (!query.isActive() || query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    const auto text = [&query](int column) { return query.value(column).toString(); };
    const QVariant advance = query.value(12);
    // The looked-up name takes the place of the stored one. The coalesce match made the two equal,
    // and an empty stored name becomes the empty text passed in.
    const StayStore::Guest guest { text(2), name, text(3), text(4), text(5), text(6), text(7), text(8), text(9) };
    // A NULL Advance becomes no value rather than zero money, so a stay never priced can still be
    // told apart.
    return StayDetails { StoredValues::date(query.value(0)), StoredValues::time(query.value(1)), guest, text(10),
        text(11), advance.isNull() ? std::nullopt : std::optional<Money>(Money::fromStored(advance)) };
}

} // namespace InHouseGuests
