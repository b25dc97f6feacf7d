/*
 * Adds a room type with its price, reprices one, or removes one, through RoomCatalogue. The list's
 * first entry, "New", shows a name field and makes the save button Add. Any other entry shows its
 * stored price, makes the button Update and enables Remove. Saving first reads the typed price,
 * refusing text that is not an amount the program holds, and every outcome is told to the clerk as
 * a message.
 */
#include "rooms/changerate.h"

#include "data/amounts.h"
#include "data/formats.h"
#include "rooms/roomcatalogue.h"
#include "rooms/roomscreenparts.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/typedamount.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// newTypeChosen takes index 0 to be this entry.
const QString kNew = QStringLiteral("New");

void say(const QString& text) { Messages::show(text); }

void sayRefused(const QString& error) { say(QStringLiteral("The change was not saved: ") + error); }
} // namespace

ChangeRate::ChangeRate(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangeRate"));
    setWindowTitle(QStringLiteral("Change Rate"));

    m_roomType = RoomScreenParts::roomTypeList(this);
    m_newName = Widgets::named(new QLineEdit(this), "txtRoomType");
    m_price = Widgets::named(new QLineEdit(this), "txtPrice");
    m_add = Widgets::button(QStringLiteral("&Add/Update"), "cmdAdd", this);
    m_remove = Widgets::button(QStringLiteral("&Remove"), "cmdRemove", this);
    auto* cancel = Widgets::button(QStringLiteral("&Cancel"), "cmdCancel", this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Room Type"), this), 0, 0);
    fields->addWidget(m_roomType, 0, 1);
    fields->addWidget(m_newName, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Price"), this), 2, 0);
    fields->addWidget(m_price, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Widgets::heading(QStringLiteral("Room Type"), this));
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // When the database cannot be opened, the list stays empty and no button, Cancel included, is
    // connected.
    if (!openDatabaseForScreen(this))
        return;
    RoomScreenParts::fillRoomTypes(m_roomType, { kNew });
    // chooseType is connected only after the list is filled, so these starting states hold until
    // the selection first changes.
    m_newName->hide();
    m_remove->setEnabled(false);

    connect(m_roomType, &QComboBox::currentIndexChanged, this, &ChangeRate::chooseType);
    connect(m_add, &QPushButton::clicked, this, &ChangeRate::saveType);
    connect(m_remove, &QPushButton::clicked, this, &ChangeRate::removeType);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

bool ChangeRate::newTypeChosen() const { return m_roomType->currentIndex() == 0; }

void ChangeRate::chooseType()
{
    // An index below 0 means nothing is selected, and the fields are left as they are.
    if (m_roomType->currentIndex() < 0)
        return;
    const bool isNew = newTypeChosen();
    m_newName->setVisible(isNew);
    m_add->setText(isNew ? QStringLiteral("Add") : QStringLiteral("Update"));
    m_remove->setEnabled(!isNew);
    if (isNew)
        return;
    // A type whose price is missing or unreadable leaves the price field empty, with no message.
    const std::optional<Money> price = RoomCatalogue::priceOf(m_roomType->currentText());
    m_price->setText(price ? price->text() : QString());
}

std::optional<Money> ChangeRate::typedPrice()
{
    const QString typed = m_price->text();
    // Only a reading that holds is converted; e.g. "80.50" passes. Text that is not a number gets
    // just the request, and any other refusal also gets its reason.
    const Amounts::Reading price = TypedAmount::reading(typed);
    if (price.held())
        return TypedAmount::read(typed);
    const QString asked = QStringLiteral("Enter the price as a number, for example 120 or 80.50");
    say(price.refusal == Amounts::Refusal::NotANumber ? asked
                                                      : asked + QStringLiteral("\n") + price.why() + QLatin1Char('.'));
    m_price->setFocus();
    return std::nullopt;
}

void ChangeRate::saveType()
{
    // Both paths need a selection; with none, nothing is saved.
    if (m_roomType->currentIndex() < 0) {
        say(QStringLiteral("Select RoomType"));
        return;
    }
    if (newTypeChosen())
        addNewType();
    else
        repriceChosenType();
}

void ChangeRate::addNewType()
{
    if (m_price->text().isEmpty() || m_newName->text().isEmpty()) {
        say(QStringLiteral("Enter Room Type"));
        (m_newName->text().isEmpty() ? m_newName : m_price)->setFocus();
        return;
    }
    const std::optional<Money> price = typedPrice();
    if (!price)
        return;
    QString error;
    if (!RoomCatalogue::addRoomType(m_newName->text(), *price, &error))
        return sayRefused(error);
    say(QStringLiteral("Saved Successfully!!"));
}

void ChangeRate::repriceChosenType()
{
    const std::optional<Money> price = typedPrice();
    if (!price)
        return;
    bool found = false;
    QString error;
    // The call can succeed without finding the type, e.g. when it was removed after this list was
    // filled. found tells that case apart from a failed write.
    if (!RoomCatalogue::repriceRoomType(m_roomType->currentText(), *price, &found, &error))
        return sayRefused(error);
    if (!found)
        return say(
            QStringLiteral("The room type \"%1\" no longer exists; nothing was saved.").arg(m_roomType->currentText()));
    say(QStringLiteral("Saved Successfully!!"));
}

void ChangeRate::removeType()
{
    if (m_roomType->currentIndex() < 0) {
        say(QStringLiteral("Select Room Type"));
        return;
    }
    bool found = false;
    QString error;
    // As with repricing, success and found are separate, so a type already gone is reported as
    // nothing removed rather than as an error.
    if (!RoomCatalogue::removeRoomType(m_roomType->currentText(), &found, &error))
        return say(QStringLiteral("The room type was not removed: ") + error);
    if (!found)
        return say(QStringLiteral("The room type \"%1\" no longer exists; nothing was removed.")
                       .arg(m_roomType->currentText()));
    say(QStringLiteral("Removed Successfully"));
}
