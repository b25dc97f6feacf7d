#pragma once

#include "folio/chargeitems.h"
#include "folio/foliostore.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// frmFolio: a stay's folio, its lines and balance; posts extras, takes payments, reverses lines
// and prints the invoice.
class GuestFolio : public QDialog
{
    Q_OBJECT
public:
    explicit GuestFolio(QWidget* parent = nullptr);

    // Chooses the stay in cboFolioStay (the entry points open the screen on one stay).
    void openOnStay(const QString& guestId, const QDate& checkedInOn, const QTime& checkedInAt);

    void showStay(); // cboFolioStay chosen
    void postCharge(); // cmdPostOK
    void takePayment(); // cmdPaymentOK
    void reverseLine(); // cmdReverseOK
    void printInvoice(); // cmdPrintInvoice

private:
    void buildPanels();
    bool fillStays();
    void listDeparted(const FolioStore::Folio& folio);
    // The entry of the stay in cboFolioStay (any check-in time when it is not known); -1 for none.
    int listedStay(const QString& guestId, const QDate& checkedInOn, const QTime& checkedInAt) const;
    void fillItems();
    void showPanel(QGroupBox* panel, QWidget* firstBox);
    void chooseTheOnlyStayInHouse();
    void showFolio(const FolioStore::Folio& folio);
    bool reload();
    const FolioStore::Stay* chosenStay() const;
    void fillItemAmount();

    QComboBox* m_stay = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_charges = nullptr;
    QLabel* m_payments = nullptr;
    QLabel* m_balance = nullptr;
    int m_staysInHouse = 0; // listed first
    QGroupBox* m_chargePanel = nullptr;
    QComboBox* m_item = nullptr;
    QLabel* m_noItems = nullptr; // lblNoChargeItems: where the items are kept, while there are none
    QLineEdit* m_qty = nullptr;
    QLineEdit* m_unitAmount = nullptr;
    QGroupBox* m_paymentPanel = nullptr;
    QComboBox* m_method = nullptr;
    QLineEdit* m_paymentAmount = nullptr;
    QLineEdit* m_paymentRef = nullptr;
    QCheckBox* m_refund = nullptr;
    QCheckBox* m_departed = nullptr; // chkFolioDeparted
    QGroupBox* m_reversePanel = nullptr;
    QLineEdit* m_reverseReason = nullptr;
    QVector<FolioStore::Stay> m_stays; // cboFolioStay's entries, in order
    QVector<ChargeItems::Item> m_items; // cboChargeItem's entries
    FolioStore::Folio m_folio; // as last read
};
