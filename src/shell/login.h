#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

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

    // Work the program does at every login once the user is in (the scheduled backup). It gives a
    // text for the main window's status bar when something went wrong, else an empty text.
    static void setAfterLogIn(std::function<QString()> task);

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool readUserNames(bool reportFailure);
    std::optional<QString> provePassword(const QString& user, const QString& typed);
    void upgradeStoredPasswords(const QString& user, const QStringList& stored, const QString& typed);
    void enterTheSystem();
    static void runAfterLogIn(const std::function<QString()>& task);
    bool programReachableWithoutLogin() const;

    QComboBox* m_userNames = nullptr;
    QLineEdit* m_password = nullptr;
    bool m_userNamesRead = false;
    bool m_shownBefore = false;
};
