/*
 * A dialog that lists every charge item and payment method, retired ones included, and lets them
 * be added and retired. Each action checks what was typed, then calls ChargeItems or
 * PaymentMethods. After a successful add, and after every retire attempt, both lists are reread
 * through showLists, so the screen shows what the database returned. m_shownItems holds the grid's
 * rows in table order, and retireItem finds an item's number through it by row. Payment methods
 * have no number on screen and are identified by their shown text.
 */
#include "folio/chargeitemsscreen.h"

#include "folio/paymentmethods.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/tablecells.h"
#include "toolkit/typedamount.h"
#include "toolkit/typedtext.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using Widgets::named;

namespace
{

const QString kTitle = QStringLiteral("Charge Items");

} // namespace

ChargeItemsScreen::ChargeItemsScreen(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmChargeItems"));
    setWindowTitle(kTitle);

    auto* itemsFrame = new QGroupBox(QStringLiteral("Charge Items"), this);
    m_items = named(new QTableWidget(0, 4, itemsFrame), "grdChargeItems");
    m_items->setHorizontalHeaderLabels(
        { QStringLiteral("Item"), QStringLiteral("Unit Amount"), QStringLiteral("Taxable"), QStringLiteral("In Use") });
    // Changes are made only through the boxes below the grid. Single-row selection gives
    // retireItem exactly one current row.
    m_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_items->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_items->setSelectionMode(QAbstractItemView::SingleSelection);
    m_items->verticalHeader()->hide();
    m_items->setAccessibleName(QStringLiteral("Charge items"));
    m_items->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_itemName = named(new QLineEdit(itemsFrame), "txtItemName");
    m_itemAmount = named(new QLineEdit(itemsFrame), "txtItemAmount");
    m_itemTaxable = named(new QCheckBox(QStringLiteral("Taxable"), itemsFrame), "chkItemTaxable");
    // Checked by default, matching the default taxable value of Item.
    m_itemTaxable->setChecked(true);
    auto* addItem = Widgets::button(QStringLiteral("&Add"), "cmdAddItem", itemsFrame);
    auto* retireItem = Widgets::button(QStringLiteral("&Retire"), "cmdRetireItem", itemsFrame);
    auto* itemBoxes = new QHBoxLayout;
    itemBoxes->addWidget(new QLabel(QStringLiteral("Name :"), itemsFrame));
    itemBoxes->addWidget(m_itemName, 2);
    itemBoxes->addWidget(new QLabel(QStringLiteral("Amount :"), itemsFrame));
    itemBoxes->addWidget(m_itemAmount, 1);
    itemBoxes->addWidget(m_itemTaxable);
    itemBoxes->addWidget(addItem);
    itemBoxes->addWidget(retireItem);
    auto* itemsLayout = new QVBoxLayout(itemsFrame);
    itemsLayout->addWidget(m_items);
    itemsLayout->addLayout(itemBoxes);

    auto* methodsFrame = new QGroupBox(QStringLiteral("Payment Methods"), this);
    m_methods = named(new QListWidget(methodsFrame), "lstPayMethods");
    m_methods->setAccessibleName(QStringLiteral("Payment methods"));
    m_methodName = named(new QLineEdit(methodsFrame), "txtMethodName");
    m_methodName->setAccessibleName(QStringLiteral("New payment method"));
    auto* addMethod = Widgets::button(QStringLiteral("A&dd"), "cmdAddMethod", methodsFrame);
    auto* retireMethod = Widgets::button(QStringLiteral("R&etire"), "cmdRetireMethod", methodsFrame);
    auto* methodBoxes = new QHBoxLayout;
    methodBoxes->addWidget(m_methodName, 1);
    methodBoxes->addWidget(addMethod);
    methodBoxes->addWidget(retireMethod);
    auto* methodsLayout = new QVBoxLayout(methodsFrame);
    methodsLayout->addWidget(m_methods);
    methodsLayout->addLayout(methodBoxes);

    auto* close = Widgets::button(QStringLiteral("&Close"), "cmdClose", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    // The items frame gets twice the spare height of the methods frame.
    layout->addWidget(itemsFrame, 2);
    layout->addWidget(methodsFrame, 1);
    layout->addLayout(buttons);
    resize(620, 520);

    connect(addItem, &QPushButton::clicked, this, &ChargeItemsScreen::addItem);
    connect(retireItem, &QPushButton::clicked, this, &ChargeItemsScreen::retireItem);
    connect(addMethod, &QPushButton::clicked, this, &ChargeItemsScreen::addMethod);
    connect(retireMethod, &QPushButton::clicked, this, &ChargeItemsScreen::retireMethod);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // If the database cannot be opened or the lists cannot be read, the loading of the screen is
    // cancelled.
    if (!openDatabaseForScreen(this) || !showLists())
        Forms::cancelLoading(this);
}

bool ChargeItemsScreen::showLists()
{
    QString error;
    const auto items = ChargeItems::list(true, &error);
    // The reads are chained: each runs only when the one before succeeded. So error holds the
    // first failure's reason, and one test of inUse covers all three reads.
    const auto methods = items ? PaymentMethods::list(true, &error) : std::nullopt;
    const auto inUse = methods ? PaymentMethods::list(false, &error) : std::nullopt;
    if (!inUse) {
        Messages::inform(QStringLiteral("The charge items cannot be read: %1").arg(error), kTitle);
        return false;
    }
    // The vector is replaced whole and the row count set from it, so row n of the grid is always
    // m_shownItems[n].
    m_shownItems = *items;
    m_items->setRowCount(m_shownItems.size());
    for (int row = 0; row < m_shownItems.size(); ++row) {
        const ChargeItems::Item& item = m_shownItems[row];
        const QStringList cells { item.name, item.unitAmount.text(),
            item.taxable ? QStringLiteral("Yes") : QStringLiteral("No"),
            item.retired ? QStringLiteral("Retired") : QStringLiteral("Yes") };
        TableCells::setRow(m_items, row, cells, { 1 });
    }
    m_methods->clear();
    for (const QString& method : *methods)
        m_methods->addItem(inUse->contains(method) ? method : method + QStringLiteral(" (retired)"));
    return true;
}

void ChargeItemsScreen::addItem()
{
    // The name goes through the text rules before the amount is read. When TypedText::refused
    // reports a refusal, nothing is saved.
    if (TypedText::refused(m_itemName, ChargeItems::nameField(m_itemName->text()), kTitle))
        return;
    QString refusal;
    // Gives no value, and a reason, for amount text it cannot read.
    const std::optional<Money> amount = TypedAmount::read(m_itemAmount->text(), &refusal);
    if (!amount) {
        Messages::inform(refusal, kTitle);
        return;
    }
    QString error;
    // Number 0 makes save insert rather than update, so this button never changes an existing
    // item. A blank name, a negative amount and a name already in use are refused by save.
    if (!ChargeItems::save({ 0, m_itemName->text(), *amount, m_itemTaxable->isChecked(), false }, &error)) {
        Messages::inform(QStringLiteral("The item was not added: %1").arg(error), kTitle);
        return;
    }
    // The boxes are cleared only after success, so a refused entry stays for correcting. The
    // taxable box keeps its state.
    m_itemName->clear();
    m_itemAmount->clear();
    showLists();
}

void ChargeItemsScreen::retireItem()
{
    const int row = m_items->currentRow();
    // The row is checked against m_shownItems, and a retired row is refused before any database
    // work.
    if (row < 0 || row >= m_shownItems.size() || m_shownItems[row].retired) {
        Messages::inform(QStringLiteral("Choose an item in use to retire."), kTitle);
        return;
    }
    QString error;
    if (!ChargeItems::retire(m_shownItems[row].no, &error))
        Messages::inform(QStringLiteral("The item was not retired: %1").arg(error), kTitle);
    // The lists are reread even after a failure, so the grid matches what the database now holds.
    showLists();
}

void ChargeItemsScreen::addMethod()
{
    if (TypedText::refused(m_methodName, PaymentMethods::nameField(m_methodName->text()), kTitle))
        return;
    QString error;
    if (!PaymentMethods::add(m_methodName->text(), &error)) {
        Messages::inform(QStringLiteral("The payment method was not added: %1").arg(error), kTitle);
        return;
    }
    m_methodName->clear();
    showLists();
}

void ChargeItemsScreen::retireMethod()
{
    const QListWidgetItem* chosen = m_methods->currentItem();
    // Only entries without the suffix pass, so retire receives a name exactly as it is stored.
    if (!chosen || chosen->text().endsWith(QLatin1String(" (retired)"))) {
        Messages::inform(QStringLiteral("Choose a payment method in use to retire."), kTitle);
        return;
    }
    QString error;
    if (!PaymentMethods::retire(chosen->text(), &error))
        Messages::inform(QStringLiteral("The payment method was not retired: %1").arg(error), kTitle);
    showLists();
}
