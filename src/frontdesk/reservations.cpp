/*
 * Runs the Reservations dialog. It either adds a booking through ReservationStore::add or, once
 * changeBooking has loaded an open booking, saves it back with ReservationStore::change.
 * m_changing holds the confirmation number under change. It decides which path makeReservation
 * takes, how cmdAdd is labelled and whether the confirmation label survives typing. endChanging
 * returns to the new-booking state. Before any write, makeReservation checks the guest details,
 * the room type and room, and whether the room may be sold, then asks the clerk about clashing
 * holds, leaving out the booking's own reservation row.
 */
#include "frontdesk/reservations.h"

#include "data/clock.h"
#include "data/formats.h"
#include "frontdesk/reservationstore.h"
#include "frontdesk/roomnotice.h"
#include "frontdesk/roomreadiness.h"
#include "frontdesk/staystore.h"
#include "rooms/reservationbook.h"
#include "rooms/roomcatalogue.h"
#include "rooms/roomscreenparts.h"
#include "rooms/roomsscreens.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/unsavedtyping.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Widgets::named;

namespace
{

QDateEdit* datePicker(const char* name, QWidget* parent)
{
    auto* picker = named(new QDateEdit(parent), name);
    picker->setDisplayFormat(QString::fromLatin1(Formats::kDate));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

Reservations::Reservations(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmreservations"));
    setWindowTitle(QStringLiteral("Reservations"));
    buildControls();

    // With no database the dialog is left without room types and without dates set.
    if (!openDatabaseForScreen(this))
        return;
    m_heading.stamp();
    RoomScreenParts::fillRoomTypes(m_roomType);
    m_checkIn->setDate(Clock::today());
    m_checkOut->setDate(Clock::today());
}

void Reservations::buildControls()
{
    m_heading = StayScreenParts::heading(QStringLiteral("Reservation"), this);

    m_guestId = named(new QLineEdit(this), "lblGID");
    m_guest = GuestDetailsBoxes(this);
    m_checkIn = datePicker("DTPCheckIn", this);
    m_checkOut = datePicker("DTPCheckOut", this);
    m_roomType = named(new QComboBox(this), "cboRoomType");
    m_roomNo = named(new QComboBox(this), "cboRoomNo");

    auto* guest = new QFormLayout;
    guest->addRow(QStringLiteral("IC No"), m_guestId);
    m_guest.addRowsTo(guest);

    m_roomRow = new QHBoxLayout;
    m_roomRow->addWidget(m_roomNo);
    m_roomRow->addStretch();
    auto* booking = new QFormLayout;
    booking->addRow(QStringLiteral("Date Of Check In"), m_checkIn);
    booking->addRow(QStringLiteral("Date Of Check Out"), m_checkOut);
    booking->addRow(QStringLiteral("Select Room Type"), m_roomType);
    booking->addRow(QStringLiteral("Room No."), m_roomRow);
    m_confirmation = named(new QLabel(this), "lblConfirmation");
    booking->addRow(QString(), m_confirmation);

    auto* availability = StayScreenParts::button(QStringLiteral("C&heck Room Availability"), "cmdAvail", this);
    // m_add is kept so that changeBooking and endChanging can relabel it.
    auto* add = m_add = StayScreenParts::button(QStringLiteral("&Make Reservation"), "cmdAdd", this);
    auto* cancel = StayScreenParts::button(QStringLiteral("&Cancel"), "cmdCancel", this);
    m_roomNotice = RoomNotice::label(this);
    StayScreenParts::layOut(this, m_heading, guest, booking, nullptr, { availability, add, cancel }, m_roomNotice);

    // The filter lets lookUpGuest run when the clerk leaves the IC box.
    m_guestId->installEventFilter(this);
    connect(m_roomType, &QComboBox::currentIndexChanged, this, &Reservations::listRooms);
    connect(m_roomNo, &QComboBox::currentIndexChanged, this, &Reservations::roomChosen);
    // The notice is refreshed when the room or either date changes, over the nights between the
    // two dates.
    RoomNotice::follow(
        m_roomNotice, m_roomNo, [this] { return RoomNotice::plannedNights(m_checkIn->date(), m_checkOut->date()); },
        { m_roomNo, m_checkIn, m_checkOut },
        [this] { return m_changing ? m_changingGuestId : QString(); }); // a booking changed is no clash with itself
    // The number of the booking just saved goes once the clerk types the next one.
    for (QLineEdit* box : m_guest.boxes())
        connect(box, &QLineEdit::textEdited, this, &Reservations::startNextBooking);
    connect(m_guestId, &QLineEdit::textEdited, this, &Reservations::startNextBooking);
    connect(availability, &QPushButton::clicked, this, &Reservations::checkAvailability);
    connect(add, &QPushButton::clicked, this, &Reservations::makeReservation);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    UnsavedTyping::askBeforeLeaving(this);
}

bool Reservations::eventFilter(QObject* watched, QEvent* event)
{
    // Widgets::clerkLeft decides which events count as leaving. The event still goes on to the
    // base filter either way.
    if (watched == m_guestId && Widgets::clerkLeft(event))
        lookUpGuest();
    return QDialog::eventFilter(watched, event);
}

void Reservations::startNextBooking()
{
    // While a booking is being changed, the label names that booking and must stay.
    if (!m_changing)
        m_confirmation->clear();
}

void Reservations::Blank()
{
    m_guest.clear();
    // With no type chosen, listRooms returns early, so the room list is not refilled before the
    // room choice is cleared.
    m_roomType->setCurrentIndex(-1);
    m_roomNo->setCurrentIndex(-1);
}

void Reservations::lookUpGuest()
{
    // Leaving the IC box with the changed booking's own ID keeps the details shown instead of
    // replacing them from the register.
    if (m_changing && m_guestId->text() == m_changingGuestId)
        return;
    // Focus moves on to the dates only when the register filled in the guest.
    if (m_guest.fillFromRegister(m_guestId->text()))
        m_checkIn->setFocus();
}

void Reservations::listRooms()
{
    if (m_roomType->currentIndex() < 0)
        return; // the room list keeps its rooms until another type is chosen
    RoomScreenParts::fillRooms(m_roomNo, m_roomType->currentText());
}

void Reservations::roomChosen()
{
    // A room picked before any type sends the clerk back to choose the type.
    if (m_roomNo->currentIndex() >= 0 && m_roomType->currentIndex() < 0)
        m_roomType->setFocus();
}

void Reservations::checkAvailability() { Forms::showModal(RoomsScreens::kReserveStatus); }

bool Reservations::refuse(const QString& message, QWidget* focus)
{
    Messages::show(message);
    focus->setFocus();
    return false;
}

void Reservations::makeReservation()
{
    // The checks run in screen order and stop at the first failure. Each refusal puts focus on the
    // box to correct.
    if (const auto missing = m_guest.firstEmpty(nullptr, true)) {
        refuse(missing->request, missing->box);
        return;
    }
    if (m_guest.refused(m_guestId, m_guestId->text()))
        return;
    if (m_roomType->currentIndex() < 0) {
        refuse(QStringLiteral("Select Room Type"), m_roomType);
        return;
    }
    if (m_roomNo->currentIndex() < 0) {
        refuse(QStringLiteral("Select Room No."), m_roomNo);
        return;
    }
    // A room that may not be sold for these nights ends the save with nothing written.
    if (!RoomReadiness::mayBeSold(
            m_roomNo->currentText(), RoomNotice::plannedNights(m_checkIn->date(), m_checkOut->date())))
        return;
    const ReservationStore::Reservation booking { m_checkIn->date(), m_checkOut->date(),
        m_guest.read(m_guestId->text()), m_roomType->currentText(), m_roomNo->currentText(), Clock::now() };
    RoomHolds::Except own;
    // A booking under change is left out of the clash check by its reservation row. When no row is
    // found, 0 leaves none out.
    if (m_changing)
        own.reservationRow = ReservationBook::rowOf(m_changing).value_or(0);
    if (!RoomNotice::confirmRoom(booking.roomNo, RoomNotice::plannedNights(booking.checkIn, booking.checkOut), own,
            QStringLiteral("Reserve anyway?")))
        return;
    // After a change is saved, the dialog closes. After a new booking is added, it stays open for
    // the next one.
    if (m_changing) {
        QString error;
        if (!ReservationStore::change(m_changing, booking, &error)) {
            Messages::show(QStringLiteral("The reservation was not changed; nothing was written.\n%1").arg(error));
            return;
        }
        Messages::show(QStringLiteral("Reservation %1 changed.").arg(ReservationBook::confirmationText(m_changing)));
        endChanging();
        // Forgotten before close, so closing does not ask about typing that has just been saved.
        UnsavedTyping::forget(this);
        close();
        return;
    }
    QString error;
    const std::optional<qint64> confirmation = ReservationStore::add(booking, &error);
    if (!confirmation) {
        Messages::show(QStringLiteral("The reservation was not saved; nothing was written.\n%1").arg(error));
        return;
    }
    m_guest.name()->setFocus();
    Messages::show(QStringLiteral("Record Entered Successfully"));
    // Set after the success message and kept through Blank, until startNextBooking clears it at
    // the clerk's next edit.
    m_confirmation->setText(QStringLiteral("Confirmation %1").arg(ReservationBook::confirmationText(*confirmation)));
    Blank();
    m_guestId->clear();
    m_guestId->setFocus();
    UnsavedTyping::forget(this);
}

bool Reservations::changeBooking(qint64 confirmation)
{
    QString why;
    // When the booking is no longer open, findOpen gives the reason, and it is shown to the clerk.
    const std::optional<ReservationBook::Booking> booking = ReservationBook::findOpen(confirmation, &why);
    if (!booking) {
        Messages::show(why);
        return false;
    }
    // Both are set before showBooking, so the IC text it fills matches m_changingGuestId and the
    // room notice treats the booking's own hold as no clash.
    m_changing = confirmation;
    m_changingGuestId = booking->guestId;
    m_add->setText(QStringLiteral("&Save Changes"));
    m_confirmation->setText(QStringLiteral("Confirmation %1").arg(ReservationBook::confirmationText(confirmation)));
    showBooking(*booking);
    return true;
}

void Reservations::showBooking(const ReservationBook::Booking& b)
{
    m_guestId->setText(b.guestId);
    m_guest.show({ b.guestId, b.name, b.address, b.city, b.state, b.country, b.company, b.designation, b.phone });
    m_checkIn->setDate(b.arrival);
    // A booking without a valid departure shows its arrival day in both pickers.
    m_checkOut->setDate(b.departure.isValid() ? b.departure : b.arrival);
    chooseRoom(b.roomType, b.roomNo);
}

void Reservations::chooseRoom(const QString& roomType, const QString& roomNo)
{
    // findText gives -1 for a type no longer listed, which leaves no type chosen.
    m_roomType->setCurrentIndex(m_roomType->findText(roomType));
    // Called directly, because setting an index the box already shows emits no change signal, and
    // the room list must match the type before the room is looked up.
    listRooms();
    m_roomNo->setCurrentIndex(m_roomNo->findText(roomNo));
}

void Reservations::bookRoom(const QString& roomNo, const QDate& arrival)
{
    // A booking from the room chart always starts a new booking and drops any change in progress.
    endChanging();
    m_checkIn->setDate(arrival);
    // One night by default: check-out is the day after arrival.
    m_checkOut->setDate(arrival.addDays(1));
    chooseRoom(RoomCatalogue::typeOfRoom(roomNo), roomNo);
}

void Reservations::endChanging()
{
    m_changing = 0;
    m_add->setText(QStringLiteral("&Make Reservation"));
    m_confirmation->clear();
}
