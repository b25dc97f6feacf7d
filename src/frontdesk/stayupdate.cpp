#include "frontdesk/stayupdate.h"

#include "accounts/ledger.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/transaction.h"
#include "frontdesk/chargerules.h"

#include <QSqlError>
#include <QSqlQuery>

namespace StayUpdate
{
namespace
{

QString updateStaySql()
{
    return QStringLiteral("UPDATE CheckIn_Table SET Name = ?, Address = ?, City = ?, State = ?, Country = ?, "
                          "TOChk = ?, Company = ?, Designation = ?, Phone = ?, Advance = ?, DOChk = ?, ChkOut = ?, "
                          "RoomType = ?, RoomNo = ? WHERE GuID = ?");
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool updateStays(const Request& r, QString* error)
{
    const StayStore::Guest& g = r.guest;
    const QVariantList values { g.name, g.address, g.city, g.state, g.country, Formats::isoTime(r.checkedInAt),
        g.company, g.designation, g.phone, r.advance + r.extension.value_or(0), Formats::isoDate(r.checkedInOn),
        Formats::isoDate(r.checkOutDate), r.roomType, r.roomNo, g.id };
    QSqlQuery update(Database::conn());
    update.prepare(updateStaySql());
    for (const QVariant& value : values)
        update.addBindValue(value);
    if (!update.exec()) {
        setError(error, update.lastError().text());
        return false;
    }
    if (update.numRowsAffected() == 0) {
        setError(error, QStringLiteral("The guest %1 has no stay in house.").arg(g.id));
        return false;
    }
    return true;
}

bool bookExtension(const Request& r, QString* error)
{
    if (!r.extension || !r.toAccounts)
        return true;
    // Booked under the extension's receipt number.
    return Ledger::append(
        { QString::fromLatin1(Ledger::kIncome), ChargeRules::receiptNumber(r.guest.id, r.date), r.date, r.guest.name,
            QString::fromLatin1(Ledger::kExtendedCheckOut), Formats::numberText(*r.extension) },
        error);
}

} // namespace

bool write(const Request& request, QString* error)
{
    return Transaction::run(
        Database::conn(),
        [&](QString* reason) { return updateStays(request, reason) && bookExtension(request, reason); }, error);
}

} // namespace StayUpdate
