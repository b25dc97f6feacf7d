/*
 * Builds the eight guest-detail line edits on a parent widget and serves them to any screen that
 * shows a guest. The parent owns the widgets and this class holds only pointers, so a
 * default-built instance has none and copies share the same boxes. Screens add the rows to a form,
 * then lock or unlock, fill, clear or read the boxes as a StayStore::Guest. They check the boxes
 * through firstEmpty or refused, both of which rely on the boxes keeping the store's field order.
 */
#include "frontdesk/guestdetailsboxes.h"

#include "toolkit/messages.h"
#include "toolkit/typedtext.h"
#include "toolkit/widgets.h"

#include <QFormLayout>
#include <QLineEdit>

#include <algorithm>

using Widgets::named;

GuestDetailsBoxes::GuestDetailsBoxes(QWidget* parent)
    : m_name(named(new QLineEdit(parent), "txtname"))
    , m_address(named(new QLineEdit(parent), "txtaddress"))
    , m_city(named(new QLineEdit(parent), "txtcity"))
    , m_state(named(new QLineEdit(parent), "txtState"))
    , m_country(named(new QLineEdit(parent), "txtCountry"))
    , m_company(named(new QLineEdit(parent), "txtcompany"))
    , m_designation(named(new QLineEdit(parent), "txtdesignation"))
    , m_telephone(named(new QLineEdit(parent), "txttelephone"))
{
    // A 40-character name or address shows whole.
    Widgets::fitFor(m_name, 40);
    Widgets::fitFor(m_address, 40);
}

// Same order as addRowsTo and as the store's guest fields after the ID; firstEmpty and refused
// depend on this.
std::array<QLineEdit*, 8> GuestDetailsBoxes::boxes() const
{
    return { m_name, m_address, m_city, m_state, m_country, m_company, m_designation, m_telephone };
}

void GuestDetailsBoxes::addRowsTo(QFormLayout* form) const
{
    form->addRow(QStringLiteral("Name of Guest"), m_name);
    form->addRow(QStringLiteral("Address"), m_address);
    form->addRow(QStringLiteral("City"), m_city);
    form->addRow(QStringLiteral("State"), m_state);
    form->addRow(QStringLiteral("Country"), m_country);
    form->addRow(QStringLiteral("Company"), m_company);
    form->addRow(QStringLiteral("Designation"), m_designation);
    form->addRow(QStringLiteral("Telephone/Mobile"), m_telephone);
}

void GuestDetailsBoxes::lock()
{
    for (QLineEdit* box : boxes())
        box->setReadOnly(true);
}

void GuestDetailsBoxes::unlock()
{
    for (QLineEdit* box : boxes())
        box->setReadOnly(false);
}

// Position i in `asked` matches fields[i]: 0 is the ID, 1 the name, then the other boxes. For
// example, with allDetails and an empty address, i is 2 and fields[2] names the request. Without
// allDetails only the ID and name are checked. A null ID box is skipped.
std::optional<GuestDetailsBoxes::Missing> GuestDetailsBoxes::firstEmpty(QLineEdit* idBox, bool allDetails) const
{
    // Named as the store names the guest's fields: the ID first, then the boxes in order.
    const QVector<TextRules::Field> fields = StayStore::guestFields(read(QString()));
    QVector<QLineEdit*> asked { idBox, m_name };
    if (allDetails)
        for (QLineEdit* box : boxes())
            if (box != m_name)
                asked << box;
    for (qsizetype i = 0; i < asked.size(); ++i)
        if (asked[i] && asked[i]->text().isEmpty())
            return Missing { asked[i], QStringLiteral("Fill in %1.").arg(fields[i].what) };
    return std::nullopt;
}

void GuestDetailsBoxes::clear()
{
    for (QLineEdit* box : boxes())
        box->clear();
}

void GuestDetailsBoxes::show(const StayStore::Guest& guest)
{
    m_name->setText(guest.name);
    m_address->setText(guest.address);
    m_city->setText(guest.city);
    m_state->setText(guest.state);
    m_country->setText(guest.country);
    m_company->setText(guest.company);
    m_designation->setText(guest.designation);
    m_telephone->setText(guest.phone);
}

StayStore::Guest GuestDetailsBoxes::read(const QString& guestId) const
{
    return { guestId, m_name->text(), m_address->text(), m_city->text(), m_state->text(), m_country->text(),
        m_company->text(), m_designation->text(), m_telephone->text() };
}

// When the lookup fails, the clerk is told and false is returned. When no row matches, false is
// returned without a message. Either way the boxes stay empty, because clear ran first.
bool GuestDetailsBoxes::fillFromRegister(const QString& guestId)
{
    clear();
    QString error;
    const auto customer = StayStore::findCustomer(guestId, &error);
    if (!error.isEmpty()) {
        Messages::show(QStringLiteral("The guest's details could not be looked up: %1").arg(error));
        return false;
    }
    if (!customer)
        return false;
    show(*customer);
    return true;
}

// Without an ID box, the store is told to leave the ID out. The null still fills the first place,
// so each box stays lined up with its field.
bool GuestDetailsBoxes::refused(QWidget* idBox, const QString& guestId) const
{
    return TypedText::refused(StayStore::guestFault(read(guestId), idBox != nullptr),
        { idBox, m_name, m_address, m_city, m_state, m_country, m_company, m_designation, m_telephone });
}
