/*
 * Lets a clerk change a stay in house: pick it from the guest list, read its details into locked
 * boxes, unlock them with Edit, then optionally choose a new room type and room, a later check-out
 * date, a discount, extra persons and a payment method. Show Bill builds a request from the boxes,
 * prices it through StayUpdate::plan, opens the receipt and remembers the amount in
 * m_extensionTotal. Update runs its checks, builds the request again, adds the remembered amount
 * as a payment when it goes to the accounts, and writes it through StayUpdate::write.
 * m_extensionTotal is cleared whenever another stay is loaded and after each write, so a bill is
 * booked at most once and only for the stay it was shown for.
 */
#include "frontdesk/editguest.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "folio/folioscreens.h"
#include "folio/paymentmethods.h"
#include "frontdesk/bill.h"
#include "frontdesk/chargerules.h"
#include "frontdesk/roomnotice.h"
#include "frontdesk/roomreadiness.h"
#include "frontdesk/staystore.h"
#include "frontdesk/stayupdate.h"
#include "rooms/roomcatalogue.h"
#include "rooms/roomscreenparts.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/typedamount.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Widgets::lockedBox;
using Widgets::named;

namespace
{

const QString kNoMove = QStringLiteral("None"); // first entry of the room-type list: the room stays

} // namespace

// Qt::CustomizeWindowHint with only the title hint keeps the title bar but, on platforms that
// honour the hints, drops its close and other buttons, so Cancel is how the clerk leaves.
EditGuest::EditGuest(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmEditGuest"));
    setWindowTitle(QStringLiteral("Edit Guest's Information"));
    buildControls();

    // When the database cannot be opened, the controls exist but the lists stay empty and the
    // buttons are left as built.
    if (!openDatabaseForScreen(this))
        return;
    fillGuestList();
    // Edit becomes usable once loadStay has a stay, and Update only after openForChange.
    m_edit->setEnabled(false);
    m_update->setEnabled(false);
    showRoomLists(false, false);
    // With "None" at index 0, listRooms and requestFromScreen read index 0 as keeping the room and
    // indexes from 1 on as real room types.
    RoomScreenParts::fillRoomTypes(m_newRoomType, { kNoMove });
    m_toAccounts->setChecked(true);
    // When the stored methods cannot be read, cash is the only choice.
    m_payMethod->addItems(PaymentMethods::list().value_or(QStringList { QString::fromLatin1(PaymentMethods::kCash) }));
    m_payMethod->setCurrentIndex(-1); // the clerk says how the guest pays
}

void EditGuest::buildControls()
{
    // m_stays is built first because its combo box becomes m_guestId, which the connections below
    // use.
    m_stays = StayChoice(this);
    m_guestId = m_stays.list();
    // The details stay read-only until openForChange unlocks them.
    m_guest = GuestDetailsBoxes(this);
    m_guest.lock();
    auto* guest = new QFormLayout;
    m_stays.addRowsTo(guest);
    m_guest.addRowsTo(guest);

    m_edit = StayScreenParts::button(QStringLiteral("&Edit"), "cmdEdit", this);
    m_update = StayScreenParts::button(QStringLiteral("&Update"), "cmdUpdate", this);
    auto* showBillButton = StayScreenParts::button(QStringLiteral("Show &Bill"), "Command1", this);
    auto* cancelButton = StayScreenParts::button(QStringLiteral("&Cancel"), "cmdCancel", this);
    auto* folioButton = StayScreenParts::button(QStringLiteral("Fo&lio"), "cmdFolio", this);

    StayScreenParts::Heading heading;
    heading.title = StayScreenParts::title(QStringLiteral("EDIT GUEST's INFORMATION"), "lbltitle", this);
    StayScreenParts::layOut(this, heading, guest, buildStayForm(), nullptr,
        { m_edit, m_update, showBillButton, folioButton, cancelButton });

    // Narrowing or choosing in the list runs loadStay. Blank and openForChange block signals while
    // they reset indexes, so they do not start loadStay or listRooms again.
    connect(m_guestId, &QComboBox::currentIndexChanged, this, &EditGuest::loadStay);
    connect(m_newRoomType, &QComboBox::currentIndexChanged, this, &EditGuest::listRooms);
    connect(m_edit, &QPushButton::clicked, this, &EditGuest::openForChange);
    connect(m_update, &QPushButton::clicked, this, &EditGuest::updateStay);
    connect(showBillButton, &QPushButton::clicked, this, &EditGuest::showBill);
    // The folio opens on the stay keyed by guest ID and moment of check-in; with no stay chosen
    // the button does nothing.
    connect(folioButton, &QPushButton::clicked, this, [this] {
        if (const StayStore::Stay* stay = m_stays.chosen())
            FolioScreens::openOnStay(stay->guest.id, stay->checkedInOn, stay->checkedInAt);
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

QFormLayout* EditGuest::buildStayForm()
{
    // Locked boxes only show the stay as stored. The clerk changes the stay through the extra
    // persons, the new date, the new room, the discount and the payment method.
    m_checkInDate = lockedBox("txtDOChkin", this);
    m_checkInTime = lockedBox("txtTOChkIn", this);
    m_roomType = lockedBox("txtRoomType", this);
    m_roomNo = lockedBox("txtRoomNo", this);
    m_advance = lockedBox("txtadvance", this);
    m_extraPersons = named(new QLineEdit(this), "txtExtraPerson");
    m_checkOutDate = lockedBox("txtCheckOutDate", this);
    m_newCheckOutDate = named(new QDateEdit(this), "DtpFrom");
    m_newCheckOutDate->setDisplayFormat(QString::fromLatin1(Formats::kDate));
    m_newCheckOutDate->setCalendarPopup(true);
    m_newRoomTypeLabel = named(new QLabel(QStringLiteral("Select Room Type"), this), "Label1");
    m_newRoomType = named(new QComboBox(this), "cboRoomType");
    m_newRoomNoLabel = named(new QLabel(QStringLiteral("Select New RoomNo"), this), "Label3");
    m_newRoomNo = named(new QComboBox(this), "cboRoomNo");
    m_discount = named(new QLineEdit(this), "txtDiscount");
    m_toAccounts = named(new QCheckBox(QStringLiteral("To Accounts"), this), "Check1");
    m_payMethod = named(new QComboBox(this), "cboEditPayMethod");

    m_roomRow = new QHBoxLayout;
    m_roomRow->addWidget(m_newRoomNo);
    // The notice sits beside the new-room list and follows both that list and the new check-out
    // date.
    m_roomRow->addWidget(m_roomNotice = RoomNotice::label(this));
    m_roomRow->addStretch();
    // The guest moves today and keeps the new room up to the check-out date picked; the guest's
    // own stay is not a claim on it.
    RoomNotice::follow(
        m_roomNotice, m_newRoomNo,
        [this] { return RoomNotice::plannedNights(Clock::today(), m_newCheckOutDate->date()); },
        { m_newRoomNo, m_newCheckOutDate }, [this] { return m_guestId->currentText(); });
    auto* stay = new QFormLayout;
    stay->addRow(QStringLiteral("Date Of CheckIn"), m_checkInDate);
    stay->addRow(QStringLiteral("Time Of CheckIn"), m_checkInTime);
    stay->addRow(QStringLiteral("Room Type"), m_roomType);
    stay->addRow(QStringLiteral("Room No."), m_roomNo);
    stay->addRow(QStringLiteral("Advance"), m_advance);
    stay->addRow(QStringLiteral("Extra Persons"), m_extraPersons);
    stay->addRow(QStringLiteral("Original Check Out Date"), m_checkOutDate);
    stay->addRow(QStringLiteral("Extended Check Out Date"), m_newCheckOutDate);
    stay->addRow(m_newRoomTypeLabel, m_newRoomType);
    stay->addRow(m_newRoomNoLabel, m_roomRow);
    stay->addRow(QStringLiteral("Discounts"), m_discount);
    stay->addRow(QStringLiteral("Paid By"), m_payMethod);
    stay->addRow(QString(), m_toAccounts);
    return stay;
}

// On a failed read the clerk is told, and the list keeps whatever fill left in it.
void EditGuest::fillGuestList()
{
    QString error;
    if (!m_stays.fill(&error))
        Messages::show(QStringLiteral("The guests in house could not be read.\n%1").arg(error));
}

// The find box is cleared first so that text typed earlier does not narrow the guest's stay out of
// the list that is read again.
bool EditGuest::chooseStay(const QString& guestId, const QDate& checkedInOn, const QTime& checkedInAt)
{
    m_stays.findBox()->clear();
    fillGuestList();
    return m_stays.choose(guestId, checkedInOn, checkedInAt);
}

// Only visibility changes; the lists keep their entries.
void EditGuest::showRoomLists(bool typeList, bool roomList)
{
    m_newRoomTypeLabel->setVisible(typeList);
    m_newRoomType->setVisible(typeList);
    m_newRoomNoLabel->setVisible(roomList);
    m_newRoomNo->setVisible(roomList);
}

// Only the boxes named here and the guest details are emptied. Extra persons, the check-out dates
// and the discount keep their text until the next stay fills them.
void EditGuest::Blank()
{
    {
        // Blocked so that clearing the choice does not run loadStay.
        const QSignalBlocker quiet(m_guestId);
        m_guestId->setCurrentIndex(-1);
    }
    m_stays.showRoom();
    m_guest.clear();
    for (QLineEdit* box : { m_roomType, m_roomNo, m_advance, m_checkInDate, m_checkInTime })
        box->clear();
}

void EditGuest::fillStayBoxes(const StayStore::Stay& stay)
{
    // An invalid date shows as an empty box rather than a formatted invalid value.
    const auto shownDate = [](const QDate& date) { return date.isValid() ? Formats::date(date) : QString(); };
    m_checkInDate->setText(shownDate(stay.checkedInOn));
    m_guest.show(stay.guest);
    m_checkInTime->setText(stay.checkedInAt.isValid() ? Formats::time(stay.checkedInAt) : QString());
    m_roomType->setText(stay.roomType);
    m_roomNo->setText(stay.roomNo);
    m_advance->setText(stay.advance.text());
    m_extraPersons->setText(Formats::numberText(stay.extraPersons));
    m_checkOutDate->setText(shownDate(stay.checkOutDate));
    // With no valid check-out date stored, the date picker keeps the date it showed before.
    if (stay.checkOutDate.isValid())
        m_newCheckOutDate->setDate(stay.checkOutDate);
}

void EditGuest::loadStay()
{
    // A bill shown for one stay is never added to another.
    m_extensionTotal.reset();
    // An index of -1 means no stay is chosen, for example after the find box has filtered out
    // every entry.
    if (m_guestId->currentIndex() < 0) {
        // The stay shown was narrowed out of the list: its boxes go with it.
        m_edit->setEnabled(false);
        Blank();
        return;
    }
    m_edit->setEnabled(true);
    m_stays.showRoom();
    if (const StayStore::Stay* stay = m_stays.chosen())
        fillStayBoxes(*stay);
}

// Starts an edit: Update on, Edit off, the details open for typing, and the new-room-type list
// shown with no choice.
void EditGuest::openForChange()
{
    m_update->setEnabled(true);
    m_edit->setEnabled(false);
    m_guest.unlock();
    {
        const QSignalBlocker quiet(m_newRoomType);
        // Blocked so that clearing the room type does not run listRooms. The room-number list
        // stays visible only if a previous listRooms had shown it.
        m_newRoomType->setCurrentIndex(-1);
    }
    showRoomLists(true, !m_newRoomNo->isHidden());
}

// Index -1 comes from the reset in openForChange and changes nothing. Index 0 ("None") empties the
// room list, and any other index lists the rooms of that type. Both lists are then shown.
void EditGuest::listRooms()
{
    const int chosen = m_newRoomType->currentIndex();
    if (chosen < 0)
        return;
    if (chosen == 0)
        m_newRoomNo->clear(); // "None": no room to move to
    else
        RoomScreenParts::fillRooms(m_newRoomNo, m_newRoomType->currentText());
    showRoomLists(true, true);
}

// Used by showBill and updateStay before they read the chosen stay, which requestFromScreen
// dereferences without checking.
bool EditGuest::stayChosen()
{
    if (m_guestId->currentIndex() >= 0)
        return true;
    Messages::show(QStringLiteral("Select The Guest ID"), QStringLiteral("Information"), QMessageBox::Information);
    m_guestId->setFocus();
    return false;
}

// Prices the change as the boxes stand now. updateStay later books this remembered amount, not a
// fresh price of the boxes.
void EditGuest::showBill()
{
    if (!stayChosen())
        return;
    const std::optional<StayUpdate::Request> request = requestFromScreen();
    const std::optional<StayUpdate::Change> change = request ? planChange(*request) : std::nullopt;
    if (!change)
        return;
    // Kept only after a successful plan; a failed plan leaves the previous amount as it was.
    m_extensionTotal = change->amount;

    const QDateTime now = Clock::now(); // one reading for the whole receipt
    const QString guestId = m_guestId->currentText();
    ReceiptValues values;
    values.date = now.date();
    // The receipt runs from now to the new check-out date at the current time. For example, at
    // 14:30 with a new date two days later, it spans those two dates, both at 14:30.
    values.checkIn = Formats::moment(now);
    values.checkOut = Formats::moment(QDateTime(m_newCheckOutDate->date(), now.time()));
    values.guestName = m_guest.name()->text();
    values.totalBill = change->amount;
    // The receipt's total is the extension alone, with no other charges added.
    values.total = values.totalBill;
    values.guestId = guestId;
    values.addLines(change->lines);
    values.balance = change->balance;
    Bill::open(values); // this screen stays in view behind the receipt
}

std::optional<StayUpdate::Change> EditGuest::planChange(const StayUpdate::Request& request)
{
    QString error;
    const std::optional<StayUpdate::Change> change = StayUpdate::plan(request, &error);
    if (!change)
        Messages::show(QStringLiteral("The change of this stay is not priced.\n%1").arg(error));
    return change;
}

std::optional<StayUpdate::Request> EditGuest::requestFromScreen()
{
    QString refusal;
    // A discount that cannot be read stops both the bill and the update, with the focus on the
    // discount box.
    const std::optional<Money> discount = TypedAmount::readLeading(m_discount->text(), &refusal);
    if (!discount) {
        Messages::show(QStringLiteral("The stay was not updated; nothing was saved.\n%1").arg(refusal));
        m_discount->setFocus();
        return std::nullopt;
    }
    const int type = m_newRoomType->currentIndex();
    // A move needs both a real room type (index 1 or more) and a picked room. Otherwise the stay's
    // current type and number are sent, so "None" or an unfinished choice keeps the room.
    const bool moving = type >= 1 && m_newRoomNo->currentIndex() >= 0;
    StayUpdate::Request request;
    request.stay = *m_stays.chosen();
    request.guest = m_guest.read(m_guestId->currentText());
    request.roomType = moving ? m_newRoomType->currentText() : m_roomType->text();
    request.roomNo = moving ? m_newRoomNo->currentText() : m_roomNo->text();
    request.checkOutDate = m_newCheckOutDate->date();
    request.discount = *discount;
    request.extraPersons = StayScreenParts::typedCount(m_extraPersons);
    request.date = Clock::today();
    // An empty method means none was picked. updateStay refuses that only when a payment is to be
    // booked.
    request.payMethod = m_payMethod->currentIndex() >= 0 ? m_payMethod->currentText() : QString();
    return request;
}

// Checks run in this order: a stay is chosen, the guest details pass the text rules, the room
// choice is complete, the room may be sold, and the clerk confirms the room. Only then is the
// request built and written.
void EditGuest::updateStay()
{
    if (!stayChosen() || m_guest.refused(nullptr, m_guestId->currentText()))
        return;
    const int type = m_newRoomType->currentIndex();
    const bool moving = type >= 1 && m_newRoomNo->currentIndex() >= 0;
    // A room type other than "None" without a room number stops the update here rather than
    // quietly keeping the old room.
    if (type >= 1 && !moving) {
        Messages::show(
            QStringLiteral("Select Room Type & Room No"), QStringLiteral("Information"), QMessageBox::Information);
        m_newRoomType->setFocus();
        return;
    }
    // When mayBeSold refuses, this method returns without a message of its own.
    if (moving
        && !RoomReadiness::mayBeSold(
            m_newRoomNo->currentText(), RoomNotice::plannedNights(Clock::today(), m_newCheckOutDate->date())))
        return;
    const QString guestId = m_guestId->currentText();
    // The clerk may decline the move at this point, and nothing is written.
    if (moving
        && !RoomNotice::confirmRoom(m_newRoomNo->currentText(),
            RoomNotice::plannedNights(Clock::today(), m_newCheckOutDate->date()), { guestId, guestId, 0 },
            QStringLiteral("Move anyway?")))
        return;
    std::optional<StayUpdate::Request> request = requestFromScreen();
    if (!request)
        return;
    // The extension shown on the bill is what the guest pays now, when it goes to the accounts.
    if (m_toAccounts->isChecked() && m_extensionTotal && *m_extensionTotal > Money()) {
        // A payment is booked only with To Accounts checked and a positive bill shown for this
        // stay. Otherwise no method is needed and nothing is paid.
        if (request->payMethod.isEmpty()) {
            Messages::show(QStringLiteral("Choose how the guest pays the extension."));
            m_payMethod->setFocus();
            return;
        }
        request->payment = m_extensionTotal;
    }
    QString error;
    // On failure the screen and the remembered bill stay as they are, so the clerk can correct the
    // boxes and try again.
    if (!StayUpdate::write(*request, &error)) {
        Messages::show(QStringLiteral("The stay was not updated; nothing was saved.\n%1").arg(error));
        return;
    }
    Messages::show(QStringLiteral("Record is Updated"));
    resetAfterUpdate();
}

// Returns the screen to its starting state, with the details locked and the room lists hidden.
void EditGuest::resetAfterUpdate()
{
    m_update->setEnabled(false);
    m_edit->setEnabled(false);
    Blank();
    m_guest.lock();
    m_extensionTotal.reset(); // booked once; the next stay starts without a bill
    m_payMethod->setCurrentIndex(-1);
    showRoomLists(false, false);
    fillGuestList(); // choosing the stay again shows what was written
    m_guestId->setFocus();
}
