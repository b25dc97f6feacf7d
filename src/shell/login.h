#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// fmLogin: the user picks a name and types the password.
class Login : public QDialog
{
    Q_OBJECT
public:
    explicit Login(QWidget* parent = nullptr);

    void logIn(); // cmdOK
    void cancel(); // cmdCancel

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool checkPassword(const QString& user, const QString& typed);
    void upgradeStoredPassword(const QString& user, const QString& stored, const QString& typed);
    void enterTheSystem();

    QComboBox* m_userNames = nullptr;
    QLineEdit* m_password = nullptr;
};
