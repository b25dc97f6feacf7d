#pragma once

#include <QDialog>

class QComboBox;
class QTableWidget;

// frmCurrentRoomStatus: every room of a type, free or taken.
class CurrentRoomStatus : public QDialog
{
    Q_OBJECT
public:
    explicit CurrentRoomStatus(QWidget* parent = nullptr);

    // Fills the grid with the rooms of a type (what "Show" does for the chosen type).
    void showRoomsOf(const QString& roomType);
    QTableWidget* grid() const { return m_grid; }

private:
    void showChosenType();

    QComboBox* m_roomType = nullptr;
    QTableWidget* m_grid = nullptr;
};
