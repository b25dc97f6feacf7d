#pragma once

#include "rooms/occupancy.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QTableView;
class RoomChartModel;

// frmRoomChart: every room against the coming days, with the stays in house and the reservations
// as bars and the nights claimed twice marked.
class RoomChart : public QDialog
{
    Q_OBJECT
public:
    // What a cell opens: the front desk's screens, set by the front desk when it declares them
    // (the rooms sit below it). Each asks for the user's rights to its screen and shows it.
    struct CellScreens {
        std::function<void(const QString& roomNo)> checkIn; // a free room tonight
        std::function<void(const QString& roomNo, const QDate& night)> reserve; // a free room later
        std::function<void(const QString& guestId)> editStay;
        std::function<void(qint64 confirmation)> changeReservation;
    };
    static void setCellScreens(CellScreens screens);

    static constexpr int kDefaultDays = 14;
    static constexpr int kMostDays = 62;

    explicit RoomChart(QWidget* parent = nullptr);

    RoomChartModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }

    void showSpan(); // reads the chart for the chosen first day and number of days
    void moveBySpan(int spans); // PageDown (1) and PageUp (-1)
    void goToToday(); // Home
    void showDetails(); // the chosen cell's claims in lblChartDetails
    void exportSpan(); // "Export"
    // A free night of today: check-in with the room chosen; a later free night: a reservation of
    // the room from that night; a stay: guest editing; a booking: the reservation, for changing.
    // Double-click, Enter or the context menu.
    void openCell(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A cell as it stood when chosen, copied: the chart may be read again (every claim with it)
    // before what was chosen is done.
    struct Cell {
        QString roomNo; // empty for a room type's row
        QDate night;
        std::optional<Occupancy::Occupant> claim;
    };
    Cell cellAt(const QModelIndex& index) const;
    void openChosen(const Cell& cell);

    void buildControls();
    int chosenDays() const;
    void drawBars();
    void showCellMenu(const QPoint& at);
    // What a cell opens, in the words of its context menu entry; empty when it opens nothing.
    QString cellAction(const Cell& cell) const;

    QDateEdit* m_from = nullptr;
    QComboBox* m_days = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_details = nullptr;
    RoomChartModel* m_model = nullptr;
};
