#pragma once

#include "frontdesk/staystore.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Bookings of a room for a guest between two dates. A booking holds no room: nothing else is
// looked at or changed when one is made.
namespace ReservationStore
{

struct Reservation {
    QDate checkIn;
    QDate checkOut;
    StayStore::Guest guest; // the ID may be empty
    QString roomType;
    QString roomNo;
    QDateTime madeAt; // the booking's day (DOReserve) and the moment of its log row
};

// Writes the booking through the shared reservation record set and the "Add Guest
// Record(Reservation)" log row, in one transaction. False, with the reason, when either is
// refused; nothing is then written.
bool add(const Reservation& reservation, QString* error = nullptr);

} // namespace ReservationStore
