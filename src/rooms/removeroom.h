#pragma once

#include <QDialog>

class QComboBox;

// frmRemoveRoom: removes a room, chosen by its type and number.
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
