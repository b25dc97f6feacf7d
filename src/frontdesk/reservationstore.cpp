#include "frontdesk/reservationstore.h"

#include "data/database.h"
#include "data/transaction.h"
#include "data/userlog.h"

namespace ReservationStore
{
namespace
{

bool writeBooking(const Reservation& r, QString* error)
{
    RecordSetPtr bookings = Database::rsReservation();
    const StayStore::Guest& g = r.guest;
    const QVariantList columns { r.checkIn, r.checkOut, g.id, g.name, g.address, g.city, g.state, g.country, g.company,
        g.designation, g.phone, r.roomType, r.roomNo, r.madeAt.date() };
    bookings->addNew();
    for (int column = 0; column < columns.size(); ++column)
        bookings->setValue(column, columns[column]);
    if (bookings->update())
        return true;
    if (error)
        *error = bookings->lastError();
    bookings->cancelUpdate();
    return false;
}

// After a rollback the shared record sets would still show the rows that were undone.
void forgetUndoneRows()
{
    Database::rsReservation()->requery();
    Database::rsUserLog()->requery();
}

} // namespace

bool add(const Reservation& reservation, QString* error)
{
    Transaction transaction(Database::conn());
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.beginError();
        return false;
    }
    if (writeBooking(reservation, error)
        && appendUserLog(QStringLiteral("Add Guest Record(Reservation)"), reservation.madeAt, error)
        && transaction.commit(error))
        return true;
    forgetUndoneRows();
    return false;
}

} // namespace ReservationStore
