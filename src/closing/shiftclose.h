#pragma once

#include "closing/shiftbook.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QTableWidget;

// frmShiftClose: the logged-in clerk's shift as it stands, the cash the drawer should hold, the
// count typed against it; closing stores and prints the shift and starts the next one.
class ShiftClose : public QDialog
{
    Q_OBJECT
public:
    explicit ShiftClose(QWidget* parent = nullptr);

    void closeShift(); // cmdCloseShift

private:
    bool readShift();
    void showShift();
    void showDifference();
    std::optional<ShiftBook::Count> typedCount();

    std::optional<ShiftBook::Shift> m_shift;
    QLabel* m_period = nullptr;
    QTableWidget* m_takings = nullptr;
    QLabel* m_openingFloat = nullptr;
    QLabel* m_cashPayments = nullptr;
    QLabel* m_cashRefunds = nullptr;
    QLabel* m_expenses = nullptr;
    QLabel* m_expected = nullptr;
    QLineEdit* m_counted = nullptr;
    QLabel* m_difference = nullptr;
    QLineEdit* m_nextFloat = nullptr;
    QLineEdit* m_note = nullptr;
};
