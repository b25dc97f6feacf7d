#include "admin/company.h"

#include "admin/hotelinformation.h"
#include "data/clock.h"
#include "data/database.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Widgets::named;

namespace
{
const QString kUpdateTitle = QStringLiteral("Update Records");
}

Company::Company(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompany"));
    setWindowTitle(QStringLiteral("Company Information"));

    m_name = named(new QLineEdit(this), "Text1");
    m_address = named(new QLineEdit(this), "Text2");
    m_phone = named(new QLineEdit(this), "Text3");
    m_email = named(new QLineEdit(this), "Text4");
    m_website = named(new QLineEdit(this), "Text5");
    auto* updateButton = named(new QPushButton(QStringLiteral("Update"), this), "Command1");
    auto* cancelButton = named(new QPushButton(QStringLiteral("Cancel"), this), "Command2");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), m_name);
    form->addRow(QStringLiteral("Address"), m_address);
    form->addRow(QStringLiteral("Phone Number"), m_phone);
    form->addRow(QStringLiteral("Email Address"), m_email);
    form->addRow(QStringLiteral("Website"), m_website);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(updateButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Widgets::heading(QStringLiteral("HOTEL INFORMATION"), this));
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(updateButton, &QPushButton::clicked, this, &Company::saveDetails);
    connect(cancelButton, &QPushButton::clicked, this, &Company::cancel);

    if (openDatabaseForScreen())
        showDetails();
}

// Each time the screen comes to the front the shared record sets start afresh, as on opening.
void Company::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Database::OpenDatabase();
    QDialog::changeEvent(event);
}

void Company::showDetails()
{
    QString error;
    const std::optional<HotelInformation::Details> details = HotelInformation::read(&error);
    if (!details) {
        Messages::show(
            QStringLiteral("The hotel's details could not be read: %1").arg(error), {}, QMessageBox::Critical);
        return;
    }
    m_name->setText(details->name);
    m_address->setText(details->address);
    m_phone->setText(details->phone);
    m_email->setText(details->email);
    m_website->setText(details->website);
}

void Company::saveDetails()
{
    const HotelInformation::Details details { m_name->text(), m_address->text(), m_phone->text(), m_email->text(),
        m_website->text() };
    QString error;
    if (!HotelInformation::update(details, Clock::today(), &error)) {
        Messages::show(
            QStringLiteral("The hotel's details were not updated: %1").arg(error), kUpdateTitle, QMessageBox::Critical);
        return;
    }
    Messages::inform(QStringLiteral("Record Successfully updated"), kUpdateTitle);
}

void Company::cancel()
{
    Database::OpenDatabase();
    hide();
}
