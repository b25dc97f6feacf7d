#pragma once

#include <QDialog>

class QLineEdit;

// frmCancelReservation: asks the reason, then cancels the open reservation of a confirmation
// number. Accepted once it is cancelled; a cancellation without a reason is refused.
class CancelReservation : public QDialog
{
    Q_OBJECT
public:
    explicit CancelReservation(qint64 confirmation, QWidget* parent = nullptr);

    void cancelReservation(); // cmdOK

private:
    qint64 m_confirmation = 0;
    QLineEdit* m_reason = nullptr;
};
