#include "frontdesk/guestsearch.h"

#include "data/database.h"
#include "data/formats.h"
#include "data/storedvalues.h"

#include <QSqlError>
#include <QSqlQuery>

namespace GuestSearch
{
namespace
{

// The typed text inside a LIKE pattern that finds it anywhere, its own "%", "_" and the escape
// mark taken as they are.
QString containsPattern(const QString& typed)
{
    QString escaped;
    for (const QChar c : typed) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Lowered on both sides: PostgreSQL's LIKE heeds letter case, SQLite's does not.
QString matchSql(const char* idColumn)
{
    return QStringLiteral(" WHERE (lower(Name) LIKE lower(?) ESCAPE '\\' OR lower(%1) LIKE lower(?) ESCAPE '\\' "
                          "OR lower(Phone) LIKE lower(?) ESCAPE '\\')")
        .arg(QLatin1String(idColumn));
}

// The three tables in one list, each row with the day and time it is ordered by. A booking has no
// time: it comes after a stay of its day.
QString findSql(bool matching)
{
    const QString guest = QStringLiteral("Name, Address, City, State, Country, Company, Designation, Phone, "
                                         "RoomType, RoomNo");
    const auto where = [matching](const char* idColumn) { return matching ? matchSql(idColumn) : QString(); };
    return QStringLiteral("SELECT * FROM ("
                          "SELECT 0 AS Standing, GuID AS GuestId, %1, Advance, DOChk AS StayDay, TOChk AS StayTime, "
                          "NULL AS LeftOn, rowid AS RowNo, DOChk AS SortDay, TOChk AS SortTime FROM CheckIn_Table%2 "
                          "UNION ALL "
                          "SELECT 1, GuID, %1, Advance, DOChk, TOChk, DOCheckOut, rowid, DOCheckOut, TOCheckOut "
                          "FROM CheckOut_Table%3 "
                          "UNION ALL "
                          "SELECT 2, GUID, %1, NULL, DOChkIn, NULL, NULL, rowid, DOChkIn, NULL "
                          "FROM Reservation_Table%4"
                          ") found ORDER BY (SortDay IS NULL), SortDay DESC, coalesce(SortTime, '') DESC, Standing, "
                          "RowNo DESC LIMIT ?")
        .arg(guest, where("GuID"), where("GuID"), where("GUID"));
}

Found foundRow(const QSqlQuery& row)
{
    const auto text = [&row](int column) { return row.value(column).toString(); };
    Found found;
    found.standing = static_cast<Standing>(row.value(0).toInt());
    found.guest = { text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8), text(9) };
    found.roomType = text(10);
    found.roomNo = text(11);
    if (!row.value(12).isNull())
        found.advance = Money::fromStored(row.value(12));
    found.checkedInOn = StoredValues::date(row.value(13));
    found.checkedInAt = StoredValues::time(row.value(14));
    found.leftOn = StoredValues::date(row.value(15));
    if (found.standing == Standing::Booked)
        found.reservationRow = row.value(16).toLongLong();
    return found;
}

} // namespace

QString Found::standingText() const
{
    switch (standing) {
    case Standing::InHouse:
        return QStringLiteral("In house, room %1").arg(roomNo);
    case Standing::Departed:
        return QStringLiteral("Left on %1").arg(Formats::date(leftOn));
    case Standing::Booked:
        break;
    }
    return QStringLiteral("Booked for %1").arg(Formats::date(checkedInOn));
}

std::optional<Results> find(const QString& typed, QString* error, int mostFound)
{
    const QString wanted = typed.trimmed();
    QVariantList values;
    if (!wanted.isEmpty())
        for (int i = 0; i < 9; ++i) // name, ID and phone of each table
            values << containsPattern(wanted);
    values << mostFound + 1; // one more tells that more matched
    QSqlQuery query = Database::select(findSql(!wanted.isEmpty()), values);
    Results results;
    while (query.next())
        results.guests << foundRow(query);
    if (!query.isActive() || query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    results.moreMatched = results.guests.size() > mostFound;
    if (results.moreMatched)
        results.guests.resize(mostFound);
    return results;
}

} // namespace GuestSearch
