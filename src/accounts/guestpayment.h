#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTextEdit;

// frmGuestPayment: the expenses voucher; each save writes one "Expense" row to the ledger and,
// when it was paid from the cash drawer, counts it against the clerk's shift.
class GuestPayment : public QDialog
{
    Q_OBJECT
public:
    explicit GuestPayment(QWidget* parent = nullptr);

    void save(); // Command1

private:
    QLabel* m_date = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_refNo = nullptr;
    QLineEdit* m_purpose = nullptr;
    QCheckBox* m_fromDrawer = nullptr;
    QDate m_openedOn; // the day stamped on every voucher saved while the screen is open
};
