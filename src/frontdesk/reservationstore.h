#pragma once

#include "frontdesk/staystore.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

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

// Writes the booking with its new confirmation number and the "Add Guest Record(Reservation)" log
// row, in one transaction. The confirmation number, or nothing with the reason when any of them is
// refused; nothing is then written.
std::optional<qint64> add(const Reservation& reservation, QString* error = nullptr);

// Changes the open reservation of that confirmation number to the dates, guest and room given
// (its booking day stays), with the "Change Reservation 000123" log row at `madeAt`, in one
// transaction. False, with the reason, when it is no longer open or a write is refused.
bool change(qint64 confirmation, const Reservation& reservation, QString* error = nullptr);

} // namespace ReservationStore
