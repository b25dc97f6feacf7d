#pragma once

#include <QDialog>

class QLineEdit;

// frmChangePassword: the logged-in user changes their own password.
class ChangePassword : public QDialog
{
    Q_OBJECT
public:
    explicit ChangePassword(QWidget* parent = nullptr);

private:
    void changePassword();
    bool isComplete();
    bool oldPasswordMatches();

    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
};
