#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QTextEdit;

// frmGuestPayment: the expenses voucher; each save writes one "Expense" row to the ledger.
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
    QDate m_openedOn; // the day stamped on every voucher saved while the screen is open
};
