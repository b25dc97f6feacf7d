/*
 * Keeps each stay's folio as a Folio_Table row with numbered FolioLine_Table lines (charges,
 * taxes, payments, refunds, earlier payments and their reversals), plus a FolioNight_Table row for
 * a line that names a night and room. Every read joins the stay's in-house or checked-out row and
 * recomputes the totals from the lines. Each public posting checks its input first, then runs
 * inside onFolio: one transaction that finds or opens the folio, checks the desk right, calls the
 * matching Internal step and writes the user log. Money steps also book a ledger row and rewrite
 * the stay's Advance from the folio. Two hooks, set by setEarlierStayOpening and setOtherBookings,
 * let other code act when a folio opens and name further ledger bookings of a line.
 */
#include "folio/foliostore.h"

#include "accounts/ledger.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/rights.h"
#include "data/session.h"
#include "data/storedvalues.h"
#include "data/transaction.h"
#include "data/userlog.h"
#include "folio/paymentmethods.h"
#include "folio/taxes.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

namespace FolioStore
{
namespace
{

// Every error out-parameter in this file may be null, so the text is written only when there is a
// target.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The shared SELECT head. Callers append their own WHERE clause, which is why the text ends with a
// space. The column order is the one folioOfRow reads by index.
QString folioColumnsSql()
{
    // The guest, the room and the departure of a stay are its own row's, in house or archived: the
    // folio keeps those it opened with only for a stay whose row is gone.
    return QStringLiteral("SELECT f.FolioNo, f.GuID, f.DOChk, f.TOChk, coalesce(c.Name, o.Name, f.Name), "
                          "coalesce(c.Address, o.Address, f.Address), coalesce(c.City, o.City, f.City), "
                          "coalesce(c.State, o.State, f.State), coalesce(c.Country, o.Country, f.Country), "
                          "coalesce(c.Company, o.Company, f.Company), coalesce(c.RoomType, o.RoomType, f.RoomType), "
                          "coalesce(c.RoomNo, o.RoomNo, f.RoomNo), coalesce(c.ChkOut, o.DOCheckOut, f.DueOut), "
                          "f.ClosedOn FROM Folio_Table f LEFT JOIN CheckIn_Table c "
                          "ON c.GuID = f.GuID AND c.DOChk = f.DOChk AND c.TOChk = f.TOChk LEFT JOIN CheckOut_Table o "
                          "ON o.GuID = f.GuID AND o.DOChk = f.DOChk AND o.TOChk = f.TOChk ");
}

QString linesSql()
{
    // The LEFT JOIN returns every line, with null night columns for lines that have no night row.
    // Ordering by LineNo keeps posting order, so in rooms a later charge for the same night
    // replaces an earlier one.
    return QStringLiteral("SELECT l.LineNo, l.Kind, l.PostedOn, l.PostedAt, l.UserName, l.Description, l.Qty, "
                          "l.UnitSen, l.AmountSen, l.Method, l.Reference, l.Reverses, l.TaxOf, l.Nights, l.Reason, "
                          "n.NightOf, n.RoomNo FROM FolioLine_Table l LEFT JOIN FolioNight_Table n "
                          "ON n.LineNo = l.LineNo WHERE l.FolioNo = ? ORDER BY l.LineNo");
}

QString insertLineSql()
{
    // LineNo is not among the columns, so the database numbers the line. The fifteen placeholders
    // follow the order appendLine binds them in.
    return QStringLiteral("INSERT INTO FolioLine_Table (FolioNo, Kind, PostedOn, PostedAt, UserName, Description, "
                          "Qty, UnitSen, AmountSen, Method, Reference, Reverses, TaxOf, Nights, Reason) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// The indices follow folioColumnsSql. Because of the coalesce, a value comes from the in-house
// row, else the checked-out row, else the folio's own copy.
Folio folioOfRow(const QSqlQuery& q)
{
    Folio folio;
    folio.no = q.value(0).toLongLong();
    Stay& s = folio.stay;
    s.guestId = q.value(1).toString();
    s.checkedInOn = StoredValues::date(q.value(2));
    s.checkedInAt = StoredValues::time(q.value(3));
    s.name = q.value(4).toString();
    s.address = q.value(5).toString();
    s.city = q.value(6).toString();
    s.state = q.value(7).toString();
    s.country = q.value(8).toString();
    s.company = q.value(9).toString();
    s.roomType = q.value(10).toString();
    s.roomNo = q.value(11).toString();
    s.dueOut = StoredValues::date(q.value(12));
    folio.closedOn = StoredValues::date(q.value(13));
    return folio;
}

// The indices follow linesSql. Amounts are stored as whole sen, and the last two columns come from
// the night join.
Line lineOfRow(const QSqlQuery& q)
{
    Line line;
    line.no = q.value(0).toLongLong();
    line.kind = q.value(1).toString();
    line.postedOn = StoredValues::date(q.value(2));
    line.postedAt = StoredValues::time(q.value(3));
    line.user = q.value(4).toString();
    line.description = q.value(5).toString();
    line.quantity = q.value(6).toLongLong();
    line.unitAmount = Money::fromSen(q.value(7).toLongLong());
    line.amount = Money::fromSen(q.value(8).toLongLong());
    line.method = q.value(9).toString();
    line.reference = q.value(10).toString();
    line.reverses = q.value(11).toLongLong();
    line.taxOf = q.value(12).toLongLong();
    line.nights = q.value(13).toLongLong();
    line.reason = q.value(14).toString();
    line.night = StoredValues::date(q.value(15));
    line.nightRoom = q.value(16).toString();
    return line;
}

// Appends the lines to the folio, then recomputes its totals from all of them.
bool readLines(Folio& folio, QString* error)
{
    QSqlQuery found = Database::select(linesSql(), { folio.no });
    if (!found.isActive()) {
        setError(error, found.lastError().text());
        return false;
    }
    while (found.next())
        folio.lines << lineOfRow(found);
    folio.totals = totalsOf(folio.lines);
    return true;
}

// The folio the query finds, with its lines; a folio without number when it finds none.
std::optional<Folio> readFound(QSqlQuery& found, QString* error)
{
    // A failing query yields no value, with its reason. A query that finds no row yields a default
    // Folio whose number is 0, and callers test for that.
    if (!found.isActive()) {
        setError(error, found.lastError().text());
        return std::nullopt;
    }
    if (!found.next())
        return Folio();
    Folio folio = folioOfRow(found);
    // Releases the folio query's result before the lines are selected.
    found.finish();
    if (!readLines(folio, error))
        return std::nullopt;
    return folio;
}

// Every folio the query finds, without its lines.
std::optional<QVector<Folio>> foliosFound(QSqlQuery& found, QString* error)
{
    if (!found.isActive()) {
        setError(error, found.lastError().text());
        return std::nullopt;
    }
    QVector<Folio> folios;
    while (found.next())
        folios << folioOfRow(found);
    found.finish();
    return folios;
}

// Turns "no such folio" into an error, so callers inside a posting treat nullopt as the only
// failure.
std::optional<Folio> readInTransaction(qint64 folioNo, QString* error)
{
    std::optional<Folio> folio = readByNo(folioNo, error);
    if (folio && folio->no == 0) {
        setError(error, QStringLiteral("The folio %1 is not in the database.").arg(folioNo));
        return std::nullopt;
    }
    return folio;
}

// A failing count query returns no row, so a false next() is reported as that query's error.
bool stayInHouse(const Stay& stay, QString* error, bool* inHouse)
{
    QSqlQuery found = Database::select(
        QStringLiteral("SELECT count(*) FROM CheckIn_Table WHERE GuID = ? AND DOChk = ? AND TOChk = ?"),
        { stay.guestId, stay.checkedInOn, stay.checkedInAt });
    if (!found.next()) {
        setError(error, found.lastError().text());
        return false;
    }
    *inHouse = found.value(0).toLongLong() > 0;
    return true;
}

// Appends a line; its number, or 0 on failure.
qint64 appendLine(qint64 folioNo, const Line& l, const QDateTime& now, QString* error)
{
    // Limits are checked before anything is written. When both values are past the limit, the
    // refusal names the amount.
    if (!l.amount.withinLimit() || !l.unitAmount.withinLimit()) {
        setError(error, (l.amount.withinLimit() ? l.unitAmount : l.amount).pastLimitRefusal());
        return 0;
    }
    if (!Database::execute(insertLineSql(),
            { folioNo, l.kind, now.date(), now.time(), Session::userOfRecord(), l.description, l.quantity,
                l.unitAmount.sen(), l.amount.sen(), l.method, l.reference, l.reverses, l.taxOf, l.nights, l.reason },
            error))
        return 0;
    // The new line's number is read back as the folio's highest LineNo.
    QSqlQuery last
        = Database::select(QStringLiteral("SELECT max(LineNo) FROM FolioLine_Table WHERE FolioNo = ?"), { folioNo });
    if (!last.next()) {
        setError(error, last.lastError().text());
        return 0;
    }
    const qint64 lineNo = last.value(0).toLongLong();
    last.finish();
    // The night row is written only for a line with a valid night. If it fails, 0 is returned and
    // the posting fails, even though the line row was already inserted.
    if (l.night.isValid()
        && !Database::execute(QStringLiteral("INSERT INTO FolioNight_Table (LineNo, NightOf, RoomNo) VALUES (?, ?, ?)"),
            { lineNo, l.night, l.nightRoom }, error))
        return 0;
    return lineNo;
}

// Sets the error and returns false, which fits the && chains and early returns below.
bool refuse(QString* error, const QString& text)
{
    setError(error, text);
    return false;
}

// Wraps appendUserLog's reason in a sentence, so the clerk sees that the log step failed.
bool writeLog(const QString& activity, const QDateTime& now, QString* error)
{
    QString reason;
    if (appendUserLog(activity, now, &reason))
        return true;
    setError(error, QStringLiteral("The user log could not be written: %1").arg(reason));
    return false;
}

QString ledgerReference(qint64 folioNo, qint64 lineNo) { return QStringLiteral("F%1-%2").arg(folioNo).arg(lineNo); }

// Stays null until setOtherBookings is called; ledgerHasRowOf then searches only the line's own
// reference.
OtherBookings otherBookings = nullptr;

// Whether the ledger holds the row a money line booked when it was posted: under the line's own
// reference, or (for the stays' own postings) under the reference and purpose the stays' library
// books it with, on the day the line was posted. A line posted without one (a deposit an earlier
// version took without booking it) has none, and its reversal books none either.
bool ledgerHasRowOf(const Folio& folio, const Line& line, QString* error, bool* booked)
{
    // The line's own reference names it alone, whatever the purpose it was booked with.
    QVector<Internal::Booking> bookings { { QString(), ledgerReference(folio.no, line.no) } };
    if (otherBookings)
        bookings += otherBookings(folio.stay, line);
    *booked = false;
    // Stops at the first booking found. A failing query returns false, and booked stays false.
    for (const Internal::Booking& booking : std::as_const(bookings)) {
        QString sql = QStringLiteral("SELECT count(*) FROM tbl_accounts WHERE type_of_tran = ? AND ref_no = ? "
                                     "AND dat_of_tran = ?");
        QVariantList values { QString::fromLatin1(Ledger::kIncome), booking.reference, line.postedOn };
        // The own-reference booking has an empty purpose, so its query matches any purpose.
        if (!booking.purpose.isEmpty()) {
            sql += QStringLiteral(" AND purpose = ?");
            values << booking.purpose;
        }
        QSqlQuery found = Database::select(sql, values);
        if (!found.next())
            return refuse(error, found.lastError().text());
        if (found.value(0).toLongLong() > 0) {
            *booked = true;
            break;
        }
    }
    return true;
}

// The ledger row of money received (positive) or paid back (negative) through a folio line, on
// the day it changes hands.
bool bookMoney(const Stay& stay, const Internal::Booking& booking, Money amount, qint64 folioNo, qint64 lineNo,
    const QDateTime& now, QString* error)
{
    const QString reference = booking.reference.isEmpty() ? ledgerReference(folioNo, lineNo) : booking.reference;
    return Ledger::append(
        { QString::fromLatin1(Ledger::kIncome), reference, now.date(), stay.name, booking.purpose, amount }, error);
}

// The tax's name is kept in the method field, which is the field taxTotal matches on. postTaxes
// overwrites taxOf once the charge's number is known.
Line taxLine(const QString& name, const QString& description, qint64 quantity, Money unit, Money amount, qint64 of)
{
    Line tax;
    tax.kind = QString::fromLatin1(kTax);
    tax.method = name;
    tax.description = description;
    tax.quantity = quantity;
    tax.unitAmount = unit;
    tax.amount = amount;
    tax.taxOf = of;
    return tax;
}

// The tax lines on a charge of that amount (not yet numbered): the service tax on room charges and
// taxable items, the levy on a foreign guest's room nights. No value, with the reason, when a tax
// cannot be held.
std::optional<QVector<Line>> taxLinesOn(
    const Charge& charge, Money amount, const QString& guestCountry, const Taxes::Settings& taxes, QString* error)
{
    QVector<Line> lines;
    // A charge posted without taxes gets no tax lines at all.
    if (!charge.withTaxes)
        return lines;
    const bool roomCharge = charge.kind == QLatin1String(kRoomCharge);
    // The service tax applies to every room charge, and to other charges only when they are
    // taxable, and only when its rate in basis points is above 0.
    if (taxes.serviceTaxBp > 0 && (roomCharge || charge.taxable)) {
        const std::optional<Money> tax = Taxes::serviceTaxOn(amount, taxes.serviceTaxBp);
        if (!tax) {
            setError(error, QStringLiteral("The tax on this charge is too large for the program to hold."));
            return std::nullopt;
        }
        const QString text = QStringLiteral("%1 %2% on %3")
                                 .arg(taxes.serviceTaxName, Taxes::rateText(taxes.serviceTaxBp), charge.description);
        // A tax that comes to zero adds no line.
        if (*tax != Money())
            lines << taxLine(taxes.serviceTaxName, text, 1, *tax, *tax, 0);
    }
    // The levy is a flat amount per night. For example, 3 nights at a levy of 10.00 give one line
    // with quantity 3, unit 10.00 and amount 30.00.
    if (roomCharge && charge.nights > 0 && taxes.nightLevy > Money() && Taxes::isForeignGuest(guestCountry, taxes)) {
        const std::optional<Money> levy = taxes.nightLevy.times(charge.nights);
        if (!levy) {
            setError(error, QStringLiteral("The levy on this stay is too large for the program to hold."));
            return std::nullopt;
        }
        const QString text = QStringLiteral("%1: %2 night(s) x %3")
                                 .arg(taxes.nightLevyName)
                                 .arg(charge.nights)
                                 .arg(taxes.nightLevy.text());
        lines << taxLine(taxes.nightLevyName, text, charge.nights, taxes.nightLevy, *levy, 0);
    }
    return lines;
}

// The unit amount times the quantity, refused on overflow or past the limit. For example, 2 x
// 45.50 gives 91.00.
std::optional<Money> chargeAmount(const Charge& charge, QString* error)
{
    const std::optional<Money> amount = charge.unitAmount.times(charge.quantity);
    if (!amount || !amount->withinLimit()) {
        setError(error, QStringLiteral("This charge is too large for the program to hold."));
        return std::nullopt;
    }
    return amount;
}

// The taxes on a charge just posted as line chargeNo; a night's taxes name its night too.
bool postTaxes(qint64 folioNo, const Stay& stay, const Charge& charge, Money amount, qint64 chargeNo,
    const QDateTime& now, QString* error)
{
    QString readError;
    // The settings are read on each posting, so the rates in force at that moment apply.
    const std::optional<Taxes::Settings> taxes = Taxes::read(&readError);
    if (!taxes) {
        setError(error, readError);
        return false;
    }
    const std::optional<QVector<Line>> lines = taxLinesOn(charge, amount, stay.country, *taxes, error);
    if (!lines)
        return false;
    // Each copy gets taxOf set to the charge's number, so that reverseLine reverses the taxes
    // together with their charge.
    for (Line tax : *lines) {
        tax.taxOf = chargeNo;
        tax.night = charge.night;
        tax.nightRoom = charge.roomNo;
        if (!appendLine(folioNo, tax, now, error))
            return false;
    }
    return true;
}

// The stay's row keeps what it has paid (its Advance) for the reports and desks that read it: it is
// written from the folio whenever the folio's money changes, and nowhere else.
bool writeStayPaid(qint64 folioNo, QString* error)
{
    // Reading back inside the transaction means the totals include the line just appended.
    const std::optional<Folio> folio = readInTransaction(folioNo, error);
    if (!folio)
        return false;
    const Money paid = folio->totals.received;
    if (!paid.withinLimit()) {
        setError(error, paid.pastLimitRefusal());
        return false;
    }
    return Database::execute(
        QStringLiteral("UPDATE CheckIn_Table SET Advance = ? WHERE GuID = ? AND DOChk = ? AND TOChk = ?"),
        { paid.stored(), folio->stay.guestId, folio->stay.checkedInOn, folio->stay.checkedInAt }, error);
}

// A reversal keeps the original's kind and negates its amounts, so totalsOf subtracts it under the
// same heading. For example, reversing a 50.00 payment adds -50.00 to received, and reversing a
// 30.00 refund restores 30.00.
Line reversalOf(const Line& original, const QString& reason)
{
    Line reversal = original;
    reversal.description = QStringLiteral("Reversed: %1").arg(original.description);
    reversal.unitAmount = -original.unitAmount;
    reversal.amount = -original.amount;
    reversal.reverses = original.no;
    reversal.reason = reason;
    return reversal;
}

// Runs the posting in one transaction on the stay's folio, opened first when needed.
template <class Posting> bool onFolio(const Stay& stay, Posting posting, QString* error)
{
    // One timestamp is shared by every row and log entry the posting writes.
    const QDateTime now = Clock::now();
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            // folioOf returns 0 with its reason set, and the posting then does not run.
            const qint64 folioNo = Internal::folioOf(stay, failure);
            return folioNo > 0 && posting(folioNo, now, failure);
        },
        error);
}

// Only postCharge refuses on a closed folio; payments, refunds and reversals do not check for
// closure.
QString closedRefusal()
{
    return QStringLiteral("This guest has checked out: the folio takes only payments and refunds now.");
}

} // namespace

// Reversals keep their kind, so a reversed charge also counts here and cancels the original in the
// charges total.
bool Line::isCharge() const
{
    return kind == QLatin1String(kRoomCharge) || kind == QLatin1String(kExtraCharge) || kind == QLatin1String(kTax);
}

// Earlier payments are not money lines, so they are never looked up in the ledger.
bool Line::isMoney() const { return kind == QLatin1String(kPayment) || kind == QLatin1String(kRefund); }

// False when any line already reverses this one, or when the number is not found. Otherwise true
// only for a line that is not itself a reversal, a tax or an earlier payment. Taxes are reversed
// only through their charge.
bool Folio::canReverse(qint64 lineNo) const
{
    bool found = false;
    for (const Line& line : lines) {
        if (line.reverses == lineNo)
            return false;
        if (line.no == lineNo)
            found
                = line.reverses == 0 && line.kind != QLatin1String(kTax) && line.kind != QLatin1String(kEarlierPayment);
    }
    return found;
}

// Finds the room of each night from its latest room charge that is neither a reversal nor
// reversed. The map sorts the nights by date, and consecutive repeats collapse. For example,
// nights in 101, 101, 205 give [101, 205], while 101, 205, 101 gives all three. Without night
// charges, the result is the stay's room.
QStringList Folio::rooms() const
{
    QMap<QDate, QString> roomOfNight;
    for (const Line& line : lines)
        if (line.kind == QLatin1String(kRoomCharge) && line.night.isValid() && line.reverses == 0
            && canReverse(line.no))
            roomOfNight.insert(line.night, line.nightRoom);
    QStringList rooms;
    for (const QString& room : std::as_const(roomOfNight))
        if (rooms.isEmpty() || rooms.constLast() != room)
            rooms << room;
    return rooms.isEmpty() ? QStringList { stay.roomNo } : rooms;
}

// Tax lines are matched by the name kept in method, and reversed taxes count negatively.
Money Folio::taxTotal(const QString& taxName) const
{
    Money total;
    for (const Line& line : lines)
        if (line.kind == QLatin1String(kTax) && line.method == taxName)
            total += line.amount;
    return total;
}

// Refunds lower received and earlier payments raise it. For example, a payment of 100 and a refund
// of 30 give 70 received. Lines of any other kind count in neither total.
Totals totalsOf(const QVector<Line>& lines)
{
    Totals totals;
    for (const Line& line : lines) {
        if (line.isCharge())
            totals.charges += line.amount;
        else if (line.kind == QLatin1String(kPayment))
            totals.received += line.amount;
        else if (line.kind == QLatin1String(kRefund))
            totals.received -= line.amount;
        else if (line.kind == QLatin1String(kEarlierPayment))
            totals.received += line.amount;
    }
    return totals;
}

// Works out the same lines and taxes a posting would, but writes nothing. The first charge that
// fails ends the quote with its reason, because a missing amount skips the tax step and yields
// nullopt.
std::optional<Quote> quote(const QVector<Charge>& charges, const QString& guestCountry, QString* error)
{
    const std::optional<Taxes::Settings> taxes = Taxes::read(error);
    if (!taxes)
        return std::nullopt;
    Quote total;
    for (const Charge& charge : charges) {
        const std::optional<Money> amount = chargeAmount(charge, error);
        const std::optional<QVector<Line>> lines
            = amount ? taxLinesOn(charge, *amount, guestCountry, *taxes, error) : std::nullopt;
        if (!lines)
            return std::nullopt;
        total.charges += *amount;
        Line line;
        line.kind = charge.kind;
        line.description = charge.description;
        line.quantity = charge.quantity;
        line.unitAmount = charge.unitAmount;
        line.amount = *amount;
        line.night = charge.night;
        line.nightRoom = charge.roomNo;
        total.lines << line;
        for (const Line& tax : *lines) {
            total.taxes += tax.amount;
            total.lines << tax;
        }
    }
    // Each charge may be within the limit while their sum is not, so the sum is checked too.
    if (!total.total().withinLimit()) {
        setError(error, total.total().pastLimitRefusal());
        return std::nullopt;
    }
    return total;
}

// When the stay has no folio, the empty folio still carries the stay, so callers can show it.
std::optional<Folio> read(const Stay& stay, QString* error)
{
    QSqlQuery found
        = Database::select(folioColumnsSql() + QStringLiteral("WHERE f.GuID = ? AND f.DOChk = ? AND f.TOChk = ?"),
            { stay.guestId, stay.checkedInOn, stay.checkedInAt });
    std::optional<Folio> folio = readFound(found, error);
    if (folio && folio->no == 0)
        folio->stay = stay;
    return folio;
}

// An unknown number yields a folio numbered 0, not an error.
std::optional<Folio> readByNo(qint64 folioNo, QString* error)
{
    QSqlQuery found = Database::select(folioColumnsSql() + QStringLiteral("WHERE f.FolioNo = ?"), { folioNo });
    return readFound(found, error);
}

// Rows come back in the order of the table's rowid.
std::optional<QVector<Stay>> staysInHouse(QString* error)
{
    QSqlQuery found
        = Database::select(QStringLiteral("SELECT GuID, DOChk, TOChk, Name, Address, City, State, Country, "
                                          "Company, RoomType, RoomNo, ChkOut FROM CheckIn_Table ORDER BY rowid"));
    if (!found.isActive()) {
        setError(error, found.lastError().text());
        return std::nullopt;
    }
    QVector<Stay> stays;
    while (found.next()) {
        const auto text = [&](int column) { return found.value(column).toString(); };
        stays << Stay { text(0), StoredValues::date(found.value(1)), StoredValues::time(found.value(2)), text(3),
            text(4), text(5), text(6), text(7), text(8), text(9), text(10), StoredValues::date(found.value(11)) };
    }
    return stays;
}

std::optional<QVector<Folio>> owedFolios(QString* error)
{
    // A closed folio whose charges and money do not cancel out: refunds count as charges (money
    // going back out), payments and what was paid before the folio as money in. A check-out leaves
    // a balance only with a reason, so only folios closed with one are summed (by an index, not
    // the whole history).
    QSqlQuery found = Database::select(folioColumnsSql()
            + QStringLiteral("WHERE f.CloseReason > '' AND f.ClosedOn IS NOT NULL AND f.ClosedOn <> '' AND "
                             "(SELECT sum(CASE WHEN l.Kind = ? OR l.Kind = ? THEN -l.AmountSen ELSE l.AmountSen END) "
                             "FROM FolioLine_Table l WHERE l.FolioNo = f.FolioNo) <> 0 ORDER BY f.FolioNo"),
        { QString::fromLatin1(kPayment), QString::fromLatin1(kEarlierPayment) });
    // foliosFound reads no lines, so each folio's lines are read here, and the first failure drops
    // the whole list.
    std::optional<QVector<Folio>> folios = foliosFound(found, error);
    if (folios)
        for (Folio& folio : *folios)
            if (!readLines(folio, error))
                return std::nullopt;
    return folios;
}

// Shows what a posting would add, without writing anything. It gives a reversal, without a reason,
// for each chosen line and each tax of it, followed by the quoted lines of the new charges. These
// lines carry no numbers.
std::optional<QVector<Line>> preview(
    const Folio& folio, const QVector<qint64>& reversed, const QVector<Charge>& charged, QString* error)
{
    const std::optional<Quote> added = quote(charged, folio.stay.country, error);
    if (!added)
        return std::nullopt;
    QVector<Line> lines;
    for (const Line& line : folio.lines)
        if (reversed.contains(line.no) || reversed.contains(line.taxOf))
            lines << reversalOf(line, QString());
    return lines + added->lines;
}

// Returns the folios closed on or after the day, latest first, without their lines.
std::optional<QVector<Folio>> closedSince(const QDate& since, QString* error)
{
    QSqlQuery found = Database::select(
        folioColumnsSql() + QStringLiteral("WHERE f.ClosedOn >= ? ORDER BY f.ClosedOn DESC, f.FolioNo DESC"),
        { since });
    return foliosFound(found, error);
}

// A negative unit is refused before the transaction starts; 0 is allowed.
bool postCharge(const Stay& stay, const Charge& charge, QString* error)
{
    if (charge.unitAmount < Money())
        return refuse(error, QStringLiteral("A charge cannot be below 0: reverse the charge it corrects instead."));
    return onFolio(
        stay,
        [&](qint64 folioNo, const QDateTime& now, QString* failure) {
            return Rights::check(Rights::Holder::Desk, QStringLiteral("post to a folio"), failure)
                && Internal::postCharge(folioNo, charge, now, failure)
                && writeLog(QStringLiteral("Folio Charge"), now, failure);
        },
        error);
}

TextRules::Field referenceField(const QString& reference)
{
    return { QStringLiteral("the payment's reference"), reference, TextRules::kShort };
}

// The reference is checked against its length rule before the transaction. The booking's purpose
// follows the refund flag, and its empty reference makes bookMoney use the line's own reference.
bool takePayment(const Stay& stay, const Payment& payment, QString* error)
{
    if (const QString refused = TextRules::refusal(referenceField(payment.reference)); !refused.isEmpty()) {
        setError(error, refused);
        return false;
    }
    return onFolio(
        stay,
        [&](qint64 folioNo, const QDateTime& now, QString* failure) {
            const Internal::Booking booking { QLatin1String(payment.refund ? kFolioRefund : kFolioPayment), {} };
            return Rights::check(Rights::Holder::Desk, QStringLiteral("take money on a folio"), failure)
                && Internal::takePayment(folioNo, stay, payment, booking, now, failure)
                && writeLog(QLatin1String(payment.refund ? kFolioRefund : kFolioPayment), now, failure);
        },
        error);
}

TextRules::Field reasonField(const QString& reason)
{
    return { QStringLiteral("the reason"), reason, TextRules::kPurpose };
}

// The reason is trimmed and required, and is checked before the transaction.
bool reverse(const Stay& stay, qint64 lineNo, const QString& reason, QString* error)
{
    const QString why = reason.trimmed();
    const QString refused
        = why.isEmpty() ? QStringLiteral("Type the reason for the reversal.") : TextRules::refusal(reasonField(why));
    if (!refused.isEmpty()) {
        setError(error, refused);
        return false;
    }
    return onFolio(
        stay,
        [&](qint64 folioNo, const QDateTime& now, QString* failure) {
            if (!Rights::check(Rights::Holder::Desk, QStringLiteral("reverse a folio line"), failure))
                return false;
            const std::optional<Folio> folio = readInTransaction(folioNo, failure);
            if (!folio)
                return false;
            // Without the Administrator right, only a line on an open folio that is neither money
            // nor a room charge may be reversed. A number not found passes this check, and
            // reverseLine then refuses it.
            for (const Line& line : folio->lines)
                if (line.no == lineNo && !Rights::holds(Rights::Holder::Administrator)
                    && (folio->closedOn.isValid() || line.isMoney() || line.kind == QLatin1String(kRoomCharge)))
                    return refuse(failure,
                        QStringLiteral("Only an Administrator may reverse a room charge, a payment or a refund, or "
                                       "anything on the folio of a guest who has checked out."));
            return Internal::reverseLine(folioNo, lineNo, why, now, failure)
                && writeLog(QStringLiteral("Folio Reversal: line %1, %2").arg(lineNo).arg(why), now, failure);
        },
        error);
}

namespace Internal
{

} // namespace Internal

namespace
{

// Stays null until setEarlierStayOpening is called; folioOf then opens a folio with nothing more.
EarlierStayOpening earlierStayOpening = nullptr;

// Copies the stay's details, so the folio still shows them once the stay's rows are gone (see
// folioColumnsSql).
bool insertFolio(const Stay& stay, QString* error)
{
    return Database::execute(QStringLiteral("INSERT INTO Folio_Table (GuID, DOChk, TOChk, Name, Address, City, State, "
                                            "Country, Company, RoomType, RoomNo, DueOut) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { stay.guestId, stay.checkedInOn, stay.checkedInAt, stay.name, stay.address, stay.city, stay.state,
            stay.country, stay.company, stay.roomType, stay.roomNo, stay.dueOut },
        error);
}

// Reads the number back after the insert. It is 0 when the read fails or finds nothing.
qint64 numberOf(const Stay& stay, QString* error)
{
    const std::optional<Folio> folio = read(stay, error);
    return folio ? folio->no : 0;
}

} // namespace

void setEarlierStayOpening(EarlierStayOpening opening) { earlierStayOpening = opening; }

void setOtherBookings(OtherBookings bookings) { otherBookings = bookings; }

namespace Internal
{

// 0 when the insert fails; otherwise the number read back for the stay.
qint64 openFolio(const Stay& stay, QString* error) { return insertFolio(stay, error) ? numberOf(stay, error) : 0; }

// Returns the stay's existing folio. A new one is opened only for a stay still in CheckIn_Table,
// so a stay another desk has checked out gets none. The hook then runs with the new number, and if
// it fails, everything fails. opened tells whether this call created the folio.
qint64 folioOf(const Stay& stay, QString* error, bool* opened)
{
    if (opened)
        *opened = false;
    std::optional<Folio> folio = read(stay, error);
    if (!folio)
        return 0;
    if (folio->no > 0)
        return folio->no;
    bool inHouse = false;
    if (!stayInHouse(stay, error, &inHouse))
        return 0;
    if (!inHouse) {
        setError(error,
            QStringLiteral("The guest %1 is no longer in house: another desk has checked this stay out.")
                .arg(stay.guestId));
        return 0;
    }
    const qint64 folioNo = openFolio(stay, error);
    if (folioNo == 0 || (earlierStayOpening && !earlierStayOpening(folioNo, stay, Clock::now(), error)))
        return 0;
    if (opened)
        *opened = true;
    return folioNo;
}

bool postCharge(qint64 folioNo, const Charge& charge, const QDateTime& now, QString* error)
{
    // Rereads the folio by number to see whether it is closed and to get the stay the taxes use.
    std::optional<Folio> folio = readByNo(folioNo, error);
    if (!folio)
        return false;
    if (folio->closedOn.isValid()) {
        setError(error, closedRefusal());
        return false;
    }
    // The quantity must be at least 1, and the description must not be blank once trimmed.
    if (charge.quantity < 1 || charge.description.trimmed().isEmpty()) {
        setError(error, QStringLiteral("A charge needs a description and a quantity of 1 or more."));
        return false;
    }
    const std::optional<Money> amount = chargeAmount(charge, error);
    if (!amount)
        return false;
    Line line;
    line.kind = charge.kind;
    line.description = charge.description.trimmed();
    line.quantity = charge.quantity;
    line.unitAmount = charge.unitAmount;
    line.amount = *amount;
    line.nights = charge.nights;
    line.night = charge.night;
    line.nightRoom = charge.roomNo;
    const qint64 chargeNo = appendLine(folioNo, line, now, error);
    // Succeeds only when the charge and every one of its tax lines are appended.
    return chargeNo > 0 && postTaxes(folioNo, folio->stay, charge, *amount, chargeNo, now, error);
}

bool takePayment(qint64 folioNo, const Stay& stay, const Payment& payment, const Booking& booking, const QDateTime& now,
    QString* error)
{
    // A refund is also passed as a positive amount; its sign comes from the refund flag.
    if (payment.amount <= Money() || payment.method.trimmed().isEmpty()) {
        setError(error, QStringLiteral("A payment needs a method and an amount above 0."));
        return false;
    }
    QString readError;
    // An empty readError means the lookup worked and the method is simply not in use.
    if (!PaymentMethods::isInUse(payment.method, &readError))
        return refuse(error,
            readError.isEmpty()
                ? QStringLiteral("\"%1\" is not a payment method in use: choose one of the list.").arg(payment.method)
                : readError);
    // A refund is capped by what is received. For example, after 100 paid and 30 refunded, 70 is
    // left, so a refund of 80 is refused.
    if (payment.refund) {
        const std::optional<Folio> folio = readInTransaction(folioNo, error);
        if (!folio)
            return false;
        if (payment.amount > folio->totals.received)
            return refuse(error,
                QStringLiteral("A refund cannot be more than the guest has paid on this folio (%1).")
                    .arg(folio->totals.received.text()));
    }
    Line line;
    line.kind = QLatin1String(payment.refund ? kRefund : kPayment);
    line.description = payment.refund ? QStringLiteral("Refund (%1)").arg(payment.method)
                                      : QStringLiteral("Payment (%1)").arg(payment.method);
    line.unitAmount = payment.amount;
    line.amount = payment.amount;
    line.method = payment.method;
    line.reference = payment.reference.trimmed();
    const qint64 lineNo = appendLine(folioNo, line, now, error);
    // The steps run in order: the line, then the ledger row (negative for a refund), then the
    // stay's Advance. The first failure stops the rest.
    return lineNo > 0
        && bookMoney(stay, booking, payment.refund ? -payment.amount : payment.amount, folioNo, lineNo, now, error)
        && writeStayPaid(folioNo, error);
}

// Books no ledger row and does not rewrite Advance; totalsOf still counts it as received.
bool bringEarlierPayment(qint64 folioNo, Money amount, const QDateTime& now, QString* error)
{
    Line line;
    line.kind = QLatin1String(kEarlierPayment);
    line.description = QStringLiteral("Paid before the folio");
    line.unitAmount = amount;
    line.amount = amount;
    return appendLine(folioNo, line, now, error) > 0;
}

bool reverseLine(qint64 folioNo, qint64 lineNo, const QString& reason, const QDateTime& now, QString* error)
{
    const std::optional<Folio> folio = readInTransaction(folioNo, error);
    if (!folio)
        return false;
    if (!folio->canReverse(lineNo)) {
        setError(error,
            QStringLiteral("That line is a tax, a reversal, or already reversed: choose the charge or payment to "
                           "reverse."));
        return false;
    }
    // Reverses the chosen line and each tax line whose taxOf points to it, each with its own
    // reversal line.
    for (const Line& line : folio->lines) {
        if (line.no != lineNo && line.taxOf != lineNo)
            continue;
        // The cap uses the totals read before this call's reversals. For example, with 70
        // received, reversing a 100 payment is refused until the refunds are reversed.
        if (line.kind == QLatin1String(kPayment) && line.amount > folio->totals.received)
            return refuse(error,
                QStringLiteral("This payment is more than is left received on the folio (%1): reverse the refunds "
                               "first.")
                    .arg(folio->totals.received.text()));
        bool booked = false;
        // Only payments and refunds consult the ledger. A reversal books an opposite ledger row
        // only when the original has one.
        if (line.isMoney() && !ledgerHasRowOf(*folio, line, error, &booked))
            return false;
        const qint64 reversalNo = appendLine(folioNo, reversalOf(line, reason), now, error);
        if (reversalNo == 0)
            return false;
        const bool refund = line.kind == QLatin1String(kRefund);
        // Reversing a payment books -amount, and reversing a refund books +amount, under the
        // reversal line's own reference.
        if (booked
            && !bookMoney(folio->stay, { QLatin1String(refund ? kFolioRefund : kFolioPayment), {} },
                refund ? line.amount : -line.amount, folioNo, reversalNo, now, error))
            return false;
    }
    return writeStayPaid(folioNo, error);
}

// Records the day, the user and the reason. Nothing here checks the balance; owedFolios finds the
// closed folios whose lines do not cancel out.
bool close(qint64 folioNo, const QDateTime& now, const QString& reason, QString* error)
{
    return Database::execute(
        QStringLiteral("UPDATE Folio_Table SET ClosedOn = ?, ClosedBy = ?, CloseReason = ? WHERE FolioNo = ?"),
        { now.date(), Session::userOfRecord(), reason, folioNo }, error);
}

} // namespace Internal

} // namespace FolioStore
