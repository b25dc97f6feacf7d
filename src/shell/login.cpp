#include "shell/login.h"

#include "data/database.h"
#include "data/passwords.h"
#include "data/session.h"
#include "data/userlog.h"
#include "shell/mainwindow.h"
#include "shell/shellactions.h"
#include "shell/toolkit/forms.h"
#include "shell/toolkit/messages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Login::Login(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmLogin"));
    setWindowTitle(QStringLiteral("Log On Please"));

    m_userNames = new QComboBox(this);
    m_userNames->setObjectName(QStringLiteral("cboUserName"));
    m_userNames->setEditable(false);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtpassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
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

    Database::OpenDatabase();
    RecordSetPtr users = Database::rsPassword();
    QStringList names;
    for (users->moveFirst(); !users->eof(); users->moveNext())
        names << users->text(1);
    names.sort();
    m_userNames->addItems(names);
    m_userNames->setCurrentIndex(-1);
}

void Login::reject() { close(); }

void Login::cancel() { close(); }

// At start-up nothing else is open and the program ends; after a log-off the main window or the
// tray icon is still there and the program goes on.
void Login::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!Forms::isLoaded(QStringLiteral("frmMDI")) && !Forms::isLoaded(QStringLiteral("frmSYSTRAYICON")))
        ShellActions::endProgram();
}

void Login::logIn()
{
    if (m_userNames->currentIndex() < 0) {
        Messages::inform(QStringLiteral("Select User Name"), QStringLiteral("Error"));
        return;
    }
    const QString user = m_userNames->currentText();
    Session::setCurrentUser(user);
    if (!checkPassword(user, m_password->text()))
        return;
    enterTheSystem();
}

// Walks every account row with this name: each matching row is granted, the first row that does
// not match stops the login. A name no row carries any more is refused too.
bool Login::checkPassword(const QString& user, const QString& typed)
{
    RecordSetPtr accounts = Database::rsPassword();
    bool matched = false;
    for (accounts->moveFirst(); !accounts->eof(); accounts->moveNext()) {
        if (accounts->text(1) != user)
            continue;
        const QString stored = accounts->text(2);
        if (!Passwords::matches(stored, typed)) {
            Messages::inform(QStringLiteral("Incorrect Password"), QStringLiteral("Error"));
            return false;
        }
        Session::setCurrentAccessType(accounts->text(3));
        Messages::inform(QStringLiteral("Access Granted"), QStringLiteral("Correct"));
        if (Passwords::needsRehash(stored))
            upgradeStoredPassword(user, stored, typed);
        matched = true;
    }
    if (!matched) {
        Messages::inform(QStringLiteral("Incorrect Password"), QStringLiteral("Error"));
        return false;
    }
    return true;
}

// An account still in the old reversible form gets a hash once its password has been proved.
void Login::upgradeStoredPassword(const QString& user, const QString& stored, const QString& typed)
{
    Database::execute(QStringLiteral("UPDATE Password_Table SET Pass = ? WHERE UserName = ? AND Pass = ?"),
        { Passwords::hash(typed), user, stored });
}

void Login::enterTheSystem()
{
    const QString accessType = Session::currentAccessType();
    const bool knownType = accessType == QLatin1String(Session::kAdministrator)
        || accessType == QLatin1String(Session::kFrontOffice) || accessType == QLatin1String(Session::kPersonnel);
    // A known access type opens the main window; any login re-applies rights to a loaded one,
    // so nobody keeps the rights of the user before.
    if (knownType || Forms::isLoaded(QStringLiteral("frmMDI"))) {
        if (auto* mainWindow = Forms::load<MainWindow>(QStringLiteral("frmMDI")))
            mainWindow->applyLogin(Session::currentUser(), accessType);
    }
    appendUserLog(QStringLiteral("Log In"));
    Forms::load(QStringLiteral("frmSYSTRAYICON"));
    hide();
    Forms::showModal(QStringLiteral("frmWelcome"));
}
