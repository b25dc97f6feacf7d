#include "frontdesk/reservationtakeup.h"

#include "frontdesk/guestdetailsboxes.h"
#include "rooms/reservationbook.h"
#include "toolkit/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSignalBlocker>

namespace ReservationTakeUp
{
namespace
{

// The reservation's text where it has one, else what the box already shows.
void prefer(QString* shown, const QString& booked)
{
    if (!booked.trimmed().isEmpty())
        *shown = booked;
}

} // namespace

void fillFrom(const ReservationBook::Booking& b, const Boxes& boxes)
{
    StayStore::Guest guest = boxes.guest->read(b.guestId);
    prefer(&guest.name, b.name);
    prefer(&guest.address, b.address);
    prefer(&guest.city, b.city);
    prefer(&guest.state, b.state);
    prefer(&guest.country, b.country);
    prefer(&guest.company, b.company);
    prefer(&guest.designation, b.designation);
    prefer(&guest.phone, b.phone);
    boxes.guest->show(guest);
    if (b.departure.isValid()) {
        // Filling is not the clerk picking a date: the stay is priced once its type is chosen.
        const QSignalBlocker quiet(boxes.checkOut);
        boxes.checkOut->setDate(b.departure);
    }
    boxes.roomType->setCurrentIndex(boxes.roomType->findText(b.roomType));
    boxes.roomNo->setCurrentIndex(boxes.roomNo->findText(b.roomNo));
}

qint64 fill(const QString& guestId, const QDate& day, const Boxes& boxes)
{
    QString error;
    const std::optional<ReservationBook::Booking> booking = ReservationBook::openForCheckIn(guestId, day, &error);
    if (!error.isEmpty())
        Messages::show(QStringLiteral("The guest's reservations could not be read: %1").arg(error));
    if (!booking)
        return 0;
    fillFrom(*booking, boxes);
    return booking->confirmation;
}

} // namespace ReservationTakeUp
