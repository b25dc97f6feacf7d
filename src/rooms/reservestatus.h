#pragma once

#include <QDialog>

class QComboBox;
class QTableWidget;

// frmReserveStatus: the reservations of a type. Opening it clears out the bookings whose
// arrival date has come.
class ReserveStatus : public QDialog
{
    Q_OBJECT
public:
    explicit ReserveStatus(QWidget* parent = nullptr);

private:
    void showChosenType();

    QComboBox* m_roomType = nullptr;
    QTableWidget* m_grid = nullptr;
};
