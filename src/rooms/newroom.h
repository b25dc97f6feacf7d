#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// frmNewRoom: adds a room of a chosen type.
class NewRoom : public QDialog
{
    Q_OBJECT
public:
    explicit NewRoom(QWidget* parent = nullptr);

private:
    void addRoom();

    QComboBox* m_roomType = nullptr;
    QLineEdit* m_roomNo = nullptr;
};
