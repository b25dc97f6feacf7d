#pragma once

#include <QDate>
#include <QStringList>

#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

// Pieces the room screens share.
namespace RoomScreenParts
{

// The given leading entries, then every room type in table order; nothing chosen. When the room
// types cannot be read the clerk is told why, the list holds the leading entries only, and the
// answer is false.
bool fillRoomTypes(QComboBox* list, const QStringList& leading = {});
// The rooms of the type, sorted as text (10, 101, 9); nothing chosen. A failed read as above.
bool fillRooms(QComboBox* list, const QString& roomType);
QComboBox* roomTypeList(QWidget* parent);

// Opens a stay's folio from the screens below the folio (the room chart, Today). The folio sets it
// when it declares its screens; until then it is empty and those screens offer no folio.
using StayFolioOpener = std::function<void(const QString& guestId, const QDate& checkedInOn)>;
void setStayFolioOpener(StayFolioOpener opener);
const StayFolioOpener& stayFolioOpener();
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
