#pragma once

#include "data/money.h"
#include "frontdesk/guestdetailsboxes.h"
#include "frontdesk/stayscreenparts.h"
#include "rooms/occupancy.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ChargeRules
{
struct CheckInPrice;
}

// frmcheckIn: registers an arriving guest in a room, prices the stay in advance and writes it.
class CheckIn : public QDialog
{
    Q_OBJECT
public:
    explicit CheckIn(QWidget* parent = nullptr);

    void Blank(); // empties the guest's details and the room choice

    void lookUpGuest(); // lblGID lost focus
    void listRooms(); // cboRoomType chosen
    void setHoursBox(); // cboStayType lost focus
    void priceStay(); // a choice the figures depend on changed, DtpFrom left
    void applyDiscount(); // txtDiscount changed
    void showBill(); // Command1
    void checkInGuest(); // cmdAdd

    // Fills the screen from the open reservation of that confirmation number, which the check-in
    // then ends. False (the clerk told why) when it is no longer open.
    bool takeUpReservation(qint64 confirmation);
    // The room chosen for a walk-in (the room chart's free cell of today).
    Q_INVOKABLE void chooseRoom(const QString& roomNo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    bool fillRoomTypes(); // false, reported, when the room types cannot be read
    void chooseNightsStay();
    void clearCalculations();
    void priceDayStay();
    void showPrice(const std::optional<ChargeRules::CheckInPrice>& priced);
    bool refuse(const QString& message, QWidget* focus, bool withIcon = false);
    // What the stay still needs before it can be priced, in the order the clerk is asked for it.
    struct Missing {
        QString message;
        QWidget* focus = nullptr;
    };
    std::optional<Missing> missingForPrice() const;
    bool readyToPrice(); // asks for what is missing, if anything
    bool typedNumbersHeld();
    StayStore::CheckInRequest requestFromScreen() const;
    void showDue(); // what the stay comes to with its taxes and the discount
    Occupancy::Nights plannedNights() const;

    qint64 m_takenUp = 0; // the confirmation number of the reservation this check-in ends; 0 for none
    Money m_totalAmount; // Label12's figure: the stay before the discount, without taxes
    bool m_priced = false; // the figures on screen are this stay's
    std::optional<Money> m_afterDeduction; // Label5's figure: what is due with the taxes, taken at check-in
    bool m_pricing = false;

    StayScreenParts::Heading m_heading; // with the moment the screen opened
    QLineEdit* m_guestId = nullptr;
    GuestDetailsBoxes m_guest;
    QComboBox* m_roomType = nullptr;
    QComboBox* m_roomNo = nullptr;
    QLabel* m_roomNotice = nullptr; // lblRoomNotice
    QComboBox* m_stayType = nullptr;
    QLineEdit* m_hours = nullptr;
    QLineEdit* m_extraPersons = nullptr;
    QDateEdit* m_checkOutDate = nullptr;
    QLineEdit* m_discount = nullptr;
    QComboBox* m_payMethod = nullptr; // how the advance is paid
    QCheckBox* m_toAccounts = nullptr;
    StayScreenParts::Calculations m_calculations; // Label8, Label7, Label6
    QLabel* m_afterDeductionLabel = nullptr; // Label5
    QLabel* m_totalAmountLabel = nullptr; // Label12
    QLabel* m_taxesLabel = nullptr; // lblTaxes
    QPushButton* m_add = nullptr;
};
