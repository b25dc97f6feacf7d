#pragma once

#include <QStringList>

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

// Pieces the room screens share.
namespace RoomScreenParts
{

// Every room type in table order, with nothing chosen.
void fillRoomTypes(QComboBox* list);
QComboBox* roomTypeList(QWidget* parent);
// A read-only grid with one heading row, named as the screens' grids are.
QTableWidget* statusGrid(const QStringList& headings, QWidget* parent);

// A room type and a room number under a heading, with the screen's action (cmdAdd) and "Cancel"
// (cmdCancel, which closes the screen) below. Returns the action button.
QPushButton* layOutRoomChoice(
    QDialog* screen, const QString& heading, QComboBox* roomType, QWidget* roomNo, const QString& action);

// A screen that lists the rooms of a chosen type: heading, the room type list with "Show"
// (cmdshow), the grid and "Exit" (Command1, which closes the screen).
struct StatusScreen {
    QComboBox* roomType = nullptr;
    QPushButton* show = nullptr;
    QTableWidget* grid = nullptr;
};
StatusScreen buildStatusScreen(QDialog* screen, const QString& heading, const QStringList& columns);

} // namespace RoomScreenParts
