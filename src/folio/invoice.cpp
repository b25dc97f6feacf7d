/*
 * Issues a folio's invoice as plain text, all inside one writing transaction. It reads the folio
 * by number. If the folio's latest invoice already ends at the folio's last line, that stored text
 * is returned again, marked as a copy. Otherwise it takes the next number, renders the header, one
 * row per line and the totals, stores the text with the last line it covers, and logs the issue. A
 * step that fails gives its reason and fails the whole transaction.
 */
#include "folio/invoice.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/session.h"
#include "data/textrules.h"
#include "data/transaction.h"
#include "data/userlog.h"
#include "folio/foliostore.h"
#include "folio/taxes.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace Invoices
{
namespace
{

// Put as its own first line above the stored text when an invoice is printed again.
constexpr auto kCopyMark = "COPY";
constexpr int kDescriptionWidth = 40;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Trims each part and drops blank ones, e.g. {"A ", "", "B"} gives "A, B".
QString joined(std::initializer_list<QString> parts)
{
    QStringList present;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            present << part.trimmed();
    return present.join(QStringLiteral(", "));
}

// Right-justifies amounts in 14 characters so they line up; a longer text is not cut.
QString amountColumn(const QString& text) { return text.rightJustified(14); }

// Date, two spaces, the description padded (not cut) to kDescriptionWidth, then the amount. Lines
// other than taxes with a quantity other than 1 show it: quantity 3 at 10.00 adds " (3 x 10.00)".
QString lineText(const FolioStore::Line& line)
{
    QString description = TextRules::printable(line.description);
    if (line.quantity != 1 && line.kind != QLatin1String(FolioStore::kTax))
        description += QStringLiteral(" (%1 x %2)").arg(line.quantity).arg(line.unitAmount.text());
    if (!line.reference.isEmpty())
        description += QStringLiteral(" ref %1").arg(TextRules::printable(line.reference));
    return Formats::date(line.postedOn) + QStringLiteral("  ") + description.leftJustified(kDescriptionWidth)
        + amountColumn(line.amount.text());
}

// The room as the stay has it, or every room the guest slept in when they moved.
QString roomLine(const FolioStore::Folio& folio)
{
    // With one room, or none (value(0) then gives an empty string), the stay's room type is shown
    // with it.
    const QStringList rooms = folio.rooms();
    if (rooms.size() > 1)
        return QStringLiteral("Rooms: %1").arg(rooms.join(QStringLiteral(", ")));
    return QStringLiteral("Room: %1 %2").arg(folio.stay.roomType, rooms.value(0));
}

QStringList headerLines(
    const FolioStore::Folio& folio, const Taxes::Settings& taxes, const QString& number, const QDateTime& now)
{
    const FolioStore::Stay& s = folio.stay;
    QStringList lines { Database::CompanyName() };
    if (!Database::CompanyAddress().trimmed().isEmpty())
        lines << Database::CompanyAddress();
    if (!Database::CompanyPhone().trimmed().isEmpty())
        lines << QStringLiteral("Tel: %1").arg(Database::CompanyPhone());
    if (!taxes.registrationNo.isEmpty())
        lines << QStringLiteral("Tax Reg. No: %1").arg(taxes.registrationNo);
    // A closed folio shows its check-out as the departure and one in house shows its due-out date;
    // the field is blank when neither date is valid.
    const QDate departure = folio.closedOn.isValid() ? folio.closedOn : s.dueOut;
    lines << QString() << QStringLiteral("INVOICE %1").arg(number)
          << QStringLiteral("Date: %1").arg(Formats::date(now.date())) << QString()
          << QStringLiteral("Guest: %1 (ID %2)").arg(s.name, s.guestId)
          << QStringLiteral("Address: %1").arg(joined({ s.address, s.city, s.state, s.country }))
          << QStringLiteral("Company: %1").arg(s.company) << roomLine(folio)
          << QStringLiteral("Arrival: %1  Departure: %2")
                 .arg(Formats::date(s.checkedInOn), departure.isValid() ? Formats::date(departure) : QString())
          << QString();
    return lines;
}

QStringList totalLines(const FolioStore::Folio& folio, const Taxes::Settings& taxes)
{
    // Labels are padded to 12 + kDescriptionWidth, so the amounts line up with the lines' amounts
    // when a date and its two spaces take 12 characters.
    const auto total = [](const QString& label, Money amount) {
        return label.leftJustified(12 + kDescriptionWidth) + amountColumn(amount.text());
    };
    QStringList lines { QString(), total(QStringLiteral("Total charges"), folio.totals.charges) };
    // Each tax's subtotal, found by its name on the tax lines, is printed only when it is not
    // zero.
    for (const QString& tax : { taxes.serviceTaxName, taxes.nightLevyName }) {
        const Money sum = folio.taxTotal(tax);
        if (sum != Money())
            lines << total(QStringLiteral("  of which %1").arg(TextRules::printable(tax)), sum);
    }
    // Nets each method: payments add and refunds subtract. Cash 100, a Cash refund of 30 and Card
    // 50 give "by Card 50" then "by Cash 70", since QMap is ordered by key.
    QMap<QString, Money> byMethod;
    for (const FolioStore::Line& line : folio.lines)
        if (line.isMoney())
            byMethod[line.method] += line.kind == QLatin1String(FolioStore::kRefund) ? -line.amount : line.amount;
    lines << total(QStringLiteral("Total paid"), folio.totals.received);
    for (auto it = byMethod.cbegin(); it != byMethod.cend(); ++it)
        lines << total(QStringLiteral("  by %1").arg(TextRules::printable(it.key())), it.value());
    lines << total(QStringLiteral("Balance"), folio.totals.balance());
    return lines;
}

QString render(
    const FolioStore::Folio& folio, const Taxes::Settings& taxes, const QString& number, const QDateTime& now)
{
    QStringList lines = headerLines(folio, taxes, number, now);
    for (const FolioStore::Line& line : folio.lines)
        lines << lineText(line);
    lines << totalLines(folio, taxes) << QString() << QStringLiteral("Issued by: %1").arg(Session::userOfRecord());
    // A name or address stored with a line break would add a line of its own to the invoice (a
    // "Total paid" of the guest's making), a direction mark would turn its figures around: each
    // line is kept one printable line.
    for (QString& line : lines)
        line = TextRules::printable(line);
    return lines.join(QLatin1Char('\n'));
}

// Number 0 means the folio has no invoice yet.
struct LastInvoice {
    qint64 number = 0;
    qint64 lastLine = 0;
    QString text;
};

std::optional<LastInvoice> lastInvoiceOf(qint64 folioNo, QString* error)
{
    QSqlQuery found = Database::select(QStringLiteral("SELECT InvoiceNo, LastLine, Content FROM Invoice_Table "
                                                      "WHERE FolioNo = ? ORDER BY InvoiceNo DESC LIMIT 1"),
        { folioNo });
    if (!found.isActive()) {
        setError(error, found.lastError().text());
        return std::nullopt;
    }
    // No row gives the default LastInvoice with number 0.
    if (!found.next())
        return LastInvoice();
    return LastInvoice { found.value(0).toLongLong(), found.value(1).toLongLong(), found.value(2).toString() };
}

std::optional<qint64> nextNumber(QString* error)
{
    // On an empty table max() gives NULL, which reads as 0, so the first invoice is number 1.
    QSqlQuery found = Database::select(QStringLiteral("SELECT max(InvoiceNo) FROM Invoice_Table"));
    if (!found.next()) {
        setError(error, found.lastError().text());
        return std::nullopt;
    }
    return found.value(0).toLongLong() + 1;
}

bool writeLogRow(const Printed& printed, const QDateTime& now, QString* error)
{
    QString reason;
    // E.g. "Invoice INV-000042", or "Invoice Copy INV-000042" for a copy.
    const QString activity
        = (printed.copy ? QStringLiteral("Invoice Copy ") : QStringLiteral("Invoice ")) + printed.number;
    if (appendUserLog(activity, now, &reason))
        return true;
    setError(error, QStringLiteral("The user log could not be written: %1").arg(reason));
    return false;
}

} // namespace

// Zero-padded to at least six digits: 42 gives "INV-000042", while 1234567 gives "INV-1234567".
QString numberText(qint64 number) { return QStringLiteral("INV-%1").arg(number, 6, 10, QLatin1Char('0')); }

std::optional<Printed> issue(qint64 folioNo, QString* error)
{
    const QDateTime now = Clock::now();
    Printed printed;
    // Numbers are taken inside the writing transaction, which one desk holds at a time: no two
    // invoices share one, and a failed issue leaves no gap.
    const bool done = Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            const std::optional<FolioStore::Folio> folio = FolioStore::readByNo(folioNo, failure);
            if (!folio)
                return false;
            // An invoice must cover at least one line.
            if (folio->lines.isEmpty()) {
                setError(failure, QStringLiteral("Nothing has been posted to this folio yet."));
                return false;
            }
            const std::optional<LastInvoice> last = lastInvoiceOf(folioNo, failure);
            if (!last)
                return false;
            // Nothing has been posted since the last invoice, so its stored text is reused, which
            // prints the same even if the tax settings or company details have changed since. The
            // copy is still logged.
            if (last->number > 0 && last->lastLine == folio->lines.constLast().no) {
                printed = { numberText(last->number), QLatin1String(kCopyMark) + QLatin1Char('\n') + last->text, true };
                return writeLogRow(printed, now, failure);
            }
            const std::optional<Taxes::Settings> taxes = Taxes::read(failure);
            // The number is taken only when the tax settings were read; either failure leaves its
            // reason in failure.
            const std::optional<qint64> number = taxes ? nextNumber(failure) : std::nullopt;
            if (!number)
                return false;
            // The stored text holds its own number and is what later copies show.
            printed = { numberText(*number), render(*folio, *taxes, numberText(*number), now), false };
            return Database::execute(
                       QStringLiteral("INSERT INTO Invoice_Table (InvoiceNo, FolioNo, LastLine, IssuedOn, "
                                      "IssuedAt, IssuedBy, Content) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       { *number, folioNo, folio->lines.constLast().no, now.date(), now.time(), Session::userOfRecord(),
                           printed.text },
                       failure)
                && writeLogRow(printed, now, failure);
        },
        error);
    // printed is returned only when the transaction has committed.
    return done ? std::optional<Printed>(printed) : std::nullopt;
}

} // namespace Invoices
