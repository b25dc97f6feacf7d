#pragma once

#include <QStringList>

class QComboBox;
class QLabel;
class QTableWidget;
class QWidget;

// Pieces the room screens share.
namespace RoomScreenParts
{

// Rereads the shared record sets as a screen opens; says why when the file cannot be read.
void reopenDatabase();
// Every room type in table order, with nothing chosen.
void fillRoomTypes(QComboBox* list);
QComboBox* roomTypeList(QWidget* parent);
QLabel* heading(const QString& text, QWidget* parent);
// A read-only grid with one heading row, named as the screens' grids are.
QTableWidget* statusGrid(const QStringList& headings, QWidget* parent);

} // namespace RoomScreenParts
