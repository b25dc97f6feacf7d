/*
 * Runs the check-in dialog. The constructor builds the form, opens the database and fills the room
 * types, stay types and payment methods, leaving no stay type chosen. Leaving the guest ID box
 * looks up the register and any reservation to take up. Each choice the price depends on calls
 * priceStay, which clears the figures and the discount, prices with ChargeRules, and then has
 * showDue ask StayStore::quoteCheckIn for the stay, its taxes and the total. m_priced,
 * m_totalAmount and m_afterDeduction carry that last pricing to showBill and checkInGuest, which
 * checks the boxes in a fixed order before StayStore::checkIn writes the stay.
 */
#include "frontdesk/checkin.h"

#include "data/amounts.h"
#include "data/clock.h"
#include "data/formats.h"
#include "folio/paymentmethods.h"
#include "frontdesk/bill.h"
#include "frontdesk/chargerules.h"
#include "frontdesk/reservationtakeup.h"
#include "frontdesk/roomnotice.h"
#include "frontdesk/roomreadiness.h"
#include "frontdesk/stayscreenparts.h"
#include "frontdesk/staystore.h"
#include "rooms/reservationbook.h"
#include "rooms/roomcatalogue.h"
#include "rooms/roomscreenparts.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/typedamount.h"
#include "toolkit/unsavedtyping.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Widgets::named;

CheckIn::CheckIn(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmcheckIn"));
    setWindowTitle(QStringLiteral("Check Information"));
    buildControls();

    // When the database cannot be opened the constructor stops here, before any list is filled.
    if (!openDatabaseForScreen(this))
        return;
    m_heading.stamp();
    // If the room types cannot be read, loading is cancelled and no other list is filled.
    if (!fillRoomTypes()) {
        Forms::cancelLoading(this);
        return;
    }
    m_stayType->addItems({ QString::fromLatin1(ChargeRules::kDay), QString::fromLatin1(ChargeRules::kHour) });
    // No stay type is chosen at first, so missingForPrice asks for one before anything is priced.
    m_stayType->setCurrentIndex(-1);
    {
        // Blocked so setting the first date does not fire dateChanged and run priceStay while the
        // form is still being filled.
        const QSignalBlocker quiet(m_checkOutDate);
        m_checkOutDate->setDate(Clock::today());
    }
    m_toAccounts->setChecked(true);
    // When the payment methods cannot be listed, cash is the only choice.
    m_payMethod->addItems(PaymentMethods::list().value_or(QStringList { QString::fromLatin1(PaymentMethods::kCash) }));
    m_payMethod->setCurrentIndex(0);
}

void CheckIn::buildControls()
{
    m_heading = StayScreenParts::heading(QStringLiteral("Check In Information"), this);

    m_guestId = named(new QLineEdit(this), "lblGID");
    m_guest = GuestDetailsBoxes(this);
    m_roomType = named(new QComboBox(this), "cboRoomType");
    m_roomNo = named(new QComboBox(this), "cboRoomNo");
    m_stayType = named(new QComboBox(this), "cboStayType");
    m_hours = named(new QLineEdit(this), "txtHour");
    m_hours->setEnabled(false);
    m_extraPersons = named(new QLineEdit(this), "txtExtraPerson");
    m_checkOutDate = named(new QDateEdit(this), "DtpFrom");
    m_checkOutDate->setDisplayFormat(QString::fromLatin1(Formats::kDate));
    m_checkOutDate->setCalendarPopup(true);
    m_discount = named(new QLineEdit(this), "txtDiscount");
    m_toAccounts = named(new QCheckBox(QStringLiteral("To Accounts"), this), "Check1");
    m_payMethod = named(new QComboBox(this), "cboPayMethod");

    auto* guest = new QFormLayout;
    guest->addRow(QStringLiteral("Guest IC NO"), m_guestId);
    m_guest.addRowsTo(guest);

    auto* stay = new QFormLayout;
    stay->addRow(QStringLiteral("Select Room Type"), m_roomType);
    stay->addRow(QStringLiteral("Room No."), m_roomNo);
    stay->addRow(QStringLiteral("Stay Type"), m_stayType);
    stay->addRow(QStringLiteral("Hours"), m_hours);
    stay->addRow(QStringLiteral("Extra Persons"), m_extraPersons);
    stay->addRow(QStringLiteral("Check Out Date"), m_checkOutDate);
    stay->addRow(QStringLiteral("Discounts"), m_discount);
    stay->addRow(QStringLiteral("Paid By"), m_payMethod);
    stay->addRow(QString(), m_toAccounts);

    m_calculations = StayScreenParts::calculations(this);
    // In the order they add up: the stay, its taxes, and what is taken after the discount.
    m_totalAmountLabel
        = StayScreenParts::addCalculation(m_calculations.frame, QStringLiteral("Total Amount"), "Label12");
    m_taxesLabel = StayScreenParts::addCalculation(m_calculations.frame, QStringLiteral("Taxes"), "lblTaxes");
    m_afterDeductionLabel
        = StayScreenParts::addCalculation(m_calculations.frame, QStringLiteral("Total After Deduction"), "Label5");

    m_add = StayScreenParts::button(QStringLiteral("Check&In"), "cmdAdd", this);
    auto* showBillButton = StayScreenParts::button(QStringLiteral("Show &Bill"), "Command1", this);
    auto* cancelButton = StayScreenParts::button(QStringLiteral("&Cancel"), "cmdCancel", this);

    m_roomNotice = RoomNotice::label(this);
    StayScreenParts::layOut(
        this, m_heading, guest, stay, m_calculations.frame, { m_add, showBillButton, cancelButton }, m_roomNotice);

    // Leaving any of these three boxes runs eventFilter, which looks up, enables or prices as
    // needed.
    m_guestId->installEventFilter(this);
    m_stayType->installEventFilter(this);
    m_checkOutDate->installEventFilter(this);
    // listRooms clears and refills the room numbers; the room list's own index change then
    // reprices through priceStay.
    connect(m_roomType, &QComboBox::currentIndexChanged, this, &CheckIn::listRooms);
    // The figures follow every choice they depend on; nothing is asked for until the clerk
    // presses CheckIn or Show Bill, so leaving a box never pulls the focus back.
    connect(m_roomNo, &QComboBox::currentIndexChanged, this, &CheckIn::priceStay);
    connect(m_stayType, &QComboBox::currentIndexChanged, this, [this] {
        setHoursBox(); // before Tab leaves the list, so an hour stay's box can be reached
        priceStay();
    });
    connect(m_hours, &QLineEdit::editingFinished, this, &CheckIn::priceStay);
    connect(m_extraPersons, &QLineEdit::editingFinished, this, &CheckIn::priceStay);
    RoomNotice::follow(
        m_roomNotice, m_roomNo, [this] { return plannedNights(); }, { m_roomNo, m_stayType, m_checkOutDate },
        [this] { return m_guestId->text(); }); // the guest's own booking is no clash
    connect(m_checkOutDate, &QDateEdit::dateChanged, this, &CheckIn::priceStay);
    // Every keystroke in the discount box recomputes the due amounts from the last pricing;
    // priceStay blocks this signal while it empties the box.
    connect(m_discount, &QLineEdit::textChanged, this, &CheckIn::applyDiscount);
    connect(m_add, &QPushButton::clicked, this, &CheckIn::checkInGuest);
    connect(showBillButton, &QPushButton::clicked, this, &CheckIn::showBill);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    UnsavedTyping::askBeforeLeaving(this);
}

bool CheckIn::eventFilter(QObject* watched, QEvent* event)
{
    if (Widgets::clerkLeft(event)) {
        if (watched == m_guestId)
            lookUpGuest();
        else if (watched == m_stayType)
            setHoursBox();
        else if (watched == m_checkOutDate)
            priceStay();
    }
    return QDialog::eventFilter(watched, event);
}

bool CheckIn::fillRoomTypes() { return RoomScreenParts::fillRoomTypes(m_roomType); }

// Clears the guest details and both room choices; the guest ID, stay type and figures are cleared
// by the caller.
void CheckIn::Blank()
{
    m_guest.clear();
    m_roomType->setCurrentIndex(-1);
    m_roomNo->setCurrentIndex(-1);
}

void CheckIn::lookUpGuest()
{
    const bool registered = m_guest.fillFromRegister(m_guestId->text());
    // A nonzero result is the confirmation taken up; it is kept so the check-in request names that
    // reservation.
    m_takenUp = ReservationTakeUp::fill(
        m_guestId->text(), m_heading.openedOn, { &m_guest, m_roomType, m_roomNo, m_checkOutDate });
    if (m_takenUp)
        chooseNightsStay();
    if (registered || m_takenUp)
        m_roomType->setFocus();
}

// A reservation holds its room by the night: its stay is a day stay unless the clerk chose
// otherwise, so it is priced as soon as it is taken up.
void CheckIn::chooseNightsStay()
{
    if (m_stayType->currentIndex() < 0)
        m_stayType->setCurrentIndex(m_stayType->findText(QString::fromLatin1(ChargeRules::kDay)));
}

bool CheckIn::takeUpReservation(qint64 confirmation)
{
    QString why;
    // When no open reservation has this number, the reason is shown and nothing on the screen
    // changes.
    const std::optional<ReservationBook::Booking> booking = ReservationBook::findOpen(confirmation, &why);
    if (!booking) {
        Messages::show(why);
        return false;
    }
    m_guestId->setText(booking->guestId);
    m_guest.fillFromRegister(booking->guestId);
    ReservationTakeUp::fillFrom(*booking, { &m_guest, m_roomType, m_roomNo, m_checkOutDate });
    m_takenUp = confirmation;
    chooseNightsStay();
    return true;
}

void CheckIn::chooseRoom(const QString& roomNo)
{
    // The room type is set first, so listRooms has filled that type's room numbers before the
    // number is searched; the other order would find nothing.
    m_roomType->setCurrentIndex(m_roomType->findText(RoomCatalogue::typeOfRoom(roomNo)));
    m_roomNo->setCurrentIndex(m_roomNo->findText(roomNo));
}

Occupancy::Nights CheckIn::plannedNights() const
{
    return RoomNotice::plannedNights(
        m_heading.openedOn, m_checkOutDate->date(), m_stayType->currentText() == QLatin1String(ChargeRules::kHour));
}

void CheckIn::listRooms()
{
    // Cleared before the type is checked, so no type leaves no room numbers.
    m_roomNo->clear();
    if (m_roomType->currentIndex() < 0)
        return;
    QString error;
    // A non-empty error means the read failed; the list stays empty.
    QStringList numbers = RoomCatalogue::roomsOfType(m_roomType->currentText(), &error);
    if (!error.isEmpty()) {
        reportUnreadableDatabase(error);
        return;
    }
    // Sorted as text, so "10" comes before "9".
    numbers.sort();
    m_roomNo->addItems(numbers);
    // No room is chosen for the clerk; the price waits for one.
    m_roomNo->setCurrentIndex(-1);
}

void CheckIn::setHoursBox()
{
    if (m_stayType->currentText() == QLatin1String(ChargeRules::kHour)) {
        m_hours->setEnabled(true);
        return;
    }
    // Cleared when the stay is not by the hour, so old hours are never read into the request.
    m_hours->clear();
    m_hours->setEnabled(false);
}

bool CheckIn::refuse(const QString& message, QWidget* focus, bool withIcon)
{
    // Always returns false, so callers may return its result straight away.
    Messages::show(message, {}, withIcon ? QMessageBox::Information : QMessageBox::NoIcon);
    focus->setFocus();
    return false;
}

// A number typed past what the program holds is refused quoting what was typed, before the figures
// worked out from it (the total after a discount of "1e19") could be.
bool CheckIn::typedNumbersHeld()
{
    // The discount and the two counts are read by different readers, each refusing with its own
    // text and focusing the box at fault.
    if (QString refusal; !TypedAmount::readLeading(m_discount->text(), &refusal))
        return refuse(QStringLiteral("The guest was not checked in; nothing was saved.\n%1").arg(refusal), m_discount);
    for (QLineEdit* box : { m_extraPersons, m_hours }) {
        const Amounts::Reading typed = Amounts::readLeading(box->text());
        if (!typed.held())
            return refuse(
                QStringLiteral("The guest was not checked in; nothing was saved.\n%1").arg(Amounts::refusal(typed)),
                box);
    }
    return true;
}

void CheckIn::clearCalculations()
{
    // With m_priced false, showDue shows nothing until the stay is priced again.
    m_priced = false;
    m_afterDeduction.reset();
    m_calculations.clear();
    m_afterDeductionLabel->clear();
    m_totalAmountLabel->clear();
    m_taxesLabel->clear();
}

void CheckIn::showPrice(const std::optional<ChargeRules::CheckInPrice>& priced)
{
    // The stored total is untouched here, so the previous value stays for showBill.
    if (!priced) {
        // The stored total keeps its previous value; the amount is never shown nor stored.
        Messages::show(QStringLiteral("The total of this stay is too large to be held, so the stay is not priced. "
                                      "Check the hours, the room type's price and the extra persons."));
        return;
    }
    const ChargeRules::CheckInPrice& price = *priced;
    const bool dayStay = m_stayType->currentText() == QLatin1String(ChargeRules::kDay);
    m_calculations.totalDaysHours->setText(price.totalDaysHours);
    m_calculations.extraHours->setText(price.extraHours);
    // Extra persons are shown only for a day stay; an hour stay's box is ignored here.
    m_calculations.extraPersons->setText(dayStay ? m_extraPersons->text() : QString());
    m_priced = true;
    showDue();
}

// The money comes from the charges the folio will hold: the nights (or hours), the extra
// persons, the discount and their taxes.
void CheckIn::showDue()
{
    // Emptied first, so a failed quote never leaves the figures of an earlier pricing.
    m_afterDeduction.reset();
    m_afterDeductionLabel->clear();
    m_totalAmountLabel->clear();
    m_taxesLabel->clear();
    if (!m_priced)
        return;
    QString error;
    const std::optional<StayStore::CheckInQuote> quote = StayStore::quoteCheckIn(requestFromScreen(), &error);
    if (!quote) {
        Messages::show(QStringLiteral("The stay is not priced.\n%1").arg(error));
        return;
    }
    // m_totalAmount is set only when a quote succeeds, so it keeps the last good figure.
    m_totalAmount = quote->stay;
    m_afterDeduction = quote->total;
    m_totalAmountLabel->setText(quote->stay.text());
    m_taxesLabel->setText(quote->taxes.text());
    m_afterDeductionLabel->setText(quote->total.text());
}

StayStore::CheckInRequest CheckIn::requestFromScreen() const
{
    StayStore::CheckInRequest request;
    request.date = m_heading.openedOn;
    request.time = m_heading.openedAt;
    request.guest = m_guest.read(m_guestId->text());
    request.roomType = m_roomType->currentText();
    request.roomNo = m_roomNo->currentText();
    // The advance is the last total after deduction, empty when the stay is not priced.
    request.advance = m_afterDeduction;
    // An unreadable discount counts as zero, and so does a negative one.
    request.discount = std::max(StayScreenParts::typedAmount(m_discount).value_or(Money()), Money());
    request.extraPersons = StayScreenParts::typedCount(m_extraPersons);
    // An empty stay type when none is chosen, not the first item's text.
    request.stayType = m_stayType->currentIndex() >= 0 ? m_stayType->currentText() : QString();
    request.checkOutDate = m_checkOutDate->date();
    request.hours = StayScreenParts::typedCount(m_hours);
    request.toAccounts = m_toAccounts->isChecked();
    request.reservation = m_takenUp;
    if (m_payMethod->currentIndex() >= 0)
        request.payMethod = m_payMethod->currentText();
    return request;
}

std::optional<CheckIn::Missing> CheckIn::missingForPrice() const
{
    const QString stayType = m_stayType->currentText();
    // A day stay needs a room type and room number chosen; an hour stay only needs hours typed. A
    // stay type that is neither asks for one.
    if (m_stayType->currentIndex() >= 0 && stayType == QLatin1String(ChargeRules::kHour)) {
        if (m_hours->text().isEmpty())
            return Missing { QStringLiteral("Enter The Hours to Stay.."), m_hours };
    } else if (m_stayType->currentIndex() >= 0 && stayType == QLatin1String(ChargeRules::kDay)) {
        if (m_roomType->currentIndex() < 0)
            return Missing { QStringLiteral("Select Room type.."), m_roomType };
        if (m_roomNo->currentIndex() < 0)
            return Missing { QStringLiteral("Select Room No.."), m_roomNo };
    } else {
        return Missing { QStringLiteral("Select The Stay Type.."), m_stayType };
    }
    return std::nullopt;
}

bool CheckIn::readyToPrice()
{
    const std::optional<Missing> missing = missingForPrice();
    // True when nothing is missing; otherwise refuse shows the request with an icon, focuses the
    // box and gives false.
    return !missing || refuse(missing->message, missing->focus, true);
}

// Prices the stay as soon as everything it needs is chosen; until then the figures stay empty and
// the clerk is left to go on.
void CheckIn::priceStay()
{
    // A message box shown during pricing can let a box lose focus and call priceStay again; the
    // flag makes that nested call return at once.
    if (m_pricing) // a message box of this very pricing
        return;
    m_pricing = true;
    clearCalculations();
    {
        // The old total is not shown again while the stay is priced anew.
        const QSignalBlocker quiet(m_discount);
        m_discount->clear();
    }
    // Unlike readyToPrice, a missing choice here is not reported; the figures simply stay empty.
    if (!missingForPrice()) {
        if (m_stayType->currentText() == QLatin1String(ChargeRules::kHour))
            showPrice(ChargeRules::priceCheckInHour(StayScreenParts::typedCount(m_hours), m_hours->text()));
        else
            priceDayStay();
    }
    m_pricing = false;
}

void CheckIn::priceDayStay()
{
    const QString roomType = m_roomType->currentText();
    QString error;
    // A room type without a price gives no value and no error, and is priced at zero; only a read
    // failure stops pricing here.
    const std::optional<Money> price = RoomCatalogue::priceOf(roomType, &error);
    if (!error.isEmpty()) {
        Messages::show(QStringLiteral("The price of the room type \"%1\" could not be read from the database, so "
                                      "the stay is not priced.\n%2")
                           .arg(roomType, error));
        return;
    }
    showPrice(ChargeRules::priceCheckInDay(price, m_checkOutDate->date(), StayScreenParts::typedCount(m_extraPersons)));
}

// The discount comes off the last priced total, as soon as it is typed.
void CheckIn::applyDiscount() { showDue(); }

void CheckIn::showBill()
{
    if (!readyToPrice())
        return;
    const QDateTime now = Clock::now(); // one reading for the whole receipt
    ReceiptValues values;
    values.date = now.date();
    values.checkIn = Formats::moment(now);
    values.checkOut = Formats::date(m_checkOutDate->date()) + QLatin1Char(' ') + m_heading.time->text();
    values.guestName = m_guest.name()->text();
    // An unpriced stay shows zero rather than the total of an earlier pricing.
    values.totalBill = m_priced ? m_totalAmount : Money();
    values.discount = StayScreenParts::typedAmount(m_discount).value_or(Money());
    values.total = m_afterDeduction.value_or(Money());
    values.guestId = m_guestId->text();
    // Before the check-in: what the folio will open with, all of it due.
    QString error;
    // Lines are listed only for a priced stay; if the quote fails the receipt shows no lines and
    // the error is not shown.
    if (const auto quote = m_priced ? StayStore::quoteCheckIn(requestFromScreen(), &error) : std::nullopt)
        values.addLines(quote->lines);
    // Nothing is paid before check-in, so the whole total is due.
    values.balance = values.total;
    // Hidden first, so only the modal receipt is left on screen while it is open.
    hide();
    Bill::open(values);
}

void CheckIn::checkInGuest()
{
    // Checks run in a fixed order: guest details, room type, room number, guest refusal, stay type
    // and hours, typed numbers, check-out date, room readiness, then the room notice. The first to
    // fail stops the check-in with its box focused.
    if (const auto missing = m_guest.firstEmpty(m_guestId, false)) {
        refuse(missing->request, missing->box);
        return;
    }
    if (m_roomType->currentIndex() < 0) {
        refuse(QStringLiteral("Select Room Type"), m_roomType);
        return;
    }
    if (m_roomNo->currentIndex() < 0) {
        refuse(QStringLiteral("Select Room No."), m_roomNo);
        return;
    }
    if (m_guest.refused(m_guestId, m_guestId->text()) || !readyToPrice() || !typedNumbersHeld())
        return;
    // A check-out date equal to the arrival is allowed; the stay then counts as one night.
    if (m_checkOutDate->date() < m_heading.openedOn) {
        refuse(QStringLiteral("The check-out date is before the day of arrival: choose the day the guest leaves."),
            m_checkOutDate);
        return;
    }
    if (!RoomReadiness::mayCheckIn(m_roomNo->currentText(),
            RoomNotice::plannedNights(m_heading.openedOn, m_checkOutDate->date(),
                m_stayType->currentText() == QLatin1String(ChargeRules::kHour))))
        return;
    if (!RoomNotice::confirmRoom(
            m_roomNo->currentText(), plannedNights(), { {}, m_guestId->text(), 0 }, QStringLiteral("Check in anyway?")))
        return;
    const StayStore::CheckInRequest request = requestFromScreen();
    QString error;
    // On failure the screen keeps everything typed, so the clerk can correct it and press CheckIn
    // again.
    if (!StayStore::checkIn(request, &error)) {
        Messages::show(QStringLiteral("The guest was not checked in; nothing was saved.\n%1").arg(error));
        return;
    }
    // The reservation is forgotten before the boxes are cleared, so a later check-in on this
    // screen cannot take it up again.
    m_takenUp = 0;
    m_guestId->clear();
    m_extraPersons->clear();
    m_guestId->setFocus();
    Blank();
    clearCalculations();
    m_discount->clear();
    // Forgotten before close, so closing does not ask about unsaved typing that was just saved.
    UnsavedTyping::forget(this);
    Messages::show(QStringLiteral("Record Successfully Checked In.."));
    close();
}
