#include "frontdesk/stayupdate.h"

#include "accounts/ledger.h"
#include "data/database.h"
#include "data/transaction.h"
#include "frontdesk/chargerules.h"

namespace StayUpdate
{
namespace
{

// The check-in date and time are never written back: they are not edited, and a stored date the
// program cannot read stays as it was.
QString updateStaySql()
{
    return QStringLiteral("UPDATE CheckIn_Table SET Name = ?, Address = ?, City = ?, State = ?, Country = ?, "
                          "Company = ?, Designation = ?, Phone = ?, Advance = ?, ChkOut = ?, RoomType = ?, RoomNo = ? "
                          "WHERE rowid = ?");
}

bool updateStay(const Request& r, Money paid, QString* error)
{
    if (!paid.withinLimit()) {
        if (error)
            *error = paid.pastLimitRefusal();
        return false;
    }
    const StayStore::Guest& g = r.guest;
    int updated = 0;
    if (!Database::execute(updateStaySql(),
            { g.name, g.address, g.city, g.state, g.country, g.company, g.designation, g.phone, paid.stored(),
                r.checkOutDate, r.roomType, r.roomNo, r.stay.row },
            error, &updated))
        return false;
    if (updated != 1) {
        if (error)
            *error = StayStore::changedElsewhere();
        return false;
    }
    return true;
}

bool bookExtension(const Request& r, QString* error)
{
    if (!r.extension || !r.toAccounts)
        return true;
    const QString purpose = QString::fromLatin1(Ledger::kExtendedCheckOut);
    // Booked under the extension's receipt number.
    return Ledger::append({ QString::fromLatin1(Ledger::kIncome), ChargeRules::receiptNumber(r.stay.guest.id, r.date),
                              r.date, r.guest.name, purpose, *r.extension },
               error)
        && StayStore::Internal::noteIncomeBooked(r.stay, purpose, *r.extension, error);
}

} // namespace

bool write(const Request& request, QString* error)
{
    const Money paid = request.stay.advance + request.extension.value_or(Money());
    return Transaction::run(
        Database::conn(),
        [&](QString* reason) {
            return StayStore::Internal::stillAsRead(request.stay, reason) && updateStay(request, paid, reason)
                && bookExtension(request, reason);
        },
        error);
}

} // namespace StayUpdate
