/*
 * Builds the Remove User dialog: a drop-down of full names over Remove and Cancel buttons. The
 * drop-down is filled only when openDatabaseForScreen succeeds. listUsers reads every account
 * through UserAccounts::all and offers the full names that are not empty and not built in.
 * removeUser deletes, through UserAccounts::removeByFullName, every account with the chosen full
 * name and reports the outcome in a message box.
 */
#include "admin/removeuser.h"

#include "admin/useraccounts.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using Widgets::named;

namespace
{
const QString kTitle = QStringLiteral("Remove User");
}

RemoveUser::RemoveUser(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRemoveUser"));
    setWindowTitle(QStringLiteral(" Remove User"));

    m_user = named(new QComboBox(this), "cboUser");
    m_user->setMinimumContentsLength(20);
    auto* removeButton = named(new QPushButton(QStringLiteral("&Remove"), this), "cmdRemove");
    auto* cancelButton = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User"), m_user);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(removeButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Widgets::heading(kTitle, this));
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(removeButton, &QPushButton::clicked, this, &RemoveUser::removeUser);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);

    if (openDatabaseForScreen())
        listUsers();
}

void RemoveUser::listUsers()
{
    QVector<UserAccounts::Account> accounts;
    QString error;
    if (!UserAccounts::all(&accounts, &error)) {
        Messages::show(QStringLiteral("The users could not be read: %1").arg(error), kTitle, QMessageBox::Critical);
        return;
    }
    // One entry per account, so a full name shared by several accounts is listed more than once;
    // removing any of those entries removes every account with that name.
    for (const UserAccounts::Account& account : accounts)
        if (!account.fullName.isEmpty() && !UserAccounts::isBuiltIn(account.fullName))
            m_user->addItem(account.fullName);
    // Nothing is chosen at first, so Remove asks for a choice until a name is picked.
    m_user->setCurrentIndex(-1);
}

// The removed name stays listed until the screen is opened again.
void RemoveUser::removeUser()
{
    if (m_user->currentIndex() < 0) {
        Messages::inform(QStringLiteral("Select user To Remove!!"), kTitle);
    } else {
        QString error;
        // Success means the delete committed, whatever number of rows it removed; that count is
        // not asked for here.
        if (UserAccounts::removeByFullName(m_user->currentText(), nullptr, &error)) {
            Messages::inform(
                QStringLiteral("The Selected User Removed Successfully!!"), QStringLiteral("User Removed"));
            // Clearing the choice makes a second Remove ask for a name instead of repeating the
            // delete.
            m_user->setCurrentIndex(-1);
        } else {
            Messages::show(QStringLiteral("The user was not removed: %1").arg(error), kTitle, QMessageBox::Critical);
        }
    }
    m_user->setFocus();
}
