/*
 * Shows the expense voucher dialog and saves each voucher through DrawerExpenses::record. The
 * constructor builds the form, opens the database and fixes the voucher day. save refuses empty
 * boxes, reads the amount, checks the texts with the same field list record uses, and then records
 * the ledger row and, if ticked, the drawer row. The boxes are cleared only after a successful
 * save, ready for the next voucher.
 */
#include "accounts/guestpayment.h"

#include "accounts/drawerexpenses.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/typedamount.h"
#include "toolkit/typedtext.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Widgets::named;

namespace
{

const QString kTitle = QStringLiteral("Expenses");

} // namespace

GuestPayment::GuestPayment(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGuestPayment"));
    setWindowTitle(kTitle);

    auto* heading = named(new QLabel(QStringLiteral("Expenses Voucher"), this), "lblTitle");
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);

    m_date = named(new QLabel(this), "lblDate");
    m_name = named(new QLineEdit(this), "txtName");
    m_amount = named(new QLineEdit(this), "txtAmount");
    m_refNo = named(new QLineEdit(this), "txtRefNo");
    // The purpose box is taller than the others; a single line still keeps what is typed as one text.
    m_purpose = named(new QLineEdit(this), "txtPurpose");
    // The purpose box is twice the name box's natural height.
    m_purpose->setMinimumHeight(m_name->sizeHint().height() * 2);
    m_fromDrawer = named(new QCheckBox(QStringLiteral("Paid from the cash drawer"), this), "chkFromDrawer");
    // Ticked by default, so a drawer row is written unless the clerk unticks the box.
    m_fromDrawer->setChecked(true);

    auto* saveButton = Widgets::button(QStringLiteral("&Save"), "Command1", this);
    auto* cancelButton = Widgets::button(QStringLiteral("&Cancel"), "Command2", this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Date :"), m_date);
    form->addRow(QStringLiteral("Person Name :"), m_name);
    form->addRow(QStringLiteral("Amount :"), m_amount);
    form->addRow(QStringLiteral("Reference No :"), m_refNo);
    form->addRow(QStringLiteral("Purpose :"), m_purpose);
    form->addRow(QString(), m_fromDrawer);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(saveButton, &QPushButton::clicked, this, &GuestPayment::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);

    // If the database does not open, the constructor returns here, leaving m_openedOn invalid and
    // the date label empty.
    if (!openDatabaseForScreen(this))
        return;
    m_openedOn = Clock::today();
    m_date->setText(Formats::date(m_openedOn));
}

void GuestPayment::save()
{
    // Empty boxes are caught before any parsing, so the clerk sees one plain prompt instead of a
    // parse or rule error.
    if (m_amount->text().isEmpty() || m_purpose->text().isEmpty() || m_name->text().isEmpty()
        || m_refNo->text().isEmpty()) {
        Messages::inform(QStringLiteral("Fill All the details!!"), kTitle);
        return;
    }
    QString error;
    // On a bad amount, amount is empty and error holds the reason. The row is still built so that
    // text faults are reported first.
    const std::optional<Money> amount = TypedAmount::read(m_amount->text(), &error);
    // The ledger date is the day the screen opened, not the day of saving. The drawer row below
    // takes Clock::now(), so a screen left open past midnight stamps the two rows with different
    // days.
    const Ledger::Row row { QString::fromLatin1(Ledger::kExpense), m_refNo->text(), m_openedOn, m_name->text(),
        m_purpose->text(), amount };
    // Text faults are shown against the name, reference and purpose boxes, and the save stops
    // before the amount's error is looked at.
    if (TypedText::refused(TextRules::check(DrawerExpenses::textFields(row)), { m_name, m_refNo, m_purpose }, kTitle))
        return;
    // With no amount, record is not called and the message shows the reason TypedAmount::read
    // gave. Otherwise record gives the reason, including a refused right.
    if (!amount || !DrawerExpenses::record(row, m_fromDrawer->isChecked(), Clock::now(), &error)) {
        Messages::show(QStringLiteral("The expense was not saved: %1").arg(error), kTitle, QMessageBox::Critical);
        return;
    }
    Messages::inform(QStringLiteral("Expense Updated!!"), kTitle);
    // Only the four typed boxes are cleared; the drawer tick and the date stay for the next
    // voucher.
    m_amount->clear();
    m_name->clear();
    m_purpose->clear();
    m_refNo->clear();
}
