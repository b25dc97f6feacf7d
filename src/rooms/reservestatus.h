#pragma once

#include <QDialog>

class QComboBox;
class QTableWidget;

// frmReserveStatus: the open reservations of a type. Opening it marks the bookings whose arrival
// day is over as no-shows; they are kept with the ended reservations, never deleted.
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
