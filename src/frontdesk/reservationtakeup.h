#pragma once

#include <QDate>
#include <QString>

class GuestDetailsBoxes;
class QComboBox;
class QDateEdit;

namespace ReservationBook
{
struct Booking;
}

// Check-in taking up a guest's open reservation: the check-in screen's boxes filled from it.
namespace ReservationTakeUp
{

struct Boxes {
    GuestDetailsBoxes* guest = nullptr;
    QComboBox* roomType = nullptr; // choosing a type lists its rooms
    QComboBox* roomNo = nullptr;
    QDateEdit* checkOut = nullptr;
};

// Fills the boxes from the open reservation of the guest ID that arrives on `day` or earlier (the
// earliest when there are several): the details it holds over what the customer register gave,
// the room type, the room and the check-out date. Its confirmation number, or 0 when there is none
// (the boxes are then left alone).
qint64 fill(const QString& guestId, const QDate& day, const Boxes& boxes);

// The same from a booking already read.
void fillFrom(const ReservationBook::Booking& booking, const Boxes& boxes);

} // namespace ReservationTakeUp
