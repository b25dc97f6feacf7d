#pragma once

#include <QDialog>

class QComboBox;

// frmRemoveUser: removes the accounts of a chosen full name; the built-in accounts are not offered.
class RemoveUser : public QDialog
{
    Q_OBJECT
public:
    explicit RemoveUser(QWidget* parent = nullptr);

private:
    void listUsers();
    void removeUser();

    QComboBox* m_user = nullptr;
};
