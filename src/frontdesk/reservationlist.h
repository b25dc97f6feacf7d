#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class ReservationListModel;

// frmReservationList: every reservation, open or ended, found by name, IC, phone, room or
// confirmation number; an open one is changed, cancelled or checked in from here. Opening it marks
// the reservations whose arrival day is over as no-shows.
class ReservationList : public QDialog
{
    Q_OBJECT
public:
    explicit ReservationList(QWidget* parent = nullptr);

    ReservationListModel* model() const { return m_model; }

    void showReservations(); // reads the chosen status again
    void changeReservation(); // cmdResChange
    void cancelReservation(); // cmdResCancel
    void checkInReservation(); // cmdResCheckIn

private:
    void buildControls();
    void enableButtons();
    qint64 chosenConfirmation() const;

    QLineEdit* m_find = nullptr;
    QComboBox* m_status = nullptr;
    QTableView* m_grid = nullptr;
    ReservationListModel* m_model = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_checkIn = nullptr;
};
