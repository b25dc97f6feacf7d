#pragma once

#include <QDialog>

class HousekeepingModel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableView;
namespace HousekeepingStore
{
enum class State;
}

// frmHousekeeping: every room's housekeeping state today, who is in it, leaving or coming; the
// chosen rooms set Clean, Dirty, Inspected or out of order for some nights, and the list printed
// for the housekeeper.
class Housekeeping : public QDialog
{
    Q_OBJECT
public:
    explicit Housekeeping(QWidget* parent = nullptr);

    HousekeepingModel* model() const { return m_model; }

    void showRooms(); // reads the rooms anew, keeping the filters and the rooms chosen
    void setChosenState(HousekeepingStore::State state); // Clean, Dirty or Inspected
    void setChosenOutOfOrder();
    void markOccupiedRoomsDirty();
    void printList();

private:
    void buildControls();
    QWidget* buildOutOfOrderBox();
    void fillFloors();
    void applyFilters();
    QStringList chosenRooms() const;
    QString roomAtCursor() const; // the keyboard's row
    void choose(const QStringList& roomNos, const QString& cursorRoom);
    bool occupiedNightsAccepted(const QStringList& roomNos);
    void reportRefusal(const QString& error);

    QComboBox* m_stateFilter = nullptr;
    QComboBox* m_floorFilter = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_reason = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    HousekeepingModel* m_model = nullptr;
};
