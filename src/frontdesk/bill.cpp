/*
 * Shows and prints a guest's receipt in a white tool dialog. The constructor builds the layout and
 * fills the hotel header from the database. open replaces any earlier bill with a fresh one, fills
 * it from ReceiptValues and shows it modally. print takes a receipt number from Receipts only once
 * per dialog, then prints the labels' texts as HTML. After a successful print it enables the
 * check-in screen's Add button and closes the dialog. ReceiptValues::addLines turns folio lines
 * into the signed lines the receipt lists.
 */
#include "frontdesk/bill.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/textrules.h"
#include "folio/receipts.h"
#include "frontdesk/frontdeskscreens.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/printing.h"
#include "toolkit/widgets.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace
{

const QString kHeading = QStringLiteral("Official Receipt / RESIT RASMI");
// Width of each description in the fixed-font list; the amount gets 14 more characters.
constexpr int kLineWidth = 48;
const QString kDashes = QStringLiteral("------------------------------------------------------------");

QLabel* newLabel(const QString& name, const QString& caption, QWidget* parent)
{
    auto* label = Widgets::plainText(new QLabel(caption, parent));
    label->setObjectName(name);
    return label;
}

QLabel* centred(QLabel* label)
{
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

void ReceiptValues::addLines(const QVector<FolioStore::Line>& folioLines, const QString& prefix)
{
    for (const FolioStore::Line& line : folioLines) {
        // Lines isMoney marks, and earlier payments, show with their sign turned so payments
        // reduce what is owed; a refund keeps its amount. Every other line shows as stored.
        // Example: a payment of 50.00 lists as -50.00, and a refund of 10.00 as 10.00.
        const bool paidBack = line.kind == QLatin1String(FolioStore::kRefund);
        const Money amount = line.isMoney() || line.kind == QLatin1String(FolioStore::kEarlierPayment)
            ? (paidBack ? line.amount : -line.amount)
            : line.amount;
        lines << ReceiptLine { prefix + line.description, amount };
    }
}

Bill::Bill(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(FrontdeskScreens::kBill);
    setWindowTitle(QStringLiteral(" Bill"));
    // Auto-filling the background with a white Window colour makes the dialog look like paper.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_hotelName = centred(newLabel(QStringLiteral("Label1"), {}, this));
    m_hotelAddress = centred(newLabel(QStringLiteral("Label2"), {}, this));
    m_hotelPhone = centred(newLabel(QStringLiteral("Label3"), {}, this));
    auto* heading = centred(newLabel(QStringLiteral("Label11"), kHeading, this));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_hotelName->setFont(bold);

    m_date = newLabel(QStringLiteral("Label12"), {}, this);
    m_receiptNo = newLabel(QStringLiteral("Label14"), QStringLiteral("Receipt No"), this);
    m_guestId = newLabel(QStringLiteral("lblCustIC"), QStringLiteral("Customer ID No"), this);
    m_guestName = newLabel(QStringLiteral("lblCustname"), QStringLiteral("Customer Name :"), this);
    m_checkIn = newLabel(QStringLiteral("lblCheckIn"), QStringLiteral("Check In Date & Time"), this);
    m_checkOut = newLabel(QStringLiteral("lblCheckOut"), QStringLiteral("Check Out Date & Time"), this);
    m_totalBill = newLabel(QStringLiteral("lblTotalBill"), QStringLiteral("Total Bill"), this);
    m_discount = newLabel(QStringLiteral("lblVIP"), QStringLiteral("Discounts"), this);
    m_total = newLabel(QStringLiteral("lblTotal"), QStringLiteral("Total"), this);
    m_lines = newLabel(QStringLiteral("lblReceiptLines"), {}, this);
    // A fixed font keeps the padded description and amount columns of the line list aligned.
    m_lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_paid = newLabel(QStringLiteral("lblPaid"), {}, this);
    m_balance = newLabel(QStringLiteral("lblReceiptBalance"), {}, this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Date :"), this), 0, 0);
    top->addWidget(m_date, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Receipt No :"), this), 1, 0);
    top->addWidget(m_receiptNo, 1, 1);

    auto* lines = new QGridLayout;
    // Each caption and value pair becomes one row of a two-column grid, in list order.
    const QList<QPair<QString, QLabel*>> rows {
        { QStringLiteral("Customer ID No               :"), m_guestId },
        { QStringLiteral("Customer Name               :"), m_guestName },
        { QStringLiteral("Check In Date & Time      :"), m_checkIn },
        { QStringLiteral("Check Out Date   & Time :"), m_checkOut },
        { QStringLiteral("Total Bill Amount             :"), m_totalBill },
        { QStringLiteral("Discounts  :"), m_discount },
        { QStringLiteral("Total (After Deduction)     :"), m_total },
        { QStringLiteral("Paid                               :"), m_paid },
        { QStringLiteral("Balance                          :"), m_balance },
    };
    for (int i = 0; i < rows.size(); ++i) {
        lines->addWidget(new QLabel(rows[i].first, this), i, 0);
        lines->addWidget(rows[i].second, i, 1);
    }

    m_print = new QPushButton(QStringLiteral("&Print"), this);
    m_print->setObjectName(QStringLiteral("cmdPrint"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_hotelName);
    layout->addWidget(m_hotelAddress);
    layout->addWidget(m_hotelPhone);
    layout->addWidget(heading);
    layout->addLayout(top);
    layout->addWidget(new QLabel(kDashes, this));
    layout->addWidget(m_lines);
    layout->addWidget(new QLabel(kDashes, this));
    layout->addLayout(lines);
    layout->addWidget(new QLabel(kDashes, this));
    layout->addWidget(new QLabel(QStringLiteral("Issued By"), this));
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(m_print, &QPushButton::clicked, this, &Bill::print);
    connect(m_cancel, &QPushButton::clicked, this, &Bill::cancel);

    // The database is opened before the company name, address and phone are read for the header.
    openDatabaseForScreen();
    m_hotelName->setText(TextRules::printable(Database::CompanyName()));
    m_hotelAddress->setText(TextRules::printable(Database::CompanyAddress()));
    m_hotelPhone->setText(TextRules::printable(Database::CompanyPhone()));
    m_date->setText(Formats::date(Clock::today()));
}

void Bill::fill(const ReceiptValues& values)
{
    // A receipt with no number yet shows a placeholder, which print replaces with the number it
    // takes.
    m_receiptNo->setText(values.receiptNo.isEmpty() ? QStringLiteral("(given when printed)") : values.receiptNo);
    // Stored text from before line breaks and direction marks were refused is shown and printed
    // without them.
    m_guestId->setText(TextRules::printable(values.guestId));
    m_guestName->setText(TextRules::printable(values.guestName));
    m_checkIn->setText(values.checkIn);
    m_checkOut->setText(values.checkOut);
    m_totalBill->setText(values.totalBill.text());
    m_discount->setText(values.discount.text());
    m_total->setText(values.total.text());
    QStringList lines;
    for (const ReceiptLine& line : values.lines)
        lines << TextRules::printable(line.text).left(kLineWidth).leftJustified(kLineWidth)
                + line.amount.text().rightJustified(14);
    m_lines->setText(lines.join(QLatin1Char('\n')));
    m_paid->setText(values.paid.text());
    m_balance->setText(values.balance.text());
    // The folio and its last line are kept for the number print takes.
    m_folioNo = values.folioNo;
    m_lastLine = values.lastLine;
    // A valid date in the values replaces today's date, which the constructor set.
    if (values.date.isValid())
        m_date->setText(Formats::date(values.date));
}

void Bill::open(const ReceiptValues& values)
{
    // Unloading first makes each bill a new dialog, so nothing filled or numbered in an earlier
    // one carries over.
    Forms::unload(FrontdeskScreens::kBill);
    auto* bill = Forms::load<Bill>(FrontdeskScreens::kBill);
    if (!bill)
        return;
    bill->fill(values);
    Forms::showModal(bill);
}

void Bill::showEvent(QShowEvent* event)
{
    // print hides both buttons, so they are shown again each time the dialog appears.
    m_cancel->setVisible(true);
    m_print->setVisible(true);
    QDialog::showEvent(event);
}

QString Bill::documentHtml() const
{
    const auto line = [](const QString& caption, const QLabel* value) {
        // Captions are simplified to collapse the spaces that align them on screen. Every text is
        // escaped, so a name with markup characters prints as typed.
        return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
            .arg(caption.simplified().toHtmlEscaped(), value->text().toHtmlEscaped());
    };
    QString html = QStringLiteral("<div align=\"center\"><b>%1</b><br>%2<br>%3<br><b>%4</b></div>")
                       .arg(m_hotelName->text().toHtmlEscaped(), m_hotelAddress->text().toHtmlEscaped(),
                           m_hotelPhone->text().toHtmlEscaped(), kHeading.toHtmlEscaped());
    // The item list goes in a pre block so its padded fixed-width columns survive in print.
    html += QStringLiteral("<table>") + line(QStringLiteral("Date :"), m_date)
        + line(QStringLiteral("Receipt No :"), m_receiptNo) + QStringLiteral("</table><hr><table>")
        + line(QStringLiteral("Customer ID No :"), m_guestId) + line(QStringLiteral("Customer Name :"), m_guestName)
        + line(QStringLiteral("Check In Date & Time :"), m_checkIn)
        + line(QStringLiteral("Check Out Date & Time :"), m_checkOut)
        + line(QStringLiteral("Total Bill Amount :"), m_totalBill) + line(QStringLiteral("Discounts :"), m_discount)
        + line(QStringLiteral("Total (After Deduction) :"), m_total) + line(QStringLiteral("Paid :"), m_paid)
        + line(QStringLiteral("Balance :"), m_balance) + QStringLiteral("</table><hr><pre>")
        + m_lines->text().toHtmlEscaped() + QStringLiteral("</pre><hr><p>Issued By</p>");
    return html;
}

void Bill::setCheckInButtonEnabled(bool enabled)
{
    // Only a check-in screen that is open is touched; none is opened for this.
    if (QWidget* checkIn = Forms::find(FrontdeskScreens::kCheckIn))
        if (auto* add = checkIn->findChild<QPushButton*>(QStringLiteral("cmdAdd")))
            add->setEnabled(enabled);
}

void Bill::print()
{
    // The number is taken only once per dialog. If it cannot be given, nothing is printed and the
    // dialog stays open with its buttons.
    if (!m_numbered) {
        QString error;
        // Receipts::issue records this folio and its last line with the number, so the receipt
        // covers the lines fill was given.
        const std::optional<QString> number = Receipts::issue(m_folioNo, m_lastLine, &error);
        if (!number) {
            Messages::show(
                QStringLiteral("The receipt was not printed: its number could not be given.\n%1").arg(error));
            return;
        }
        m_receiptNo->setText(*number);
        m_numbered = true; // a second try prints the same receipt
    }
    // Both buttons are hidden while printing and stay hidden after a successful print, until the
    // dialog closes.
    m_cancel->setVisible(false);
    m_print->setVisible(false);
    QTextDocument document;
    document.setHtml(documentHtml());
    if (!Printing::printReceipt(document, QStringLiteral("Receipt %1").arg(m_receiptNo->text()))) {
        // Nothing was printed (no printer, and no file named): the receipt stays for another try.
        m_cancel->setVisible(true);
        m_print->setVisible(true);
        return;
    }
    // The check-in screen's Add button comes back on only after a print has gone through.
    setCheckInButtonEnabled(true);
    close();
}

// Closing here takes no receipt number.
void Bill::cancel() { close(); }
