#pragma once

#include "frontdesk/guestdetailsboxes.h"
#include "frontdesk/stayscreenparts.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;

// frmreservations: books a room of a type for a guest between two dates. A booking holds no
// room; "Check Room Availability" shows what is booked already.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    bool refuse(const QString& message, QWidget* focus);
    bool detailsComplete() const;

    StayScreenParts::Heading m_heading;
    QLineEdit* m_guestId = nullptr;
    GuestDetailsBoxes m_guest;
    QDateEdit* m_checkIn = nullptr;
    QDateEdit* m_checkOut = nullptr;
    QComboBox* m_roomType = nullptr;
    QComboBox* m_roomNo = nullptr;
    QHBoxLayout* m_roomRow = nullptr; // the room list with the notice beside it
    QLabel* m_roomNotice = nullptr; // lblRoomNotice
};
