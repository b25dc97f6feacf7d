#include "frontdesk/checkout.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/session.h"
#include "folio/folioscreens.h"
#include "folio/foliostore.h"
#include "folio/paymentmethods.h"
#include "frontdesk/bill.h"
#include "frontdesk/chargerules.h"
#include "frontdesk/stayscreenparts.h"
#include "frontdesk/staystore.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

using Widgets::lockedBox;
using Widgets::named;

CheckOut::CheckOut(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCheckOut"));
    setWindowTitle(QStringLiteral("CheckOut Information"));
    buildControls();

    if (!openDatabaseForScreen(this))
        return;
    m_toAccounts->setChecked(true);
    m_settleMethod->addItems(
        PaymentMethods::list().value_or(QStringList { QString::fromLatin1(PaymentMethods::kCash) }));
    m_settleMethod->setCurrentIndex(0);
    m_heading.stamp();
    fillGuestList();
}

void CheckOut::buildControls()
{
    m_heading = StayScreenParts::heading(QStringLiteral("Check Out Information"), this);

    m_stays = StayChoice(this);
    m_guestId = m_stays.list();
    m_guest = GuestDetailsBoxes(this);
    m_guest.lock();
    m_roomType = lockedBox("txtRoomType", this);
    m_roomNo = lockedBox("txtRoomNo", this);
    m_advance = lockedBox("txtadvance", this);
    m_checkInDate = lockedBox("txtDOChkin", this);
    m_checkInTime = lockedBox("txtTOChkIn", this);
    m_overHeads = named(new QLineEdit(this), "txtDiscount");
    m_balance = lockedBox("txtBalance", this);
    m_toAccounts = named(new QCheckBox(QStringLiteral("To Accounts"), this), "Check1");
    m_folioDue = Widgets::plainText(named(new QLabel(this), "lblFolioBalance"));
    m_settleMethod = named(new QComboBox(this), "cboSettleMethod");
    m_folioSettle = named(new QLineEdit(this), "txtFolioSettle");
    m_owedReason = named(new QLineEdit(this), "txtOwedReason");

    auto* guest = new QFormLayout;
    m_stays.addRowsTo(guest);
    m_guest.addRowsTo(guest);

    auto* stay = new QFormLayout;
    stay->addRow(QStringLiteral("Room Type"), m_roomType);
    stay->addRow(QStringLiteral("Room No."), m_roomNo);
    stay->addRow(QStringLiteral("Bill Amount Paid"), m_advance);
    stay->addRow(QStringLiteral("Date Of CheckIn"), m_checkInDate);
    stay->addRow(QStringLiteral("Time Of CheckIn"), m_checkInTime);
    stay->addRow(QStringLiteral("Over Heads"), m_overHeads);
    stay->addRow(QStringLiteral("Balance To Pay"), m_balance);
    stay->addRow(QString(), m_toAccounts);
    stay->addRow(QStringLiteral("Folio Balance"), m_folioDue);
    stay->addRow(QStringLiteral("Paid By"), m_settleMethod);
    stay->addRow(QStringLiteral("Folio Paid Now"), m_folioSettle);
    stay->addRow(QStringLiteral("Reason Left Owing"), m_owedReason);

    m_calculations = StayScreenParts::calculations(this);
    m_billAmount = StayScreenParts::addCalculation(m_calculations.frame, QStringLiteral("Bill Amount"), "Label5");

    m_checkOut = StayScreenParts::button(QStringLiteral("CheckOut"), "cmdDelete", this);
    m_checkOut->setEnabled(false);
    auto* showBillButton = StayScreenParts::button(QStringLiteral("Show Bill"), "Command1", this);
    auto* cancelButton = StayScreenParts::button(QStringLiteral("Cancel"), "cmdCancel", this);
    auto* folioButton = StayScreenParts::button(QStringLiteral("Folio"), "cmdFolio", this);

    StayScreenParts::layOut(
        this, m_heading, guest, stay, m_calculations.frame, { m_checkOut, showBillButton, folioButton, cancelButton });

    // Every choice loads the stay, the entry already shown too (after a room type was given a price
    // again, say). A pick by the clerk changes the index and then activates the entry: one load.
    // A change made by code alone (a test's setCurrentIndex) loads as well; the screen's own
    // changes of the list are made with its signals blocked.
    connect(m_guestId, &QComboBox::currentIndexChanged, this, [this] {
        m_indexChangeLoaded = true;
        loadStay();
    });
    connect(m_guestId, &QComboBox::activated, this, [this] {
        if (!std::exchange(m_indexChangeLoaded, false))
            loadStay();
    });
    connect(m_overHeads, &QLineEdit::textChanged, this, &CheckOut::applyOverHeads);
    connect(m_checkOut, &QPushButton::clicked, this, &CheckOut::checkOutGuest);
    connect(showBillButton, &QPushButton::clicked, this, &CheckOut::showBill);
    connect(folioButton, &QPushButton::clicked, this, [this] {
        if (m_stay.row < 0)
            return;
        FolioScreens::openOnStay(m_stay.guest.id, m_stay.checkedInOn, m_stay.checkedInAt);
        applyOverHeads(); // the folio may have changed
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

void CheckOut::fillGuestList()
{
    QString error;
    if (!m_stays.fill(&error))
        Messages::show(QStringLiteral("The guests in house could not be read.\n%1").arg(error));
}

void CheckOut::Blank()
{
    {
        const QSignalBlocker quiet(m_guestId);
        m_guestId->setCurrentIndex(-1);
    }
    m_stays.showRoom();
    emptyStayBoxes();
}

void CheckOut::emptyStayBoxes()
{
    const QSignalBlocker quiet(m_overHeads);
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (box != m_stays.findBox()) // what the clerk is looking for stays typed
            box->clear();
}

void CheckOut::fillStayBoxes()
{
    m_checkInDate->setText(m_stay.checkedInOn.isValid() ? Formats::shortDate(m_stay.checkedInOn) : QString());
    m_guest.show(m_stay.guest);
    m_checkInTime->setText(m_stay.checkedInAt.isValid() ? Formats::longTime(m_stay.checkedInAt) : QString());
    m_roomType->setText(m_stay.roomType);
    m_roomNo->setText(m_stay.roomNo);
    m_advance->setText(m_stay.advance.plainText());
}

void CheckOut::showPrice(const ChargeRules::CheckOutPrice& price)
{
    const bool dayStay = m_stay.stayType == QLatin1String(ChargeRules::kDay);
    m_calculations.totalDaysHours->setText(price.totalDaysHours);
    // An hour stay has neither; leaving an earlier stay's values here would be stored with this one.
    m_calculations.extraHours->setText(dayStay ? price.extraHours : QString());
    m_calculations.extraPersons->setText(dayStay ? Formats::numberText(m_stay.extraPersons) : QString());
    m_overHeads->setText(price.overHeads.plainText()); // shows the bill and the balance
}

void CheckOut::loadStay()
{
    if (m_guestId->currentIndex() < 0) {
        // The stay shown was narrowed out of the list: nothing of it is left to check out.
        if (m_stay.row >= 0) {
            clearCalculations();
            emptyStayBoxes();
            m_stays.showRoom();
            m_stay = {};
            m_checkOut->setEnabled(false);
        }
        return;
    }
    // Whatever happens below, no figure of the stay shown before stays on screen.
    clearCalculations();
    m_stay = {};
    m_stays.showRoom();
    if (const StayStore::Stay* chosen = m_stays.chosen()) {
        m_stay = *chosen;
        fillStayBoxes();
        const ChargeRules::CheckOutQuote quote = ChargeRules::priceCheckOut(m_stay);
        if (quote.price) {
            showPrice(*quote.price);
        } else {
            // A stay with nothing to price may still be checked out, with over heads the clerk
            // types; one that cannot be priced may not.
            const bool mayCheckOut = quote.problem == ChargeRules::CheckOutQuote::Problem::NotDayOrHour;
            m_checkOut->setEnabled(mayCheckOut);
            Messages::show(quote.reason);
            if (!mayCheckOut)
                return;
        }
    }
    // The focus stays in the list, so the clerk may go on down it with the arrow keys; Space
    // there checks nobody out.
    m_checkOut->setEnabled(true);
}

std::optional<ChargeRules::OverHeadsResult> CheckOut::figures() const
{
    const std::optional<Money> overHeads = StayScreenParts::typedAmount(m_overHeads);
    if (!overHeads)
        return std::nullopt;
    return ChargeRules::applyOverHeads(*overHeads, m_stay.advance);
}

void CheckOut::applyOverHeads()
{
    const auto shown = figures();
    m_billAmount->setText(shown ? shown->billAmount.plainText() : QString());
    m_balance->setText(shown ? shown->balance.plainText() : QString());
    showFolioDue();
}

void CheckOut::showFolioDue()
{
    m_due = Money();
    m_folioDue->clear();
    m_folioSettle->clear();
    if (m_stay.row < 0)
        return;
    const std::optional<Money> overHeads = StayScreenParts::typedAmount(m_overHeads);
    QString error;
    const std::optional<Money> due
        = FolioStore::dueAtCheckOut(StayStore::folioStay(m_stay), overHeads.value_or(Money()), &error);
    if (!due) {
        m_folioDue->setText(error);
        return;
    }
    m_due = *due;
    m_folioDue->setText(due->receiptText());
    m_folioSettle->setText(std::max(*due, Money()).twoDecimals());
}

// A guest leaves owing only with an Administrator's word and a reason.
bool CheckOut::mayLeaveOwing(Money owing)
{
    if (owing <= Money())
        return true;
    if (Session::currentAccessType() != QLatin1String(Session::kAdministrator)) {
        Messages::show(QStringLiteral("The folio still holds %1 due. Only an Administrator may check a guest out "
                                      "owing money.")
                           .arg(owing.receiptText()));
        return false;
    }
    if (m_owedReason->text().trimmed().isEmpty()) {
        Messages::show(
            QStringLiteral("The folio still holds %1 due. Type the reason it is left owing.").arg(owing.receiptText()));
        m_owedReason->setFocus();
        return false;
    }
    return Messages::askYesNoDefaultNo(
        QStringLiteral("Check the guest out leaving %1 owed?").arg(owing.receiptText()), QStringLiteral("Balance Due"));
}

void CheckOut::showBill()
{
    const QDateTime now = Clock::now(); // one reading for the whole receipt
    ReceiptValues values;
    values.date = now.date();
    values.checkIn = m_checkInDate->text() + QLatin1Char(' ') + m_checkInTime->text();
    values.checkOut = receiptMomentText(now);
    values.guestName = m_guest.name()->text();
    values.totalBill = figures().value_or(ChargeRules::OverHeadsResult()).billAmount;
    values.total = values.totalBill;
    values.receiptNo = ChargeRules::receiptNumber(m_guestId->currentText(), now.date());
    values.guestId = m_guestId->currentText();
    hide();
    Bill::open(values);
}

void CheckOut::clearCalculations()
{
    m_calculations.clear();
    m_billAmount->clear();
    const QSignalBlocker quiet(m_overHeads); // emptied, not edited: no bill comes back
    m_overHeads->clear();
    m_balance->clear();
    m_folioDue->clear();
    m_folioSettle->clear();
    m_owedReason->clear();
    m_due = Money();
}

void CheckOut::checkOutGuest()
{
    const auto refuse = [](const QString& why) {
        Messages::show(QStringLiteral("The guest was not checked out; nothing was saved.\n%1").arg(why));
    };
    // The over heads are booked as typed: the whole text must be an amount.
    QString refusal;
    const QString typed = m_overHeads->text();
    const std::optional<Money> overHeads
        = typed.isEmpty() ? std::optional<Money>(Money()) : Money::read(typed, &refusal);
    const auto shown = figures();
    if (!overHeads || !shown)
        return refuse(refusal);
    const QString settleTyped = m_folioSettle->text().trimmed();
    const std::optional<Money> settlement
        = settleTyped.isEmpty() ? std::optional<Money>(Money()) : Money::read(settleTyped, &refusal);
    if (!settlement || *settlement < Money())
        return refuse(settlement ? QStringLiteral("The amount paid towards the folio cannot be below 0.") : refusal);
    if (!mayLeaveOwing(m_due - *settlement))
        return;
    StayStore::CheckOutRequest request;
    request.date = m_heading.openedOn;
    request.time = m_heading.openedAt;
    request.stay = m_stay;
    request.balance = shown->balance;
    request.billAmount = shown->billAmount;
    request.extraPersons = m_stay.stayType == QLatin1String(ChargeRules::kDay) ? m_stay.extraPersons : 0;
    if (!typed.isEmpty())
        request.overHeads = *overHeads;
    request.toAccounts = m_toAccounts->isChecked();
    request.payMethod = m_settleMethod->currentIndex() >= 0 ? m_settleMethod->currentText() : request.payMethod;
    request.folioSettlement = *settlement;
    request.owedReason = m_owedReason->text();
    QString error;
    if (!StayStore::checkOut(request, &error))
        return refuse(error);
    m_stays.removeChosen();
    Messages::show(QStringLiteral("Record Is Successfully Checked Out"));
    m_checkOut->setEnabled(false);
    m_guestId->setFocus();
    clearCalculations();
    Blank();
    m_stay = {};
}
