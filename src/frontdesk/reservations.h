#pragma once

#include "frontdesk/guestdetailsboxes.h"
#include "frontdesk/stayscreenparts.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ReservationBook
{
struct Booking;
}

// frmreservations: books a room of a type for a guest between two dates, or changes an open
// booking. Before a room that a stay or another booking holds on those nights is booked, the clerk
// is asked; "Check Room Availability" shows what is booked already.
class Reservations : public QDialog
{
    Q_OBJECT
public:
    explicit Reservations(QWidget* parent = nullptr);

    void Blank(); // empties the guest's details and the room choice

    void lookUpGuest(); // lblGID lost focus
    void listRooms(); // cboRoomType chosen
    void roomChosen(); // cboRoomNo chosen
    void checkAvailability(); // cmdAvail
    void makeReservation(); // cmdAdd

    // Opens the open booking of that confirmation number for changing: its details shown, and
    // cmdAdd reading "Save Changes". False (the clerk told why) when it is no longer open.
    Q_INVOKABLE bool changeBooking(qint64 confirmation);
    // A new booking of the room from that night on (the room chart's free cell).
    Q_INVOKABLE void bookRoom(const QString& roomNo, const QDate& arrival);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void startNextBooking();
    bool refuse(const QString& message, QWidget* focus);
    void showBooking(const ReservationBook::Booking& booking);
    void chooseRoom(const QString& roomType, const QString& roomNo);
    void endChanging();

    StayScreenParts::Heading m_heading;
    QLineEdit* m_guestId = nullptr;
    GuestDetailsBoxes m_guest;
    QDateEdit* m_checkIn = nullptr;
    QDateEdit* m_checkOut = nullptr;
    QComboBox* m_roomType = nullptr;
    QComboBox* m_roomNo = nullptr;
    QHBoxLayout* m_roomRow = nullptr; // the room list
    QLabel* m_roomNotice = nullptr; // lblRoomNotice
    QLabel* m_confirmation = nullptr; // lblConfirmation: the number of the booking just saved
    QPushButton* m_add = nullptr;
    qint64 m_changing = 0; // the confirmation number of the booking being changed; 0 for a new one
    QString m_changingGuestId; // its guest ID: leaving the IC box unchanged keeps its details
};
