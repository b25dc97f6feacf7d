/*
 * Writes reservations to Reservation_Table, each in one transaction, once the guest check and the
 * desk's right pass. add inserts a row and turns its rowid into a confirmation number through
 * ReservationBook. change maps a confirmation number back to its row, rewrites that row, then
 * keeps the number for it. Both write their user log row inside the same transaction, so a refused
 * log write fails the whole call.
 */
#include "frontdesk/reservationstore.h"

#include "data/database.h"
#include "data/rights.h"
#include "data/transaction.h"
#include "data/userlog.h"
#include "rooms/reservationbook.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ReservationStore
{
namespace
{

// The thirteen values in the order of both statements' first thirteen placeholders; each caller
// appends the fourteenth (the booking day for the insert, the rowid for the update's WHERE), so a
// column added here must be added to both statements.
QVariantList bookingValues(const Reservation& r)
{
    const StayStore::Guest& g = r.guest;
    return { r.checkIn, r.checkOut, g.id, g.name, g.address, g.city, g.state, g.country, g.company, g.designation,
        g.phone, r.roomType, r.roomNo };
}

// The row's number in the table, which the confirmation number is given for.
std::optional<qint64> writeBooking(const Reservation& r, QString* error)
{
    // Through the shared query runner, which binds dates in their stored form and notes the
    // engine's error for a retry after a conflict with another desk.
    QSqlQuery insert
        = Database::select(QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, "
                                          "Address, City, State, Country, Company, Designation, Phone, "
                                          "RoomType, RoomNo, DOReserve) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING rowid"),
            bookingValues(r) << r.madeAt.date());
    // No row back means the insert failed, and the query's error text is passed on.
    if (insert.next()) {
        const qint64 row = insert.value(0).toLongLong();
        insert.finish(); // SQLite commits nothing while the statement is open
        return row;
    }
    if (error)
        *error = insert.lastError().text();
    return std::nullopt;
}

bool rewriteBooking(qint64 row, const Reservation& r, QString* error)
{
    int changed = 0;
    if (!Database::execute(QStringLiteral("UPDATE Reservation_Table SET DOChkIn = ?, DOChkOut = ?, GUID = ?, Name = ?, "
                                          "Address = ?, City = ?, State = ?, Country = ?, Company = ?, "
                                          "Designation = ?, Phone = ?, RoomType = ?, RoomNo = ? WHERE rowid = ?"),
            bookingValues(r) << row, error, &changed))
        return false;
    // Zero rows changed means the row is gone, with no error text, which change() turns into the
    // "no longer open" reason. DOReserve is not among the columns set, so the booking day keeps
    // its first value.
    return changed == 1;
}

} // namespace

std::optional<qint64> add(const Reservation& reservation, QString* error)
{
    if (StayStore::guestRefused(reservation.guest, true, error))
        return std::nullopt;
    std::optional<qint64> confirmation;
    const bool written = Transaction::run(
        Database::conn(),
        [&](QString* why) {
            if (!Rights::check(Rights::Holder::Desk, QStringLiteral("make a reservation"), why))
                return false;
            const std::optional<qint64> row = writeBooking(reservation, why);
            // The number is kept only when both the row and its number were got; otherwise it
            // stays empty and the transaction is refused.
            confirmation = row ? ReservationBook::number(*row, why) : std::nullopt;
            return confirmation
                && appendUserLog(QStringLiteral("Add Guest Record(Reservation)"), reservation.madeAt, why);
        },
        error);
    // confirmation may already be set when the log write then failed, so the transaction's result
    // decides.
    if (!written)
        return std::nullopt;
    return confirmation;
}

bool change(qint64 confirmation, const Reservation& reservation, QString* error)
{
    if (StayStore::guestRefused(reservation.guest, true, error))
        return false;
    return Transaction::run(
        Database::conn(),
        [&](QString* why) {
            if (!Rights::check(Rights::Holder::Desk, QStringLiteral("change a reservation"), why))
                return false;
            const std::optional<qint64> row = ReservationBook::rowOf(confirmation, why);
            if (!row || !rewriteBooking(*row, reservation, why)) {
                // Only an empty reason is replaced, so an error already given by rowOf or the
                // update is kept; why may be null.
                if (why && why->isEmpty())
                    *why = QStringLiteral("Reservation %1 is no longer open: another desk has ended it.")
                               .arg(ReservationBook::confirmationText(confirmation));
                return false;
            }
            return ReservationBook::keepNumber(confirmation, *row, why)
                && appendUserLog(
                    QStringLiteral("Change Reservation %1").arg(ReservationBook::confirmationText(confirmation)),
                    reservation.madeAt, why);
        },
        error);
}

} // namespace ReservationStore
