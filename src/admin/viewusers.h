#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;

// frmViewUsers: the accounts by full name, with one account's details. "OK" and "Add User" hide
// the screen; it stays loaded with the list of its first opening.
class ViewUsers : public QDialog
{
    Q_OBJECT
public:
    explicit ViewUsers(QWidget* parent = nullptr);

private:
    void listUsers();
    void showChosenUser();
    void dismiss();
    void addUser();

    QListWidget* m_users = nullptr;
    QLineEdit* m_fullName = nullptr;
    QLineEdit* m_userId = nullptr;
    QLineEdit* m_accessRights = nullptr;
};
