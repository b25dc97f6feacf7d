/*
 * Lets the logged-in user change their own password, running the checks in a fixed order. First
 * every box must be filled, then UserAccounts::checkPassword must confirm the old password, and
 * then the new and confirm boxes must agree. Only after that does UserAccounts::changePassword
 * store the password for Session::currentUser(). Each failed step shows its own message and stops;
 * the boxes are cleared only after success.
 */
#include "admin/changepassword.h"

#include "admin/useraccounts.h"
#include "data/session.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Widgets::named;

namespace
{

const QString kError = QStringLiteral("Error");

// Masked entry box, used for each of the three passwords.
QLineEdit* passwordBox(const char* name, QWidget* parent)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

} // namespace

ChangePassword::ChangePassword(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangePassword"));
    setWindowTitle(QStringLiteral("Change Password"));

    // The user name is read once, when the screen is built.
    auto* title = Widgets::plainText(
        named(new QLabel(QStringLiteral("User Name    : ") + Session::currentUser(), this), "lblTitle"));
    m_old = passwordBox("txtoldpassword", this);
    m_new = passwordBox("txtnewpassword", this);
    m_confirm = passwordBox("txtconfirmpassword", this);
    auto* changeButton = named(new QPushButton(QStringLiteral("C&hange Password"), this), "cmdchange");
    auto* cancelButton = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmdcancel");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Old Password"), m_old);
    form->addRow(QStringLiteral("New Password"), m_new);
    form->addRow(QStringLiteral("Confirm Password"), m_confirm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(changeButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    connect(changeButton, &QPushButton::clicked, this, &ChangePassword::changePassword);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);

    openDatabaseForScreen();
}

void ChangePassword::changePassword()
{
    // Each check shows its own message, so nothing more is said here on failure.
    if (!isComplete() || !oldPasswordMatches())
        return;
    // Checked after the old password, so a wrong old password is reported first even when the new
    // ones also differ.
    if (m_new->text() != m_confirm->text()) {
        Messages::show(QStringLiteral("New Password Doesn't Match"), kError, QMessageBox::Critical);
        m_new->setFocus();
        return;
    }
    QString error;
    // Here m_confirm holds the same text as m_new, as the check above ensured.
    if (!UserAccounts::changePassword(Session::currentUser(), m_confirm->text(), &error)) {
        Messages::show(QStringLiteral("The password was not changed: %1").arg(error), kError, QMessageBox::Critical);
        return;
    }
    Messages::show(QStringLiteral("Done"));
    // Cleared only on success, so a failed attempt leaves the typed passwords for another try.
    m_old->clear();
    m_new->clear();
    m_confirm->clear();
}

// The first empty box is named and gets the focus.
bool ChangePassword::isComplete()
{
    // Checked in screen order: with the old box filled and the new one empty, the focus goes to
    // the new box.
    for (QLineEdit* box : { m_old, m_new, m_confirm }) {
        if (box->text().isEmpty()) {
            Messages::inform(QStringLiteral("Enter Complete Information"), QStringLiteral("Information"));
            box->setFocus();
            return false;
        }
    }
    return true;
}

bool ChangePassword::oldPasswordMatches()
{
    QString error;
    switch (UserAccounts::checkPassword(Session::currentUser(), m_old->text(), &error)) {
    case UserAccounts::PasswordCheck::Matches:
        return true;
    case UserAccounts::PasswordCheck::Differs:
        Messages::show(QStringLiteral("Old Password Doesn't Match"), kError, QMessageBox::Critical);
        m_old->setFocus();
        return false;
    // No box gets the focus here, because retyping cannot help.
    case UserAccounts::PasswordCheck::NoAccount:
        Messages::show(QStringLiteral("No account of the user %1 was found; the password was not changed.")
                           .arg(Session::currentUser()),
            kError, QMessageBox::Critical);
        return false;
    // Breaks out to the shared message below, which carries the reason from checkPassword.
    case UserAccounts::PasswordCheck::Failed:
        break;
    }
    Messages::show(QStringLiteral("The password could not be checked: %1").arg(error), kError, QMessageBox::Critical);
    return false;
}
