#pragma once

#include "frontdesk/guestdetailsboxes.h"
#include "frontdesk/staychoice.h"
#include "frontdesk/stayscreenparts.h"
#include "frontdesk/staystore.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

#include "frontdesk/chargerules.h"

#include <optional>

// frmCheckOut: prices a running stay again from its start and the clock, and ends it.
class CheckOut : public QDialog
{
    Q_OBJECT
public:
    explicit CheckOut(QWidget* parent = nullptr);

    void Blank(); // no guest chosen, every box empty

    void loadStay(); // cboGuID chosen
    void applyOverHeads(); // txtDiscount changed: a stay the program does not price
    void showBill(); // Command1
    void checkOutGuest(); // cmdDelete

private:
    void buildControls();
    void fillGuestList();
    void fillStayBoxes();
    void showPrice(const ChargeRules::CheckOutPrice& price);
    void clearCalculations();
    void showPlan(std::optional<Money> typedOverHeads);
    bool confirmSettlement(Money settled);
    void showSettlementWords(bool paidBack);
    void emptyStayBoxes();

    StayStore::Stay m_stay; // the chosen stay as read, archived as read

    bool m_indexChangeLoaded = false; // the clerk's pick already loaded when the index changed

    StayScreenParts::Heading m_heading; // with the moment the screen opened
    StayChoice m_stays; // cboGuID: the stays in house as listed when the screen opened
    QComboBox* m_guestId = nullptr;
    GuestDetailsBoxes m_guest;
    QLineEdit* m_roomType = nullptr;
    QLineEdit* m_roomNo = nullptr;
    QLineEdit* m_advance = nullptr;
    QLineEdit* m_checkInDate = nullptr;
    QLineEdit* m_checkInTime = nullptr;
    QLineEdit* m_overHeads = nullptr;
    QLineEdit* m_balance = nullptr;
    QCheckBox* m_toAccounts = nullptr;
    // How the one balance is settled: the method, what is paid (or paid back) now, and an
    // Administrator's reason for leaving some of it on the folio.
    QComboBox* m_settleMethod = nullptr; // cboSettleMethod
    QLabel* m_settleMethodLabel = nullptr;
    QLabel* m_settleAmountLabel = nullptr;
    QLineEdit* m_folioSettle = nullptr; // txtFolioSettle
    QLineEdit* m_owedReason = nullptr; // txtOwedReason
    std::optional<StayStore::CheckOutPlan> m_plan; // as last shown
    bool m_overHeadsTyped = false; // a stay the program does not price: the clerk types them
    StayScreenParts::Calculations m_calculations; // Label8, Label7, Label6
    QLabel* m_billAmount = nullptr; // Label5
    QPushButton* m_checkOut = nullptr;
};
