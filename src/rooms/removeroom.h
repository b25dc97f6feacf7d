#pragma once

#include <QDialog>

class QComboBox;

// frmRemoveRoom: removes a room, chosen by its type and number, once the clerk confirms it. A room
// that a stay in house or an open reservation holds is not removed.
class RemoveRoom : public QDialog
{
    Q_OBJECT
public:
    explicit RemoveRoom(QWidget* parent = nullptr);

private:
    void listRoomsOfType();
    void removeRoom();

    QComboBox* m_roomType = nullptr;
    QComboBox* m_roomNo = nullptr;
};
