/*
 * Shows one stay's folio at a time and posts to it. The stay combo lists the stays in house, then
 * folios closed with a balance still owed, then, while the box is ticked, folios closed in the
 * last kDepartedDays days. m_stays is kept in step with the combo, so an entry's index picks its
 * Stay. Choosing an entry reads the folio through FolioStore::read, keeps it in m_folio and
 * redraws the grid and totals from it. Each of three panels has an OK button that checks what was
 * typed, calls the matching FolioStore write and, when that succeeds, reads the folio again.
 */
#include "folio/guestfolio.h"

#include "data/clock.h"
#include "data/formats.h"
#include "folio/folioscreens.h"
#include "folio/paymentmethods.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/tablecells.h"
#include "toolkit/typedamount.h"
#include "toolkit/typedtext.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using Widgets::named;

namespace
{

const QString kTitle = QStringLiteral("Guest Folio");
const QString kNoItems = QStringLiteral("No charge items yet: CHIEF adds them under Administrator > Charge Items.");

// The combo's entry for a stay: guest ID, name and "Room" with its number, separated by two
// spaces; fillStays and listDeparted add a note to departed entries.
QString stayText(const FolioStore::Stay& stay)
{
    return QStringLiteral("%1  %2  Room %3").arg(stay.guestId, stay.name, stay.roomNo);
}

// How long the departed guests' folios stay in the list.
constexpr int kDepartedDays = 90;

} // namespace

// Builds and wires every widget first, then reads from the database. If the database cannot be
// opened, the screen keeps its empty widgets. If the payment methods or the stays cannot be read,
// loading is cancelled.
GuestFolio::GuestFolio(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(FolioScreens::kFolio);
    setWindowTitle(kTitle);

    m_stay = named(new QComboBox(this), "cboFolioStay");
    // The caption repeats kDepartedDays, so a change to that number must be made here too.
    m_departed = named(new QCheckBox(QStringLiteral("Departed guests too (last 90 days)"), this), "chkFolioDeparted");
    m_grid = named(new QTableWidget(0, 6, this), "grdFolio");
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Qty"),
        QStringLiteral("Amount"), QStringLiteral("Payment Method"), QStringLiteral("User") });
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The Description column takes the width left over, and the other columns fit their contents.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_charges = named(new QLabel(this), "lblCharges");
    m_payments = named(new QLabel(this), "lblPayments");
    m_balance = named(new QLabel(this), "lblBalance");

    auto* postCharge = Widgets::button(QStringLiteral("Post &Charge"), "cmdPostCharge", this);
    auto* takePayment = Widgets::button(QStringLiteral("&Take Payment"), "cmdTakePayment", this);
    auto* reverse = Widgets::button(QStringLiteral("&Reverse"), "cmdReverse", this);
    auto* print = Widgets::button(QStringLiteral("Print &Invoice"), "cmdPrintInvoice", this);
    auto* close = Widgets::button(QStringLiteral("C&lose"), "cmdClose", this);
    // Must come before the layout, which adds the three panels it creates, and before the connects
    // below, which name m_item, m_method and m_reverseReason.
    buildPanels();

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Stay :"), m_stay);
    top->addRow(QString(), m_departed);
    auto* totals = new QHBoxLayout;
    for (auto [caption, label] : { std::pair { "Charges :", m_charges }, std::pair { "Payments :", m_payments },
             std::pair { "Balance :", m_balance } }) {
        totals->addWidget(new QLabel(QString::fromLatin1(caption), this));
        totals->addWidget(label);
        totals->addSpacing(16);
    }
    totals->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { postCharge, takePayment, reverse, print })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(totals);
    layout->addWidget(m_chargePanel);
    layout->addWidget(m_paymentPanel);
    layout->addWidget(m_reversePanel);
    layout->addLayout(buttons);
    resize(760, 520);

    // activated is emitted only when the user makes a choice, so code that sets the index itself
    // (openOnStay, chooseTheOnlyStayInHouse) calls showStay on its own.
    connect(m_stay, &QComboBox::activated, this, &GuestFolio::showStay);
    // fillStays leaves no entry chosen, so showStay then hides the panels and clears the grid
    // until a stay is picked again.
    connect(m_departed, &QCheckBox::toggled, this, [this] {
        fillStays();
        showStay();
    });
    connect(postCharge, &QPushButton::clicked, this, [this] { showPanel(m_chargePanel, m_item); });
    connect(takePayment, &QPushButton::clicked, this, [this] { showPanel(m_paymentPanel, m_method); });
    connect(reverse, &QPushButton::clicked, this, [this] { showPanel(m_reversePanel, m_reverseReason); });
    connect(print, &QPushButton::clicked, this, &GuestFolio::printInvoice);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    if (!openDatabaseForScreen(this))
        return;
    QString error;
    const auto methods = PaymentMethods::list(false, &error);
    if (!methods || !fillStays()) {
        Messages::inform(QStringLiteral("The folios cannot be read: %1").arg(error), kTitle);
        Forms::cancelLoading(this);
        return;
    }
    m_method->addItems(*methods);
    // No method is chosen in advance, and takePayment refuses until the user picks one.
    m_method->setCurrentIndex(-1);
    fillItems();
    chooseTheOnlyStayInHouse();
}

// In-house stays are listed first, so when exactly one is in house it is entry 0. Owed and
// departed entries are not counted, because the count comes from m_staysInHouse rather than from
// m_stays.
void GuestFolio::chooseTheOnlyStayInHouse()
{
    if (m_staysInHouse != 1)
        return;
    m_stay->setCurrentIndex(0);
    showStay();
}

// The three panels share the space under the totals and stay hidden until showPanel shows one.
// Their OK buttons call postCharge, takePayment and reverseLine.
void GuestFolio::buildPanels()
{
    m_chargePanel = named(new QGroupBox(QStringLiteral("Post Charge"), this), "fraPostCharge");
    m_item = named(new QComboBox(m_chargePanel), "cboChargeItem");
    m_qty = named(new QLineEdit(QStringLiteral("1"), m_chargePanel), "txtQty");
    m_unitAmount = named(new QLineEdit(m_chargePanel), "txtUnitAmount");
    auto* postOk = Widgets::button(QStringLiteral("&Post"), "cmdPostOK", m_chargePanel);
    m_noItems = named(new QLabel(kNoItems, m_chargePanel), "lblNoChargeItems");
    m_noItems->hide();
    auto* chargePanel = new QVBoxLayout(m_chargePanel);
    chargePanel->addWidget(m_noItems);
    auto* charge = new QHBoxLayout;
    chargePanel->addLayout(charge);
    charge->addWidget(new QLabel(QStringLiteral("Item :"), m_chargePanel));
    charge->addWidget(m_item, 2);
    charge->addWidget(new QLabel(QStringLiteral("Qty :"), m_chargePanel));
    charge->addWidget(m_qty);
    charge->addWidget(new QLabel(QStringLiteral("Unit Amount :"), m_chargePanel));
    charge->addWidget(m_unitAmount);
    charge->addWidget(postOk);

    m_paymentPanel = named(new QGroupBox(QStringLiteral("Take Payment"), this), "fraTakePayment");
    m_method = named(new QComboBox(m_paymentPanel), "cboPaymentMethod");
    m_paymentAmount = named(new QLineEdit(m_paymentPanel), "txtPaymentAmount");
    m_paymentRef = named(new QLineEdit(m_paymentPanel), "txtPaymentRef");
    m_refund = named(new QCheckBox(QStringLiteral("Refund to guest"), m_paymentPanel), "chkRefund");
    auto* paymentOk = Widgets::button(QStringLiteral("T&ake"), "cmdPaymentOK", m_paymentPanel);
    auto* payment = new QHBoxLayout(m_paymentPanel);
    payment->addWidget(new QLabel(QStringLiteral("Method :"), m_paymentPanel));
    payment->addWidget(m_method);
    payment->addWidget(new QLabel(QStringLiteral("Amount :"), m_paymentPanel));
    payment->addWidget(m_paymentAmount);
    payment->addWidget(new QLabel(QStringLiteral("Reference :"), m_paymentPanel));
    payment->addWidget(m_paymentRef);
    payment->addWidget(m_refund);
    payment->addWidget(paymentOk);

    m_reversePanel = named(new QGroupBox(QStringLiteral("Reverse the chosen line"), this), "fraReverse");
    m_reverseReason = named(new QLineEdit(m_reversePanel), "txtReverseReason");
    auto* reverseOk = Widgets::button(QStringLiteral("Re&verse"), "cmdReverseOK", m_reversePanel);
    auto* reverse = new QHBoxLayout(m_reversePanel);
    reverse->addWidget(new QLabel(QStringLiteral("Reason :"), m_reversePanel));
    reverse->addWidget(m_reverseReason, 1);
    reverse->addWidget(reverseOk);

    for (QGroupBox* panel : { m_chargePanel, m_paymentPanel, m_reversePanel })
        panel->hide();
    // Choosing an item copies its unit amount into the box, and the user may still change it
    // before posting.
    connect(m_item, &QComboBox::activated, this, &GuestFolio::fillItemAmount);
    connect(postOk, &QPushButton::clicked, this, &GuestFolio::postCharge);
    connect(paymentOk, &QPushButton::clicked, this, &GuestFolio::takePayment);
    connect(reverseOk, &QPushButton::clicked, this, &GuestFolio::reverseLine);
}

// All three reads run before anything is cleared, so a failed read returns false and leaves the
// old list and m_stays as they were. On success, m_stays and the combo are rebuilt together, entry
// for entry.
bool GuestFolio::fillStays()
{
    const auto inHouse = FolioStore::staysInHouse();
    const auto owed = FolioStore::owedFolios();
    const bool departedToo = m_departed->isChecked();
    // Unticked, closedSince is not called and the departed list is empty, so the check below turns
    // only on the two other reads.
    const auto departed = departedToo ? FolioStore::closedSince(Clock::today().addDays(-kDepartedDays))
                                      : std::optional<QVector<FolioStore::Folio>>(QVector<FolioStore::Folio>());
    if (!inHouse || !owed || !departed)
        return false;
    m_stays = *inHouse;
    m_staysInHouse = int(inHouse->size());
    m_stay->clear();
    for (const FolioStore::Stay& stay : m_stays)
        m_stay->addItem(stayText(stay));
    // Holds the owed folios' numbers, so a folio that is both owed and recently closed is listed
    // once, as owed.
    QVector<qint64> listed;
    for (const FolioStore::Folio& folio : *owed) {
        m_stays << folio.stay;
        m_stay->addItem(stayText(folio.stay) + QStringLiteral("  (checked out, balance owed)"));
        listed << folio.no;
    }
    for (const FolioStore::Folio& folio : *departed)
        if (!listed.contains(folio.no))
            listDeparted(folio);
    // Leaves no entry chosen; the callers choose one and show it themselves.
    m_stay->setCurrentIndex(-1);
    return true;
}

// A failed read is reported but leaves the item combo empty instead of stopping the screen. The
// note about where items are kept shows only when the read worked and found none, not when it
// failed.
void GuestFolio::fillItems()
{
    QString error;
    const auto items = ChargeItems::list(false, &error);
    if (!items)
        Messages::inform(QStringLiteral("The charge items cannot be read: %1").arg(error), kTitle);
    m_items = items.value_or(QVector<ChargeItems::Item>());
    m_item->clear();
    for (const ChargeItems::Item& item : std::as_const(m_items))
        m_item->addItem(item.name);
    m_item->setCurrentIndex(-1);
    m_noItems->setVisible(items && items->isEmpty());
}

void GuestFolio::fillItemAmount()
{
    const int chosen = m_item->currentIndex();
    // The bounds check covers index -1 and an item list that has changed since the choice was
    // made.
    if (chosen >= 0 && chosen < m_items.size())
        m_unitAmount->setText(m_items[chosen].unitAmount.text());
}

// Shows only the given panel and focuses its first box. Payments start from the balance, floored
// at zero: 150.00 owed fills in 150.00, while a credit of 20.00 (balance -20.00) fills in zero.
void GuestFolio::showPanel(QGroupBox* panel, QWidget* firstBox)
{
    if (!chosenStay()) {
        Messages::inform(QStringLiteral("Choose a stay first."), kTitle);
        return;
    }
    for (QGroupBox* each : { m_chargePanel, m_paymentPanel, m_reversePanel })
        each->setVisible(each == panel);
    if (panel == m_paymentPanel)
        m_paymentAmount->setText(std::max(m_folio.totals.balance(), Money()).text());
    firstBox->setFocus(Qt::OtherFocusReason);
}

// The pointer points into m_stays, and fillStays and listDeparted change that vector, so callers
// use it at once and do not keep it.
const FolioStore::Stay* GuestFolio::chosenStay() const
{
    const int chosen = m_stay->currentIndex();
    return chosen >= 0 && chosen < m_stays.size() ? &m_stays[chosen] : nullptr;
}

// Appends to m_stays and to the combo together, keeping their indexes aligned; openOnStay also
// uses it for a stay older than the list reaches.
void GuestFolio::listDeparted(const FolioStore::Folio& folio)
{
    m_stays << folio.stay;
    m_stay->addItem(stayText(folio.stay) + QStringLiteral("  (checked out %1)").arg(Formats::date(folio.closedOn)));
}

// An invalid check-in time matches any time on that date, and the first match in list order wins.
int GuestFolio::listedStay(const QString& guestId, const QDate& checkedInOn, const QTime& checkedInAt) const
{
    for (int i = 0; i < m_stays.size(); ++i) {
        const FolioStore::Stay& stay = m_stays[i];
        if (stay.guestId == guestId && stay.checkedInOn == checkedInOn
            && (!checkedInAt.isValid() || stay.checkedInAt == checkedInAt))
            return i;
    }
    return -1;
}

// Rebuilds the list, then looks for the stay in it. When the stay is not listed and its time is
// known, its folio is read directly and added as a departed entry, but only if it has a number and
// a check-out date. A stay still not found leaves the index at -1, so showStay clears the grid.
void GuestFolio::openOnStay(const QString& guestId, const QDate& checkedInOn, const QTime& checkedInAt)
{
    fillStays();
    int chosen = listedStay(guestId, checkedInOn, checkedInAt);
    if (chosen < 0 && checkedInAt.isValid()) {
        // A guest who left longer ago than the list reaches: the folio is listed for this visit.
        FolioStore::Stay stay;
        stay.guestId = guestId;
        stay.checkedInOn = checkedInOn;
        stay.checkedInAt = checkedInAt;
        QString error;
        const auto folio = FolioStore::read(stay, &error);
        if (!folio)
            Messages::inform(QStringLiteral("The folio cannot be read: %1").arg(error), kTitle);
        else if (folio->no == 0 || !folio->closedOn.isValid())
            Messages::inform(QStringLiteral("No folio is kept for the stay of %1 that began on %2.")
                                 .arg(guestId, Formats::date(checkedInOn)),
                kTitle);
        else {
            listDeparted(*folio);
            chosen = m_stays.size() - 1;
        }
    }
    m_stay->setCurrentIndex(chosen);
    showStay();
}

// Hiding the panels keeps a panel opened for one stay from staying open for another. When nothing
// is chosen or the read fails, an empty Folio clears the grid; its number 0 then also makes
// printInvoice refuse.
void GuestFolio::showStay()
{
    for (QGroupBox* panel : { m_chargePanel, m_paymentPanel, m_reversePanel })
        panel->hide();
    if (!reload())
        showFolio(FolioStore::Folio());
}

// Returns true only when a stay is chosen and its folio was read. On a failed read, m_folio and
// the grid are left as they were.
bool GuestFolio::reload()
{
    const FolioStore::Stay* stay = chosenStay();
    if (!stay)
        return false;
    QString error;
    const auto folio = FolioStore::read(*stay, &error);
    if (!folio) {
        Messages::inform(QStringLiteral("The folio cannot be read: %1").arg(error), kTitle);
        return false;
    }
    showFolio(*folio);
    return true;
}

// m_folio is replaced together with the grid's rows, one row per line in the same order, which is
// why reverseLine can take m_folio.lines[row]. The method column is filled only for payments and
// refunds, because tax lines keep the tax's name in method.
void GuestFolio::showFolio(const FolioStore::Folio& folio)
{
    m_folio = folio;
    m_grid->setUpdatesEnabled(false);
    m_grid->setRowCount(folio.lines.size());
    for (int row = 0; row < folio.lines.size(); ++row) {
        const FolioStore::Line& line = folio.lines[row];
        TableCells::setRow(m_grid, row,
            { Formats::date(line.postedOn) + QLatin1Char(' ') + Formats::time(line.postedAt), line.description,
                QString::number(line.quantity), line.amount.text(), line.isMoney() ? line.method : QString(),
                line.user },
            { 2, 3 });
    }
    m_grid->setUpdatesEnabled(true);
    m_charges->setText(folio.totals.charges.text());
    m_payments->setText(folio.totals.received.text());
    m_balance->setText(folio.totals.balance().text());
}

// Posts only extras, since Charge's kind is left at its default. Example: item chosen, quantity
// "2" and unit "15.00" post a charge of 2 × 15.00 named after the item, taxable as the item says.
// FolioStore adds the taxes. If the post fails, the panel stays open with what was typed.
void GuestFolio::postCharge()
{
    const FolioStore::Stay* stay = chosenStay();
    const int chosen = m_item->currentIndex();
    if (!stay || chosen < 0 || chosen >= m_items.size()) {
        Messages::inform(QStringLiteral("Choose the stay and the item to charge."), kTitle);
        return;
    }
    bool qtyRead = false;
    const qint64 quantity = m_qty->text().trimmed().toLongLong(&qtyRead);
    QString refusal;
    const std::optional<Money> unit = TypedAmount::read(m_unitAmount->text(), &refusal);
    if (!qtyRead || quantity < 1 || !unit || *unit < Money()) {
        // The quantity error is reported first, then a negative amount, and otherwise
        // TypedAmount's own reason for refusing the text.
        Messages::inform(!qtyRead || quantity < 1 ? QStringLiteral("The quantity must be a whole number of 1 or more.")
                                                  : (unit ? QStringLiteral("The amount must be 0 or more.") : refusal),
            kTitle);
        return;
    }
    FolioStore::Charge charge;
    charge.description = m_items[chosen].name;
    charge.quantity = quantity;
    charge.unitAmount = *unit;
    charge.taxable = m_items[chosen].taxable;
    QString error;
    if (!FolioStore::postCharge(*stay, charge, &error)) {
        Messages::inform(QStringLiteral("The charge was not posted: %1").arg(error), kTitle);
        return;
    }
    m_chargePanel->hide();
    // Only the quantity is reset for the next charge; the unit amount stays as typed.
    m_qty->setText(QStringLiteral("1"));
    reload();
}

// The amount is always typed above 0, and the direction comes from the refund box. The text rules
// check the reference here before the store is called. On success, the reference and the box are
// cleared, while the method and the amount stay.
void GuestFolio::takePayment()
{
    const FolioStore::Stay* stay = chosenStay();
    if (!stay || m_method->currentIndex() < 0) {
        Messages::inform(QStringLiteral("Choose the stay and the payment method."), kTitle);
        return;
    }
    QString refusal;
    const std::optional<Money> amount = TypedAmount::read(m_paymentAmount->text(), &refusal);
    if (!amount || *amount <= Money()) {
        Messages::inform(amount ? QStringLiteral("The amount must be above 0.") : refusal, kTitle);
        return;
    }
    if (TypedText::refused(m_paymentRef, FolioStore::referenceField(m_paymentRef->text()), kTitle))
        return;
    QString error;
    if (!FolioStore::takePayment(
            *stay, { m_method->currentText(), *amount, m_paymentRef->text(), m_refund->isChecked() }, &error)) {
        Messages::inform(QStringLiteral("The payment was not taken: %1").arg(error), kTitle);
        return;
    }
    m_paymentPanel->hide();
    m_paymentRef->clear();
    m_refund->setChecked(false);
    reload();
}

// The store decides whether the chosen line is open to reversal and whether this user may reverse
// it, so the screen sends any row. If the reversal fails, the reason stays in the box.
void GuestFolio::reverseLine()
{
    const FolioStore::Stay* stay = chosenStay();
    const int row = m_grid->currentRow();
    if (!stay || row < 0 || row >= m_folio.lines.size()) {
        Messages::inform(QStringLiteral("Choose the line to reverse."), kTitle);
        return;
    }
    if (TypedText::refused(m_reverseReason, FolioStore::reasonField(m_reverseReason->text()), kTitle))
        return;
    QString error;
    if (!FolioStore::reverse(*stay, m_folio.lines[row].no, m_reverseReason->text(), &error)) {
        Messages::inform(QStringLiteral("The line was not reversed: %1").arg(error), kTitle);
        return;
    }
    m_reversePanel->hide();
    m_reverseReason->clear();
    reload();
}

void GuestFolio::printInvoice()
{
    // A folio number of 0 means nothing has been posted, or that the grid was cleared because no
    // folio was read.
    if (!chosenStay() || m_folio.no == 0) {
        Messages::inform(QStringLiteral("Nothing has been posted to this folio yet."), kTitle);
        return;
    }
    FolioScreens::printInvoice(m_folio.no);
}
