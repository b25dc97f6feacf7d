#pragma once

#include "data/money.h"
#include "folio/foliostore.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QDateTime;

class QLabel;
class QPushButton;

struct ReceiptLine {
    QString text;
    Money amount;
};

// What an opening screen writes on the receipt; the receipt computes nothing itself.
struct ReceiptValues {
    QString receiptNo; // Label14: given from the receipts' sequence when it is printed
    QString guestId; // lblCustIC
    QString guestName; // lblCustname
    QString checkIn; // lblCheckIn
    QString checkOut; // lblCheckOut
    Money totalBill; // lblTotalBill
    Money discount; // lblVIP
    Money total; // lblTotal
    QDate date; // Label12, the day of the receipt; today when not given
    // The folio as the receipt shows it: each charge, tax and payment (lblReceiptLines), what was
    // paid (lblPaid) and the balance (lblReceiptBalance).
    QVector<ReceiptLine> lines;
    Money paid;
    Money balance;
    qint64 folioNo = 0; // the folio the receipt is for; 0 before the stay is checked in
    qint64 lastLine = 0;

    // Each line of a folio (or of charges not yet posted) as the receipt lists it.
    void addLines(const QVector<FolioStore::Line>& folioLines, const QString& prefix = {});
};

// frmBill: the official receipt of a stay, shown by check-in, check-out and guest editing.
class Bill : public QDialog
{
    Q_OBJECT
public:
    explicit Bill(QWidget* parent = nullptr);

    void fill(const ReceiptValues& values);
    // Loads the receipt afresh, fills it and shows it modally.
    static void open(const ReceiptValues& values);

    void print(); // cmdPrint
    void cancel(); // cmdCancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString documentHtml() const;
    static void setCheckInButtonEnabled(bool enabled);

    QLabel* m_hotelName = nullptr;
    QLabel* m_hotelAddress = nullptr;
    QLabel* m_hotelPhone = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_receiptNo = nullptr;
    QLabel* m_guestId = nullptr;
    QLabel* m_guestName = nullptr;
    QLabel* m_checkIn = nullptr;
    QLabel* m_checkOut = nullptr;
    QLabel* m_totalBill = nullptr;
    QLabel* m_discount = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_lines = nullptr;
    QLabel* m_paid = nullptr;
    QLabel* m_balance = nullptr;
    qint64 m_folioNo = 0;
    qint64 m_lastLine = 0;
    bool m_numbered = false;
    QPushButton* m_print = nullptr;
    QPushButton* m_cancel = nullptr;
};
