/*
 * Changes a running stay's details, room and departure, and carries the change onto the stay's
 * folio. plan works the change out for a screen to show, first giving a folio to a stay that has
 * none. write checks the guest's details, then in one transaction checks the desk's right and that
 * the stay row is still as read, updates the row, works the change out again on the folio as it is
 * then, posts it, takes any payment and logs the edit. Both paths go through planOnFolio, so the
 * figures shown and the lines posted follow the same rules.
 */
#include "frontdesk/stayupdate.h"

#include "accounts/ledger.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/rights.h"
#include "data/transaction.h"
#include "data/userlog.h"
#include "frontdesk/chargerules.h"
#include "rooms/roomcatalogue.h"

#include <algorithm>

namespace StayUpdate
{
namespace
{

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The check-in date and time are never written back: they are not edited, and a stored date the
// program cannot read stays as it was. What was paid is written from the folio afterwards.
QString updateStaySql()
{
    // The values bound in updateStay follow this column order, with the stay's row number last.
    return QStringLiteral("UPDATE CheckIn_Table SET Name = ?, Address = ?, City = ?, State = ?, Country = ?, "
                          "Company = ?, Designation = ?, Phone = ?, ChkOut = ?, RoomType = ?, RoomNo = ? "
                          "WHERE rowid = ?");
}

bool updateStay(const Request& r, QString* error)
{
    const StayStore::Guest& g = r.guest;
    int updated = 0;
    if (!Database::execute(updateStaySql(),
            { g.name, g.address, g.city, g.state, g.country, g.company, g.designation, g.phone, r.checkOutDate,
                r.roomType, r.roomNo, r.stay.row },
            error, &updated))
        return false;
    // Any count but one, as when the row number is no longer in the table, is reported as a change
    // made elsewhere and fails the caller's transaction.
    if (updated != 1) {
        setError(error, StayStore::changedElsewhere());
        return false;
    }
    return true;
}

// The edited count is used when given; otherwise the stay's own count is used.
double extraPersons(const Request& r) { return r.extraPersons.value_or(r.stay.extraPersons); }

bool isDayStay(const StayStore::Stay& stay) { return stay.stayType == QLatin1String(ChargeRules::kDay); }

// The nights the stay is booked for after the change: from its arrival to the new departure.
QVector<QDate> nightsBooked(const Request& r)
{
    // The end is never earlier than the day after arrival. A departure moved onto or before the
    // arrival day therefore still books from arrival to the next day.
    return ChargeRules::nightsBetween(r.stay.checkedInOn, std::max(r.checkOutDate, r.stay.checkedInOn.addDays(1)));
}

std::optional<Change> planOnFolio(const Request& r, const FolioStore::Folio& folio, QString* error)
{
    Change change;
    // Only day stays have nights to add, give back or move. Any other stay gets an empty change
    // with no lines and a zero amount.
    if (!isDayStay(r.stay))
        return change;
    const QMap<QDate, QVector<qint64>> charged = StayStore::Internal::chargedNights(folio);
    const QVector<QDate> booked = nightsBooked(r);
    const bool moving = r.roomNo != r.stay.roomNo;
    QVector<QDate> toCharge;
    // Nights before the day of the change are never touched. From that day on, a charged night
    // that is no longer booked is given back. When the room changes, a booked night has its lines
    // reversed and is charged again in the new room. E.g. arrival 1 May, departure 4 May, moved on
    // 2 May to depart 3 May: 3 May is not booked and not before 2 May, so it is reversed.
    for (auto night = charged.cbegin(); night != charged.cend(); ++night) {
        const bool givenBack = !booked.contains(night.key()) && night.key() >= r.date;
        const bool moved = moving && night.key() >= r.date && booked.contains(night.key());
        if (givenBack || moved)
            change.reversed << night.value();
        if (moved)
            toCharge << night.key();
    }
    // Only nights from the old departure on are newly charged. E.g. a departure of 4 May moved to
    // 6 May charges 4 and 5 May.
    for (const QDate& night : booked)
        if (!charged.contains(night) && night >= r.stay.checkOutDate)
            toCharge << night;
    // Moved nights come first and new nights after them, so sorting hands nightCharges one dated
    // sequence.
    std::sort(toCharge.begin(), toCharge.end());
    if (!toCharge.isEmpty()) {
        QString readError;
        const std::optional<Money> price = RoomCatalogue::priceOf(r.roomType, &readError);
        // A read error fails the plan. A type with no price and no error is charged at zero.
        if (!readError.isEmpty()) {
            setError(error, readError);
            return std::nullopt;
        }
        const auto nights = ChargeRules::nightCharges(r.roomNo, price.value_or(Money()), toCharge, extraPersons(r));
        if (!nights) {
            setError(error, QStringLiteral("The nights added are too large for the program to hold."));
            return std::nullopt;
        }
        change.charged = *nights;
    }
    // The discount is its own charge and is added even when no night is charged, so the totals
    // below include it.
    if (r.discount > Money())
        change.charged << ChargeRules::discountCharge(r.discount, QStringLiteral("extension"));
    const std::optional<QVector<FolioStore::Line>> lines
        = FolioStore::preview(folio, change.reversed, change.charged, error);
    if (!lines)
        return std::nullopt;
    change.lines = *lines;
    // E.g. a folio balance of 50 and a change of 236 gives a balance of 286, before any payment.
    change.amount = FolioStore::totalsOf(*lines).charges;
    change.balance = folio.totals.balance() + change.amount;
    return change;
}

bool post(const Request& r, const Change& change, qint64 folioNo, const QDateTime& now, QString* error)
{
    // Every reversal carries this reason. A room move names the new room and the day; otherwise
    // the reason names the new departure.
    const QString reason = r.roomNo != r.stay.roomNo
        ? QStringLiteral("Moved to room %1 on %2").arg(r.roomNo, Formats::date(r.date))
        : QStringLiteral("Departure moved to %1").arg(Formats::date(r.checkOutDate));
    // The first failure stops the remaining postings and fails the caller's transaction.
    for (const qint64 lineNo : change.reversed)
        if (!FolioStore::Internal::reverseLine(folioNo, lineNo, reason, now, error))
            return false;
    for (const FolioStore::Charge& charge : change.charged)
        if (!FolioStore::Internal::postCharge(folioNo, charge, now, error))
            return false;
    // A payment is taken only when it is above zero, and then a pay method is required.
    const Money paid = r.payment.value_or(Money());
    if (paid <= Money())
        return true;
    if (r.payMethod.trimmed().isEmpty()) {
        setError(error, QStringLiteral("Choose how the guest pays."));
        return false;
    }
    // The payment is booked under the guest's details as edited, matching the row just updated.
    StayStore::Stay edited = r.stay;
    edited.guest = r.guest;
    const FolioStore::Internal::Booking booking { QString::fromLatin1(Ledger::kExtendedCheckOut), {} };
    return FolioStore::Internal::takePayment(
        folioNo, StayStore::folioStay(edited), { r.payMethod, paid, QString(), false }, booking, now, error);
}

bool changedSomething(const Request& r, const Change& change)
{
    // A change only to the guest's details still updates the row, but writes no log row.
    return !change.reversed.isEmpty() || !change.charged.isEmpty() || r.payment.value_or(Money()) > Money();
}

} // namespace

std::optional<Change> plan(const Request& request, QString* error)
{
    std::optional<FolioStore::Folio> folio = FolioStore::read(StayStore::folioStay(request.stay), error);
    // Folio number 0 means the stay has no folio yet. adoptStay makes one in its own transaction
    // and the folio is read again; if adopting fails, there is no plan.
    if (folio && folio->no == 0)
        folio = StayStore::adoptStay(request.stay, error) ? FolioStore::read(StayStore::folioStay(request.stay), error)
                                                          : std::nullopt;
    return folio ? planOnFolio(request, *folio, error) : std::nullopt;
}

bool write(const Request& request, QString* error)
{
    if (StayStore::guestRefused(request.guest, false, error))
        return false;
    // One reading of the clock dates the reversals, the charges, the payment and the log row
    // alike.
    const QDateTime now = Clock::now();
    return Transaction::run(
        Database::conn(),
        [&](QString* reason) {
            // The stay row is checked before anything is written. A stay checked out or changed at
            // another desk since it was read therefore gets nothing written.
            if (!Rights::check(Rights::Holder::Desk, QStringLiteral("change a guest's stay"), reason)
                || !StayStore::Internal::stillAsRead(request.stay, reason))
                return false;
            const qint64 folioNo = FolioStore::Internal::folioOf(StayStore::folioStay(request.stay), reason);
            const std::optional<FolioStore::Folio> folio
                = folioNo ? FolioStore::readByNo(folioNo, reason) : std::nullopt;
            // The change is worked out again on the folio as read inside the transaction, so lines
            // posted since plan ran are counted. A stay with no folio number gets no change, and
            // the write fails.
            const std::optional<Change> change = folio ? planOnFolio(request, *folio, reason) : std::nullopt;
            if (!change || !updateStay(request, reason) || !post(request, *change, folioNo, now, reason))
                return false;
            if (!changedSomething(request, *change))
                return true;
            QString logError;
            if (appendUserLog(QStringLiteral("Edit Guest Record"), now, &logError))
                return true;
            // A failed log row fails the whole write, so no part of the edit is kept.
            setError(reason, QStringLiteral("The user log could not be written: %1").arg(logError));
            return false;
        },
        error);
}

} // namespace StayUpdate
