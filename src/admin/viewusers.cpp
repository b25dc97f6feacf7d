/*
 * Shows the full names of all accounts in a list and, for the chosen name, its full name, user
 * name and access type in three locked boxes. The list is filled once, when the dialog is built
 * and the database opens. Each change of the current row reads the whole table again through
 * readAccounts instead of keeping the accounts, so the details reflect the table at that moment.
 * OK and Add User hide the dialog instead of closing it, and Add User then opens the add-user
 * screen modally.
 */
#include "admin/viewusers.h"

#include "admin/adminscreens.h"
#include "admin/useraccounts.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using Widgets::named;

namespace
{

// Shared by the list and the details: it shows the reason in an untitled critical box and returns
// false, so the caller leaves its widgets as they were.
bool readAccounts(QVector<UserAccounts::Account>* accounts)
{
    QString error;
    if (UserAccounts::all(accounts, &error))
        return true;
    Messages::show(QStringLiteral("The users could not be read: %1").arg(error), {}, QMessageBox::Critical);
    return false;
}

} // namespace

ViewUsers::ViewUsers(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewUsers"));
    setWindowTitle(QStringLiteral("Form1"));

    m_users = named(new QListWidget(this), "List1");
    m_fullName = Widgets::lockedBox("Text1", this);
    m_userId = Widgets::lockedBox("Text2", this);
    m_accessRights = Widgets::lockedBox("Text3", this);
    auto* addButton = named(new QPushButton(QStringLiteral("&Add User"), this), "Command2");
    auto* okButton = named(new QPushButton(QStringLiteral("&OK"), this), "Command1");

    auto* userInfo = new QGroupBox(QStringLiteral("User Info"), this);
    auto* form = new QFormLayout(userInfo);
    form->addRow(QStringLiteral("Full Name"), m_fullName);
    form->addRow(QStringLiteral("User ID"), m_userId);
    form->addRow(QStringLiteral("Access Rights"), m_accessRights);
    auto* body = new QHBoxLayout;
    body->addWidget(m_users);
    body->addWidget(userInfo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(addButton);
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Widgets::heading(QStringLiteral("ALL USER"), this));
    layout->addLayout(body);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    connect(m_users, &QListWidget::currentRowChanged, this, &ViewUsers::showChosenUser);
    connect(okButton, &QPushButton::clicked, this, &ViewUsers::dismiss);
    connect(addButton, &QPushButton::clicked, this, &ViewUsers::addUser);

    if (openDatabaseForScreen())
        listUsers();
}

void ViewUsers::listUsers()
{
    QVector<UserAccounts::Account> accounts;
    if (!readAccounts(&accounts))
        return;
    // One entry per account, so a full name shared by several accounts appears more than once, and
    // every one of those entries shows the same account.
    for (const UserAccounts::Account& account : accounts)
        m_users->addItem(account.fullName);
}

// Several accounts may share the full name: the last of them in the table is shown.
void ViewUsers::showChosenUser()
{
    const QListWidgetItem* chosen = m_users->currentItem();
    // dismiss sets the row to -1, which fires this with no current item; there is nothing to show
    // then.
    if (!chosen)
        return;
    QVector<UserAccounts::Account> accounts;
    if (!readAccounts(&accounts))
        return;
    // There is no break, so each matching account overwrites the boxes; a name removed since the
    // list was filled matches nothing, and the boxes keep what they showed before.
    for (const UserAccounts::Account& account : accounts) {
        if (account.fullName != chosen->text())
            continue;
        m_fullName->setText(account.fullName);
        m_userId->setText(account.userName);
        m_accessRights->setText(account.accessType);
    }
}

void ViewUsers::dismiss()
{
    m_fullName->clear();
    m_userId->clear();
    m_accessRights->clear();
    m_users->setCurrentRow(-1); // so that choosing the same name again shows it again
    hide();
}

void ViewUsers::addUser()
{
    // The dialog hides before the add-user screen opens modally, so it is not left on show behind
    // that screen.
    hide();
    Forms::showModal(AdminScreens::kAddUser);
}
