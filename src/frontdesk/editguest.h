#pragma once

#include "frontdesk/chargerules.h"
#include "frontdesk/guestdetailsboxes.h"
#include "frontdesk/staychoice.h"
#include "frontdesk/stayscreenparts.h"
#include "frontdesk/stayupdate.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// frmEditGuest: changes a running stay: the guest's details, a move to another room, a later
// check-out date with its extension priced, shown on the receipt and added to what was paid.
class EditGuest : public QDialog
{
    Q_OBJECT
public:
    explicit EditGuest(QWidget* parent = nullptr);

    void Blank(); // no stay chosen, the stay's boxes empty
    // Reads the stays in house again and chooses the guest's stay (see StayChoice::choose); false
    // when it is not in house.
    bool chooseStay(const QString& guestId, const QDate& checkedInOn, const QTime& checkedInAt);

    void loadStay(); // cboGuID chosen
    void openForChange(); // cmdEdit
    void listRooms(); // cboRoomType chosen
    void showBill(); // Command1
    void updateStay(); // cmdUpdate

private:
    void buildControls();
    QFormLayout* buildStayForm();
    void fillGuestList();
    void fillStayBoxes(const StayStore::Stay& stay);
    void showRoomLists(bool typeList, bool roomList);
    bool stayChosen(); // asks for a guest ID when none is chosen
    // The change as the boxes give it; no value, after telling the clerk, when one is refused.
    std::optional<StayUpdate::Request> requestFromScreen();
    std::optional<StayUpdate::Change> planChange(const StayUpdate::Request& request); // tells the clerk when it cannot
    void resetAfterUpdate();

    StayChoice m_stays; // cboGuID: the stays in house, read again after each update
    std::optional<Money> m_extensionTotal; // of the last bill shown for the chosen stay
    QComboBox* m_payMethod = nullptr;

    QComboBox* m_guestId = nullptr;
    GuestDetailsBoxes m_guest;
    QLineEdit* m_checkInDate = nullptr;
    QLineEdit* m_checkInTime = nullptr;
    QLineEdit* m_roomType = nullptr;
    QLineEdit* m_roomNo = nullptr;
    QLineEdit* m_advance = nullptr;
    QLineEdit* m_extraPersons = nullptr;
    QLineEdit* m_checkOutDate = nullptr;
    QDateEdit* m_newCheckOutDate = nullptr;
    QLabel* m_newRoomTypeLabel = nullptr;
    QComboBox* m_newRoomType = nullptr;
    QLabel* m_newRoomNoLabel = nullptr;
    QComboBox* m_newRoomNo = nullptr;
    QHBoxLayout* m_roomRow = nullptr; // the new-room list with the notice beside it
    QLabel* m_roomNotice = nullptr; // lblRoomNotice
    QLineEdit* m_discount = nullptr;
    QCheckBox* m_toAccounts = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_update = nullptr;
};
