/*
 * Adds a user account. The checks run in order: required fields, password match, the text rules on
 * the name fields, and then the save through UserAccounts::add. Any failure stops before anything
 * is written. Success and Cancel both clear every box, and Cancel only hides the dialog, so the
 * same window comes back empty next time.
 */
#include "admin/adduser.h"

#include "admin/useraccounts.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/typedtext.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Widgets::named;

AddUser::AddUser(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddUser"));
    setWindowTitle(QStringLiteral("Add New User"));

    m_fullName = named(new QLineEdit(this), "Text1");
    m_userId = named(new QLineEdit(this), "Text2");
    m_password = named(new QLineEdit(this), "Text3");
    m_password->setEchoMode(QLineEdit::Password);
    m_retyped = named(new QLineEdit(this), "Text4");
    m_retyped->setEchoMode(QLineEdit::Password);
    m_accessType = named(new QComboBox(this), "Combo1");
    auto* saveButton = named(new QPushButton(QStringLiteral("&Save"), this), "Command1");
    auto* cancelButton = named(new QPushButton(QStringLiteral("&Cancel"), this), "Command2");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Full Name"), m_fullName);
    form->addRow(QStringLiteral("User ID"), m_userId);
    form->addRow(QStringLiteral("Password"), m_password);
    form->addRow(QStringLiteral("Retype Password"), m_retyped);
    form->addRow(QStringLiteral("Access Type"), m_accessType);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Widgets::heading(QStringLiteral("ADD NEW USER"), this));
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    connect(saveButton, &QPushButton::clicked, this, &AddUser::save);
    connect(cancelButton, &QPushButton::clicked, this, &AddUser::cancel);

    openDatabaseForScreen();
    m_accessType->addItems(UserAccounts::accessTypes());
    // Starts with no access type selected, and clearBoxes returns to this state.
    m_accessType->setCurrentIndex(-1);
}

void AddUser::save()
{
    // The retyped password and the access type are not among the required boxes.
    if (m_fullName->text().isEmpty() || m_userId->text().isEmpty() || m_password->text().isEmpty()) {
        Messages::show(QStringLiteral("Please enter the required records"), {}, QMessageBox::Critical);
        return;
    }
    if (m_password->text() != m_retyped->text()) {
        Messages::show(QStringLiteral("Password Does not Match"));
        // A mismatch clears every box, names included, so the clerk types the whole form again.
        clearBoxes();
        return;
    }
    QString error;
    const UserAccounts::Account account { m_fullName->text(), m_userId->text(), m_accessType->currentText() };
    // When the name fields break the text rules, TypedText::refused answers true for those two
    // boxes, and the save stops before the account is written.
    if (TypedText::refused(TextRules::check(UserAccounts::nameFields(account)), { m_fullName, m_userId }))
        return;
    if (!UserAccounts::add(account, m_password->text(), &error)) {
        Messages::show(QStringLiteral("The user was not added: %1").arg(error), {}, QMessageBox::Critical);
        return;
    }
    Messages::show(QStringLiteral("User Successfully Added"));
    // After a successful add the form is emptied and ready for the next user.
    clearBoxes();
}

void AddUser::cancel()
{
    clearBoxes();
    hide();
}

void AddUser::clearBoxes()
{
    m_fullName->clear();
    m_userId->clear();
    m_password->clear();
    m_retyped->clear();
    m_accessType->setCurrentIndex(-1);
}
