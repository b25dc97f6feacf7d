#include "shell/login.h"

#include "admin/useraccounts.h"
#include "data/database.h"
#include "data/passwords.h"
#include "data/session.h"
#include "data/userlog.h"
#include "shell/mainwindow.h"
#include "shell/shellactions.h"
#include "shell/shellscreens.h"
#include "shell/systrayicon.h"
#include "toolkit/forms.h"
#include "toolkit/keyboard.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace
{
std::function<QString()>& afterLogIn()
{
    static std::function<QString()> task;
    return task;
}
} // namespace

Login::Login(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(ShellScreens::kLogin);
    setWindowTitle(QStringLiteral("Log On Please"));

    m_userNames = new QComboBox(this);
    m_userNames->setObjectName(QStringLiteral("cboUserName"));
    m_userNames->setEditable(false);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtpassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    // Enter belongs to the password box; no button takes it as the dialog's default.
    ok->setAutoDefault(false);
    cancelButton->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Username:"), m_userNames);
    form->addRow(QStringLiteral("Password:"), m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    connect(ok, &QPushButton::clicked, this, &Login::logIn);
    connect(cancelButton, &QPushButton::clicked, this, &Login::cancel);
    connect(m_password, &QLineEdit::returnPressed, this, &Login::logIn);
    Keyboard::keepEnter(this);

    // Read quietly here: the splash, which loads this screen behind itself, reports a database it
    // cannot read, and the login tries again, aloud, when it is shown.
    readUserNames(false);
}

bool Login::readUserNames(bool reportFailure)
{
    if (!(reportFailure ? openDatabaseForScreen() : Database::OpenDatabase()))
        return false;
    QVector<UserAccounts::Account> accounts;
    QString error;
    if (!UserAccounts::all(&accounts, &error)) {
        if (reportFailure)
            reportUnreadableDatabase(error);
        return false;
    }
    QStringList names;
    for (const UserAccounts::Account& account : std::as_const(accounts))
        names << account.userName;
    names.sort();
    const QString chosen = m_userNames->currentText(); // kept when the user is still there
    m_userNames->clear();
    m_userNames->addItems(names);
    m_userNames->setCurrentIndex(m_userNames->findText(chosen));
    m_userNamesRead = true;
    return true;
}

void Login::reject() { close(); }

void Login::cancel() { close(); }

// Shown again after a log-off: whoever comes to the desk next types a password of their own,
// and picks from the names as they stand now (a user added or removed meanwhile, here or at
// another desk).
void Login::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_password->clear();
    // The first showing uses the names the constructor has just read.
    if (!m_userNamesRead || m_shownBefore)
        readUserNames(true);
    m_shownBefore = true;
}

// At start-up nothing else is open and the program ends. After a log-off it goes on while the
// main window is on screen or the tray icon is there to reach it; otherwise nothing would be
// left to reach it, and it ends as Exit does, with the "Log Out" row.
void Login::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (programReachableWithoutLogin())
        return;
    if (Forms::isLoaded(ShellScreens::kTray)) // loaded by a login of this run
        ShellActions::leaveProgram();
    else
        ShellActions::endProgram();
}

bool Login::programReachableWithoutLogin() const
{
    const QWidget* mainWindow = Forms::find(ShellScreens::kMainWindow);
    return (mainWindow && !mainWindow->isHidden()) || SysTrayIcon::shownInNotificationArea();
}

void Login::logIn()
{
    if (!m_userNamesRead && !readUserNames(true))
        return;
    if (m_userNames->currentIndex() < 0) {
        Messages::inform(QStringLiteral("Select User Name"), QStringLiteral("Error"));
        return;
    }
    const QString user = m_userNames->currentText();
    std::optional<QString> accessType;
    try {
        accessType = provePassword(user, m_password->text());
    } catch (const std::exception& e) { // the password library could not be used
        Messages::show(QStringLiteral("The password could not be checked: %1").arg(QString::fromLocal8Bit(e.what())),
            {}, QMessageBox::Critical);
        return;
    }
    if (!accessType)
        return;
    // Once proved, the password is not left in the box for whoever comes to the desk next.
    m_password->clear();
    // Only a proved password changes who is logged in and what they may open.
    Session::setCurrentUser(user);
    Session::setCurrentAccessType(*accessType);
    enterTheSystem();
}

// Walks every account row with this name, read from the database now: each matching row is
// granted, the first row that does not match refuses the login, and a name no row carries any
// more is refused too. Gives the access type of the last granted row; changes nothing of the
// session.
std::optional<QString> Login::provePassword(const QString& user, const QString& typed)
{
    QVector<UserAccounts::StoredLogin> accounts;
    QString error;
    if (!UserAccounts::loginRows(user, &accounts, &error)) {
        reportUnreadableDatabase(error);
        return std::nullopt;
    }
    std::optional<QString> accessType;
    QStringList oldForms;
    for (const UserAccounts::StoredLogin& account : std::as_const(accounts)) {
        if (account.storedPassword.isEmpty()) {
            Messages::inform(
                QStringLiteral("This account has no password; ask CHIEF to set one."), QStringLiteral("Error"));
            return std::nullopt;
        }
        if (!Passwords::matches(account.storedPassword, typed)) {
            Messages::inform(QStringLiteral("Incorrect Password"), QStringLiteral("Error"));
            return std::nullopt;
        }
        accessType = account.accessType;
        Messages::inform(QStringLiteral("Access Granted"), QStringLiteral("Correct"));
        if (Passwords::needsRehash(account.storedPassword))
            oldForms << account.storedPassword;
    }
    if (!accessType) {
        Messages::inform(QStringLiteral("Incorrect Password"), QStringLiteral("Error"));
        return std::nullopt;
    }
    upgradeStoredPasswords(user, oldForms, typed);
    return accessType;
}

// An account still in the old reversible form, or hashed with weaker limits, gets a new hash once
// its password has been proved. When that cannot be stored the login goes on; the clerk is told.
void Login::upgradeStoredPasswords(const QString& user, const QStringList& stored, const QString& typed)
{
    for (const QString& old : stored) {
        QString error;
        try {
            if (Database::execute(QStringLiteral("UPDATE Password_Table SET Pass = ? WHERE UserName = ? AND Pass = ?"),
                    { Passwords::hash(typed), user, old }, &error))
                continue;
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        Messages::show(QStringLiteral("The password of %1 could not be stored in its safer form: %2").arg(user, error),
            {}, QMessageBox::Warning);
        return;
    }
}
void Login::enterTheSystem()
{
    const QString accessType = Session::currentAccessType();
    const bool knownType = accessType == QLatin1String(Session::kAdministrator)
        || accessType == QLatin1String(Session::kFrontOffice) || accessType == QLatin1String(Session::kPersonnel);
    // A known access type opens the main window; any login re-applies rights to a loaded one,
    // so nobody keeps the rights of the user before.
    if (knownType || Forms::isLoaded(ShellScreens::kMainWindow)) {
        if (auto* mainWindow = Forms::load<MainWindow>(ShellScreens::kMainWindow))
            mainWindow->applyLogin(Session::currentUser(), accessType);
    }
    appendUserLog(QStringLiteral("Log In"));
    // Once the main window is on screen: the clerk is in at once, and sees the backup being made.
    QTimer::singleShot(0, qApp, [task = afterLogIn()] { runAfterLogIn(task); });
    Forms::load(ShellScreens::kTray);
    hide();
    Forms::showModal(ShellScreens::kWelcome);
}

void Login::setAfterLogIn(std::function<QString()> task) { afterLogIn() = std::move(task); }

void Login::runAfterLogIn(const std::function<QString()>& task)
{
    if (!task)
        return;
    const QString notice = task();
    if (notice.isEmpty())
        return;
    if (auto* mainWindow = qobject_cast<MainWindow*>(Forms::find(ShellScreens::kMainWindow)))
        mainWindow->showNotice(notice);
}
