/*
 * Builds the hotel details dialog: five detail boxes filled from HotelInformation and a taxes
 * frame filled from Taxes, both only when openDatabaseForScreen succeeds. Update first checks the
 * detail texts, then saveTaxes checks, compares and saves the taxes, and only then does
 * HotelInformation::update write the details for today. Database::OpenDatabase is called again
 * whenever the window becomes active, and on Cancel before the window hides.
 */
#include "admin/company.h"

#include "admin/hotelinformation.h"
#include "data/clock.h"
#include "data/database.h"
#include "folio/taxes.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/typedamount.h"
#include "toolkit/typedtext.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Widgets::named;

namespace
{
// Title of the boxes that report refused input and failed saves.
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
    QGroupBox* taxes = buildTaxesFrame(); // made before the buttons: Tab reaches them first
    auto* updateButton = named(new QPushButton(QStringLiteral("&Update"), this), "Command1");
    auto* cancelButton = named(new QPushButton(QStringLiteral("&Cancel"), this), "Command2");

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
    layout->addWidget(taxes);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(updateButton, &QPushButton::clicked, this, &Company::saveDetails);
    connect(cancelButton, &QPushButton::clicked, this, &Company::cancel);

    // When the database cannot be opened the boxes stay empty.
    if (openDatabaseForScreen()) {
        showDetails();
        showTaxes();
    }
}

// Set by CHIEF alone (the screen opens for no one else); all zero charges no tax.
QGroupBox* Company::buildTaxesFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Taxes"), this), "fraTaxes");
    m_taxRegNo = named(new QLineEdit(frame), "txtTaxRegNo");
    m_serviceTax = named(new QLineEdit(frame), "txtServiceTax");
    m_serviceTaxName = named(new QLineEdit(frame), "txtServiceTaxName");
    m_nightLevy = named(new QLineEdit(frame), "txtNightLevy");
    m_nightLevyName = named(new QLineEdit(frame), "txtNightLevyName");
    m_hotelCountry = named(new QComboBox(frame), "cboHotelCountry");
    // Editable, so a country outside the five listed can be typed.
    m_hotelCountry->setEditable(true);
    m_hotelCountry->addItems({ QStringLiteral("Malaysia"), QStringLiteral("Brunei"), QStringLiteral("Indonesia"),
        QStringLiteral("Singapore"), QStringLiteral("Thailand") });
    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("Tax Registration No"), m_taxRegNo);
    form->addRow(QStringLiteral("Service Tax (%)"), m_serviceTax);
    form->addRow(QStringLiteral("Service Tax Name"), m_serviceTaxName);
    form->addRow(QStringLiteral("Levy per Room per Night (RM)"), m_nightLevy);
    form->addRow(QStringLiteral("Levy Name"), m_nightLevyName);
    form->addRow(QStringLiteral("Hotel's Country"), m_hotelCountry);
    return frame;
}

void Company::showTaxes()
{
    QString error;
    const std::optional<Taxes::Settings> taxes = Taxes::read(&error);
    // On a read failure the boxes keep what they hold and the clerk is told why.
    if (!taxes) {
        Messages::show(QStringLiteral("The hotel's taxes could not be read: %1").arg(error), {}, QMessageBox::Critical);
        return;
    }
    m_taxRegNo->setText(taxes->registrationNo);
    // The stored rate goes out through Taxes::rateText, and saveTaxes reads it back with
    // Taxes::readRate.
    m_serviceTax->setText(Taxes::rateText(taxes->serviceTaxBp));
    m_serviceTaxName->setText(taxes->serviceTaxName);
    m_nightLevy->setText(taxes->nightLevy.text());
    m_nightLevyName->setText(taxes->nightLevyName);
    // On an editable box, setCurrentText also shows a country that is not in the list.
    m_hotelCountry->setCurrentText(taxes->hotelCountry);
}

// Saves the taxes when they differ from what is stored; false, with the clerk told why, when
// they cannot be read or saved.
bool Company::saveTaxes()
{
    // The three name texts are checked against TextRules::kShort; when TypedText::refused reports
    // true, nothing further is read.
    if (TypedText::refused({ { m_taxRegNo, QStringLiteral("the tax registration number"), TextRules::kShort },
                               { m_serviceTaxName, QStringLiteral("the service tax's name"), TextRules::kShort },
                               { m_nightLevyName, QStringLiteral("the levy's name"), TextRules::kShort } },
            kUpdateTitle))
        return false;
    QString refusal;
    const std::optional<int> rate = Taxes::readRate(m_serviceTax->text(), &refusal);
    // An empty levy box gives a default Money rather than a refusal. When the rate was refused,
    // the levy is read with no refusal pointer, so the message shown is the rate's reason.
    const std::optional<Money> levy = m_nightLevy->text().trimmed().isEmpty()
        ? std::optional<Money>(Money())
        : TypedAmount::read(m_nightLevy->text(), rate ? &refusal : nullptr);
    if (!rate || !levy) {
        Messages::inform(refusal, kUpdateTitle);
        return false;
    }
    Taxes::Settings taxes;
    taxes.registrationNo = m_taxRegNo->text().trimmed();
    taxes.serviceTaxBp = *rate;
    taxes.serviceTaxName = m_serviceTaxName->text().trimmed();
    taxes.nightLevy = *levy;
    taxes.nightLevyName = m_nightLevyName->text().trimmed();
    taxes.hotelCountry = m_hotelCountry->currentText().trimmed();
    QString error;
    // The stored taxes are read again to compare, so an unchanged set is not written.
    const std::optional<Taxes::Settings> stored = Taxes::read(&error);
    if (stored && *stored == taxes)
        return true;
    // When the stored taxes cannot be read, nothing is saved and error carries the reason the read
    // gave.
    if (!stored || !Taxes::save(taxes, &error)) {
        Messages::show(
            QStringLiteral("The hotel's taxes were not updated: %1").arg(error), kUpdateTitle, QMessageBox::Critical);
        return false;
    }
    return true;
}

// Each time the screen comes to the front the hotel details the other screens print are read
// again, as on opening.
void Company::changeEvent(QEvent* event)
{
    // Only gaining activation counts here; losing it sends ActivationChange too.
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
    // Checked before anything is saved, so refused detail text leaves both the taxes and the
    // details untouched.
    if (TypedText::refused(TextRules::check(HotelInformation::fields(details)),
            { m_name, m_address, m_phone, m_email, m_website }, kUpdateTitle))
        return;
    QString error;
    // Taxes go first: if they are refused or fail, the details are not written; if the details
    // fail afterwards, the saved taxes stay saved.
    if (!saveTaxes())
        return;
    if (!HotelInformation::update(details, Clock::today(), &error)) {
        Messages::show(
            QStringLiteral("The hotel's details were not updated: %1").arg(error), kUpdateTitle, QMessageBox::Critical);
        return;
    }
    Messages::inform(QStringLiteral("Record Successfully updated"), kUpdateTitle);
}

void Company::cancel()
{
    // Database::OpenDatabase is called before hiding, as changeEvent calls it on activation.
    Database::OpenDatabase();
    hide();
}
