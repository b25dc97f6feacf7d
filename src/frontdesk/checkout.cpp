#include "frontdesk/checkout.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "folio/folioscreens.h"
#include "folio/foliostore.h"
#include "folio/paymentmethods.h"
#include "frontdesk/bill.h"
#include "frontdesk/chargerules.h"
#include "frontdesk/stayscreenparts.h"
#include "frontdesk/staystore.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/typedamount.h"
#include "toolkit/typedtext.h"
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
    m_settleMethod->setCurrentIndex(-1); // the clerk asks the guest how they pay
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
    m_settleMethod = named(new QComboBox(this), "cboSettleMethod");
    m_folioSettle = named(new QLineEdit(this), "txtFolioSettle");
    m_owedReason = named(new QLineEdit(this), "txtOwedReason");

    auto* guest = new QFormLayout;
    m_stays.addRowsTo(guest);
    m_guest.addRowsTo(guest);

    auto* stay = new QFormLayout;
    stay->addRow(QStringLiteral("Room Type"), m_roomType);
    stay->addRow(QStringLiteral("Room No."), m_roomNo);
    stay->addRow(QStringLiteral("Paid So Far"), m_advance);
    stay->addRow(QStringLiteral("Date Of CheckIn"), m_checkInDate);
    stay->addRow(QStringLiteral("Time Of CheckIn"), m_checkInTime);
    stay->addRow(QStringLiteral("Over Heads"), m_overHeads);
    stay->addRow(QStringLiteral("Balance To Pay"), m_balance);
    stay->addRow(QString(), m_toAccounts);
    m_settleMethodLabel = new QLabel(this);
    m_settleAmountLabel = new QLabel(this);
    stay->addRow(m_settleMethodLabel, m_settleMethod);
    stay->addRow(m_settleAmountLabel, m_folioSettle);
    showSettlementWords(false);
    stay->addRow(QStringLiteral("Reason Left On Folio"), m_owedReason);

    m_calculations = StayScreenParts::calculations(this);
    m_billAmount = StayScreenParts::addCalculation(m_calculations.frame, QStringLiteral("Bill Amount"), "Label5");

    m_checkOut = StayScreenParts::button(QStringLiteral("Check&Out"), "cmdDelete", this);
    m_checkOut->setEnabled(false);
    auto* showBillButton = StayScreenParts::button(QStringLiteral("Show &Bill"), "Command1", this);
    auto* cancelButton = StayScreenParts::button(QStringLiteral("&Cancel"), "cmdCancel", this);
    auto* folioButton = StayScreenParts::button(QStringLiteral("Fo&lio"), "cmdFolio", this);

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
    m_checkInDate->setText(m_stay.checkedInOn.isValid() ? Formats::date(m_stay.checkedInOn) : QString());
    m_guest.show(m_stay.guest);
    m_checkInTime->setText(m_stay.checkedInAt.isValid() ? Formats::time(m_stay.checkedInAt) : QString());
    m_roomType->setText(m_stay.roomType);
    m_roomNo->setText(m_stay.roomNo);
}

void CheckOut::showPrice(const ChargeRules::CheckOutPrice& price)
{
    const bool dayStay = m_stay.stayType == QLatin1String(ChargeRules::kDay);
    m_calculations.totalDaysHours->setText(price.totalDaysHours);
    // An hour stay has neither; leaving an earlier stay's values here would be stored with this one.
    m_calculations.extraHours->setText(dayStay ? price.extraHours : QString());
    m_calculations.extraPersons->setText(dayStay ? Formats::numberText(m_stay.extraPersons) : QString());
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
    m_checkOut->setEnabled(false);
    const StayStore::Stay* chosen = m_stays.chosen();
    if (!chosen)
        return;
    m_stay = *chosen;
    fillStayBoxes();
    const ChargeRules::CheckOutQuote quote = ChargeRules::priceCheckOut(m_stay);
    m_overHeadsTyped = quote.problem == ChargeRules::CheckOutQuote::Problem::NotDayOrHour;
    m_overHeads->setReadOnly(!m_overHeadsTyped);
    if (quote.price) {
        showPrice(*quote.price);
    } else {
        // A stay with nothing to price may still be checked out, with over heads the clerk
        // types; one that cannot be priced may not.
        Messages::show(quote.reason);
        if (!m_overHeadsTyped)
            return;
    }
    showPlan(std::nullopt);
    // The focus stays in the list, so the clerk may go on down it with the arrow keys; Space
    // there checks nobody out.
}

// The one balance: the folio's charges after the check-out less what the guest has paid.
void CheckOut::showPlan(std::optional<Money> typedOverHeads)
{
    m_plan.reset();
    for (QLineEdit* box : { m_advance, m_balance, m_folioSettle })
        box->clear();
    m_billAmount->clear();
    m_checkOut->setEnabled(false);
    QString error;
    m_plan = StayStore::planCheckOut(m_stay, Clock::now(), typedOverHeads, &error);
    if (!m_plan) {
        Messages::show(QStringLiteral("The stay cannot be checked out now.\n%1").arg(error));
        return;
    }
    const Money balance = m_plan->balance();
    m_advance->setText(m_plan->received.text());
    if (!m_overHeadsTyped) {
        const QSignalBlocker quiet(m_overHeads);
        m_overHeads->setText(balance.text());
    }
    m_billAmount->setText(m_plan->charges.text());
    m_balance->setText(balance.text());
    showSettlementWords(balance < Money());
    m_folioSettle->setText(std::max(balance, -balance).text());
    m_checkOut->setEnabled(true);
}

// Money owed to the guest is paid back: the boxes say so.
void CheckOut::showSettlementWords(bool paidBack)
{
    m_settleMethodLabel->setText(paidBack ? QStringLiteral("Paid Bac&k By") : QStringLiteral("Paid B&y"));
    m_settleAmountLabel->setText(paidBack ? QStringLiteral("Paid Back No&w") : QStringLiteral("Paid No&w"));
    m_settleMethodLabel->setBuddy(m_settleMethod);
    m_settleAmountLabel->setBuddy(m_folioSettle);
}

void CheckOut::applyOverHeads()
{
    if (m_stay.row < 0)
        return;
    if (!m_overHeadsTyped) {
        showPlan(std::nullopt);
        return;
    }
    const std::optional<Money> overHeads = StayScreenParts::typedAmount(m_overHeads);
    showPlan(overHeads.value_or(Money()));
}

// Asked before the stay ends: what is taken or paid back, and how, or what stays on the folio.
bool CheckOut::confirmSettlement(Money settled)
{
    const Money balance = m_plan->balance();
    const Money left = balance < Money() ? balance + settled : balance - settled;
    QStringList said;
    if (settled > Money())
        said << (balance < Money() ? QStringLiteral("Pay back %1 by %2") : QStringLiteral("Take %1 by %2"))
                    .arg(settled.text(), m_settleMethod->currentText());
    if (left > Money())
        said << QStringLiteral("leave %1 owed on the folio").arg(left.text());
    else if (left < Money())
        said << QStringLiteral("keep %1 as the guest's credit on the folio").arg((-left).text());
    QString what = said.isEmpty() ? QStringLiteral("Nothing is due.") : said.join(QStringLiteral(" and ")) + '.';
    what[0] = what[0].toUpper(); // "Leave RM 12.00 owed ..." when nothing is taken
    return Messages::askYesNoDefaultNo(
        QStringLiteral("%1\nCheck %2 out of room %3?").arg(what, m_stay.guest.name, m_stay.roomNo),
        QStringLiteral("Check Out"));
}

void CheckOut::showBill()
{
    const QDateTime now = Clock::now(); // one reading for the whole receipt
    ReceiptValues values;
    values.date = now.date();
    values.checkIn = m_checkInDate->text() + QLatin1Char(' ') + m_checkInTime->text();
    values.checkOut = Formats::moment(now);
    values.guestName = m_guest.name()->text();
    values.totalBill = m_plan ? m_plan->charges : Money();
    values.total = values.totalBill;
    values.guestId = m_guestId->currentText();
    // The folio as it stands, and what the check-out adds to it or gives back.
    QString error;
    if (const auto folio = m_plan ? FolioStore::readByNo(m_plan->folioNo, &error) : std::nullopt) {
        values.addLines(folio->lines);
        values.addLines(m_plan->lines, QStringLiteral("At check-out: "));
        values.folioNo = folio->no;
        values.lastLine = folio->lines.isEmpty() ? 0 : folio->lines.constLast().no;
    }
    values.paid = m_plan ? m_plan->received : Money();
    values.balance = m_plan ? m_plan->balance() : Money();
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
    m_folioSettle->clear();
    m_owedReason->clear();
    m_settleMethod->setCurrentIndex(-1);
    m_plan.reset();
}

void CheckOut::checkOutGuest()
{
    const auto refuse = [](const QString& why) {
        Messages::show(QStringLiteral("The guest was not checked out; nothing was saved.\n%1").arg(why));
    };
    if (!m_plan)
        return refuse(QStringLiteral("Choose the guest again: the stay's balance is not known."));
    QString refusal;
    const QString settleTyped = m_folioSettle->text().trimmed();
    std::optional<Money> settled
        = settleTyped.isEmpty() ? std::optional<Money>(Money()) : TypedAmount::read(settleTyped, &refusal);
    if (!settled || *settled < Money())
        return refuse(settled ? QStringLiteral("The amount paid now cannot be below 0.") : refusal);
    if (!m_toAccounts->isChecked())
        settled = Money(); // nothing taken now: the balance stays on the folio
    if (*settled > Money() && m_settleMethod->currentIndex() < 0) {
        Messages::show(QStringLiteral("Choose how the balance is %1.")
                           .arg(m_plan->balance() < Money() ? QStringLiteral("paid back") : QStringLiteral("paid")));
        m_settleMethod->setFocus();
        return;
    }
    if (TypedText::refused(m_owedReason, StayStore::owedReasonField(m_owedReason->text())))
        return;
    if (!confirmSettlement(*settled))
        return;
    StayStore::CheckOutRequest request;
    request.date = m_heading.openedOn;
    request.time = m_heading.openedAt;
    request.stay = m_stay;
    if (m_overHeadsTyped)
        request.overHeads = StayScreenParts::typedAmount(m_overHeads).value_or(Money());
    request.balanceShown = m_plan->balance();
    request.payMethod = m_settleMethod->currentIndex() >= 0 ? m_settleMethod->currentText() : QString();
    request.settled = *settled;
    request.owedReason = m_owedReason->text();
    QString error;
    if (!StayStore::checkOut(request, &error))
        return refuse(error);
    const qint64 folioNo = m_plan->folioNo;
    m_stays.removeChosen();
    Messages::show(QStringLiteral("Record Is Successfully Checked Out"));
    if (Messages::askYesNo(QStringLiteral("Print the final invoice of %1?").arg(request.stay.guest.name),
            QStringLiteral("Final Invoice")))
        FolioScreens::printInvoice(folioNo);
    m_checkOut->setEnabled(false);
    m_guestId->setFocus();
    clearCalculations();
    Blank();
    m_stay = {};
}
