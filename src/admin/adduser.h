#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// frmAddUser: adds a user account. "Cancel" hides the screen; it stays loaded.
class AddUser : public QDialog
{
    Q_OBJECT
public:
    explicit AddUser(QWidget* parent = nullptr);

private:
    void save();
    void cancel();
    void clearBoxes();

    QLineEdit* m_fullName = nullptr;
    QLineEdit* m_userId = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_retyped = nullptr;
    QComboBox* m_accessType = nullptr;
};
