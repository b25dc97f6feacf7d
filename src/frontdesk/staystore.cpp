/*
 * Keeps stays of guests in house and carries them through check-in and check-out, keeping the stay
 * row, the customer record, the stay's folio, the ledger and the user log in step. checkIn writes
 * the stay, counts the customer's visit, ends any reservation and opens a folio with the booked
 * charges and deposit, all in one transaction. Check-out takes two calls: planCheckOut previews
 * the folio changes and balance for the screen. checkOut then rebuilds that plan in a transaction,
 * refuses if the balance moved, and posts, settles, closes, archives and deletes the stay. Stays
 * that have no folio are brought onto one through two hooks this file registers with the folio
 * store during static initialization.
 */
#include "frontdesk/staystore.h"

#include "accounts/ledger.h"
#include "data/amounts.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/rights.h"
#include "data/session.h"
#include "data/storedvalues.h"
#include "data/transaction.h"
#include "data/userlog.h"
#include "frontdesk/chargerules.h"
#include "rooms/housekeepingstore.h"
#include "rooms/reservationbook.h"
#include "rooms/roomcatalogue.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace StayStore
{
namespace
{

QString customerSql()
{
    // ORDER BY rowid LIMIT 1 picks the oldest record when one GuID has several.
    return QStringLiteral("SELECT GuID, cus_name, address, city, state, country, company, designation, phone, visits "
                          "FROM tbl_Cust_Info WHERE GuID = ? ORDER BY rowid LIMIT 1");
}

QString insertCustomerSql()
{
    // The column order must match the value list built in writeCustomer.
    return QStringLiteral("INSERT INTO tbl_Cust_Info (GuID, cus_name, address, city, state, country, company, "
                          "designation, phone, visits) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QString updateCustomerSql()
{
    // GuID comes last because it binds the WHERE clause; writeCustomer's value list follows this
    // order.
    return QStringLiteral("UPDATE tbl_Cust_Info SET cus_name = ?, address = ?, city = ?, state = ?, country = ?, "
                          "company = ?, designation = ?, phone = ?, visits = ? WHERE GuID = ?");
}

QString insertStaySql()
{
    // DOChk is first and TOChk eighth; writeStay's value list must keep this order.
    return QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, Address, City, State, Country, TOChk, "
                          "Company, Designation, Phone, RoomType, RoomNo, Advance, ExtraPerson, StayType, ChkOut, "
                          "Hours) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QString stayColumnsSql()
{
    // rowid is column 0, so every table column sits one index later than in the insert;
    // stayOfQuery relies on this order, and the trailing space lets the clauses below be appended
    // directly.
    return QStringLiteral("SELECT rowid, DOChk, GuID, Name, Address, City, State, Country, TOChk, Company, "
                          "Designation, Phone, RoomType, RoomNo, Advance, ExtraPerson, StayType, ChkOut, Hours "
                          "FROM CheckIn_Table ");
}

QString firstStayOfGuestSql() { return stayColumnsSql() + QStringLiteral("WHERE GuID = ? ORDER BY rowid LIMIT 1"); }
QString stayByRowSql() { return stayColumnsSql() + QStringLiteral("WHERE rowid = ?"); }
// A stay is identified by its guest ID together with its check-in date and time.
QString stayByKeySql() { return stayColumnsSql() + QStringLiteral("WHERE GuID = ? AND DOChk = ? AND TOChk = ?"); }
QString allStaysSql() { return stayColumnsSql() + QStringLiteral("ORDER BY rowid"); }
// This is read right after the insert, on the same connection and inside the same transaction, to
// get the number of the row just written.
QString lastStayRowSql() { return QStringLiteral("SELECT max(rowid) FROM CheckIn_Table"); }

// What an earlier version booked as income for a stay in house (at check-in, by extensions): its
// notes, or, older still, the stay's "Checked In" row in the ledger alone.
QString bookedSql()
{
    // The first column counts the notes whose purpose is the first bound value (the check-in), and
    // the second sums every noted amount for the stay.
    return QStringLiteral("SELECT sum(CASE WHEN Purpose = ? THEN 1 ELSE 0 END), sum(Amount) FROM StayIncome_Table "
                          "WHERE GuID = ? AND DOChk = ? AND TOChk = ?");
}
QString checkedInIncomeSql()
{
    return QStringLiteral("SELECT sum(amount) FROM tbl_accounts WHERE type_of_tran = ? AND purpose = ? "
                          "AND ref_no = ? AND dat_of_tran = ? AND name = ?");
}

QString deleteStaySql() { return QStringLiteral("DELETE FROM CheckIn_Table WHERE rowid = ?"); }

QString archiveStaySql()
{
    // The value list in archiveStay follows this column order exactly.
    return QStringLiteral("INSERT INTO CheckOut_Table (DOCheckOut, TOCheckOut, GuID, Name, Address, City, State, "
                          "Country, Company, Designation, Phone, RoomType, RoomNo, Advance, DOChk, TOChk, Balance, "
                          "BillAmount, ExtraPerson, OverHeads, RefNo) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

void setError(QString* error, const QString& text)
{
    // Callers may pass a null error pointer, and the text is then dropped.
    if (error)
        *error = text;
}

// The stored values of amounts; the first one past what the program holds stops the write.
std::optional<QVariantList> amounts(std::initializer_list<Money> values, QString* error)
{
    // Amounts that fit are converted in the order given, so callers index the result by position:
    // amounts({a, b}) gives [a.stored(), b.stored()].
    QVariantList stored;
    for (const Money value : values) {
        if (!value.withinLimit()) {
            setError(error, value.pastLimitRefusal());
            return std::nullopt;
        }
        stored << value.stored();
    }
    return stored;
}

// A missing row is kept apart from a failed read because callers act differently on each, for
// example inserting versus aborting.
enum class Lookup { Row, NoRow, Failed };

// Moves a lookup to its first row; a failed read sets the error.
Lookup firstRow(QSqlQuery& query, QString* error)
{
    // An inactive query is one that did not run, and its driver error becomes the reported reason.
    if (!query.isActive()) {
        setError(error, query.lastError().text());
        return Lookup::Failed;
    }
    // When a row exists, the query is left on it, so callers read it with value().
    return query.next() ? Lookup::Row : Lookup::NoRow;
}

// Runs the steps in one transaction, once more when another desk's transaction got in the way;
// the first failing step's reason is reported.
template <class Steps> bool inTransaction(Steps steps, QString* error)
{
    // The error pointer that Transaction::run passes to the step is ignored; each step writes to
    // the caller's error, which run also receives.
    return Transaction::run(
        Database::conn(), [&](QString*) { return steps(); }, error);
}

bool writeCustomer(const Guest& g, QString* error)
{
    QSqlQuery found = Database::select(customerSql(), { g.id });
    const Lookup lookup = firstRow(found, error);
    if (lookup == Lookup::Failed)
        return false;
    // A first visit inserts the customer with visits set to 1. A returning guest has every detail
    // overwritten with what was typed and 1 added to the stored count, so 3 becomes 4.
    if (lookup == Lookup::NoRow)
        return Database::execute(insertCustomerSql(),
            { g.id, g.name, g.address, g.city, g.state, g.country, g.company, g.designation, g.phone, 1 }, error);
    const double visits = StoredValues::number(found.value(9)) + 1;
    // finish() releases the select before the update runs on the same connection.
    found.finish();
    return Database::execute(updateCustomerSql(),
        { g.name, g.address, g.city, g.state, g.country, g.company, g.designation, g.phone, visits, g.id }, error);
}

// Writes the stay and gives it back as stored, with its row number.
// A stay is known by its guest ID and the moment it began: a second stay of one ID in the same
// second (two desks at once) would share the first one's folio.
bool momentFree(const CheckInRequest& r, QString* error)
{
    // A stay with the same guest ID, date and time refuses the write with a message, and a failed
    // read passes its error through; only the absence of a row lets the check-in go on.
    QSqlQuery found = Database::select(stayByKeySql(), { r.guest.id, r.date, r.time });
    const Lookup lookup = firstRow(found, error);
    if (lookup == Lookup::Row)
        setError(error,
            QStringLiteral("A stay of the guest %1 began at this very moment at another desk. Check in again.")
                .arg(r.guest.id));
    return lookup == Lookup::NoRow;
}

// The stay's row, with nothing paid yet: the folio writes what it has paid once a payment is posted.
std::optional<Stay> writeStay(const CheckInRequest& r, QString* error)
{
    if (!momentFree(r, error))
        return std::nullopt;
    const Guest& g = r.guest;
    // Advance is stored as zero money; the deposit is recorded on the folio by openFolio instead.
    if (!Database::execute(insertStaySql(),
            { r.date, g.id, g.name, g.address, g.city, g.state, g.country, r.time, g.company, g.designation, g.phone,
                r.roomType, r.roomNo, Money().stored(), r.extraPersons, r.stayType, r.checkOutDate, r.hours },
            error))
        return std::nullopt;
    QSqlQuery last = Database::select(lastStayRowSql());
    if (firstRow(last, error) != Lookup::Row)
        return std::nullopt;
    Stay stay;
    // Only the row number, guest and check-in moment are filled in; openFolio adds the room type,
    // room and departure before it opens the folio.
    stay.row = last.value(0).toLongLong();
    stay.guest = g;
    stay.checkedInOn = r.date;
    stay.checkedInAt = r.time;
    return stay;
}

bool writeLog(const QString& activity, const QDateTime& at, QString* error)
{
    QString reason;
    // The log's own reason is wrapped so the message says which write failed.
    if (appendUserLog(activity, at, &reason))
        return true;
    setError(error, QStringLiteral("The user log could not be written: %1").arg(reason));
    return false;
}

QString noLongerInHouse(const QString& guestId)
{
    return QStringLiteral("The guest %1 is no longer in house: another desk has checked this stay out.").arg(guestId);
}

Stay stayOfQuery(const QSqlQuery& found)
{
    // text(c) reads query column c + 1, undoing the rowid shift, so its indices follow the
    // insert's column order with DOChk at 0. Direct found.value indices count rowid: Advance is
    // found.value(14) but would be text(13).
    const auto text = [&](int column) { return found.value(column + 1).toString(); };
    Stay stay;
    stay.row = found.value(0).toLongLong();
    stay.checkedInOn = StoredValues::date(found.value(1));
    stay.checkedInAt = StoredValues::time(found.value(8));
    stay.guest = stayGuest(text);
    stay.roomType = text(11);
    stay.roomNo = text(12);
    stay.advance = Money::fromStored(found.value(14));
    stay.extraPersons = StoredValues::number(found.value(15));
    stay.stayType = text(15);
    stay.checkOutDate = StoredValues::date(found.value(17));
    stay.hours = StoredValues::number(found.value(18));
    return stay;
}

// Removes the stay being checked out. Exactly one row goes, or the check-out is undone.
bool deleteStay(const Stay& stay, QString* error)
{
    int removed = 0;
    if (!Database::execute(deleteStaySql(), { stay.row }, error, &removed))
        return false;
    // A count of zero means another desk deleted the row first, and the message names that case.
    if (removed != 1) {
        setError(error, noLongerInHouse(stay.guest.id));
        return false;
    }
    return true;
}

bool postCharges(qint64 folioNo, const QVector<FolioStore::Charge>& charges, const QDateTime& now, QString* error)
{
    // Posting stops at the first charge that fails, leaving that charge's error.
    for (const FolioStore::Charge& charge : charges)
        if (!FolioStore::Internal::postCharge(folioNo, charge, now, error))
            return false;
    return true;
}

std::optional<Money> roomPrice(const QString& roomType, QString* error)
{
    QString readError;
    const std::optional<Money> price = RoomCatalogue::priceOf(roomType, &readError);
    // A read failure is told apart from a missing price by readError rather than by the optional,
    // so an empty optional with no error is a type without a price.
    if (!readError.isEmpty()) {
        setError(
            error, QStringLiteral("The price of the room type \"%1\" could not be read.\n%2").arg(roomType, readError));
        return std::nullopt;
    }
    return price.value_or(Money()); // a room type without a price prices its nights at 0
}

QString tooLarge() { return QStringLiteral("The charges of this stay are too large for the program to hold."); }

// The charges a stay is booked for: its nights from arrival to departure (or its hours) in its
// room, at its room type's price, with the extra persons.
std::optional<QVector<FolioStore::Charge>> bookedCharges(const QString& stayType, const QString& roomType,
    const QString& roomNo, const QDate& arrival, const QDate& departure, double extraPersons, double hours,
    QString* error)
{
    // An hour stay becomes a single charge, and an empty result is reported as an amount past the
    // limit.
    if (stayType == QLatin1String(ChargeRules::kHour)) {
        const std::optional<FolioStore::Charge> charge = ChargeRules::hourStayCharge(roomNo, hours, arrival);
        if (!charge)
            setError(error, tooLarge());
        return charge ? std::optional<QVector<FolioStore::Charge>>({ *charge }) : std::nullopt;
    }
    // Any stay type other than day or hour books no charges; this gives an empty list, not a
    // failure.
    if (stayType != QLatin1String(ChargeRules::kDay))
        return QVector<FolioStore::Charge>();
    // The room price is read only for day stays, so an hour stay never needs its room type priced.
    const std::optional<Money> price = roomPrice(roomType, error);
    if (!price)
        return std::nullopt;
    const auto charges
        = ChargeRules::nightCharges(roomNo, *price, ChargeRules::nightsBetween(arrival, departure), extraPersons);
    if (!charges)
        setError(error, tooLarge());
    return charges;
}

std::optional<QVector<FolioStore::Charge>> checkInCharges(const CheckInRequest& r, QString* error)
{
    std::optional<QVector<FolioStore::Charge>> charges
        = bookedCharges(r.stayType, r.roomType, r.roomNo, r.date, r.checkOutDate, r.extraPersons, r.hours, error);
    // The discount is added as its own charge only when it is above zero; a zero or negative
    // discount adds nothing.
    if (charges && r.discount > Money())
        *charges << ChargeRules::discountCharge(r.discount, QStringLiteral("stay"));
    return charges;
}

// The stay's folio opened at check-in: its charges, and the advance taken for them.
bool openFolio(const CheckInRequest& r, const Stay& stored, const QDateTime& now, QString* error)
{
    // The stored stay carries only the guest and check-in moment, so the request's room and
    // departure are copied in before the folio key is built.
    Stay stay = stored;
    stay.roomType = r.roomType;
    stay.roomNo = r.roomNo;
    stay.checkOutDate = r.checkOutDate;
    const FolioStore::Stay folio = folioStay(stay);
    const qint64 folioNo = FolioStore::Internal::openFolio(folio, error);
    // Charges are worked out only after the folio has opened; a folio number of 0 means opening
    // failed, with its error already set.
    const std::optional<QVector<FolioStore::Charge>> charges = folioNo ? checkInCharges(r, error) : std::nullopt;
    if (!charges || !postCharges(folioNo, *charges, now, error))
        return false;
    // A deposit is taken only when the request sends it to accounts and it is above zero;
    // otherwise the folio opens with its charges alone.
    const Money advance = r.toAccounts ? r.advance.value_or(Money()) : Money();
    if (advance <= Money())
        return true;
    const FolioStore::Payment deposit { r.payMethod, advance, QString(), false };
    const FolioStore::Internal::Booking booking { QString::fromLatin1(Ledger::kCheckedIn),
        ChargeRules::checkInReference(r.guest.id, now.date()) };
    return FolioStore::Internal::takePayment(folioNo, folio, deposit, booking, now, error);
}

// The lines a check-out gives back: the nights from the departure on, and a whole-stay room
// charge of an earlier version that covers more nights than were stayed (its stayed nights are
// then charged one by one).
struct NightsCovered {
    // Maps each night to the numbers of the reversible, non-tax lines charged for it.
    QMap<QDate, QVector<qint64>> dated;
    QVector<qint64> wholeStay; // open room charges of several nights, without a date
    qint64 wholeStayNights = 0;
};

NightsCovered nightsCovered(const FolioStore::Folio& folio)
{
    NightsCovered covered;
    covered.dated = Internal::chargedNights(folio);
    for (const FolioStore::Line& line : folio.lines)
        if (line.kind == QLatin1String(FolioStore::kRoomCharge) && !line.night.isValid() && line.nights > 0
            && folio.canReverse(line.no)) {
            covered.wholeStay << line.no;
            covered.wholeStayNights += line.nights;
        }
    return covered;
}

bool planDayStay(
    const Stay& stay, const FolioStore::Folio& folio, const QDateTime& now, CheckOutPlan& plan, QString* error)
{
    // Departure is today, but never earlier than the day after arrival, so a same-day check-out is
    // planned as if the guest left the next day.
    const QDate departure = std::max(now.date(), stay.checkedInOn.addDays(1));
    const QVector<QDate> stayed = ChargeRules::nightsBetween(stay.checkedInOn, departure);
    plan.nights = static_cast<int>(stayed.size());
    NightsCovered covered = nightsCovered(folio);
    // Whole-stay charges are given back only when they cover more nights than were stayed.
    // wholeStayNights is then zeroed so each stayed night is charged one by one below: 5 nights
    // booked and 3 stayed reverses the 5-night line and adds 3 nightly charges.
    if (covered.wholeStayNights > plan.nights) {
        plan.givenBack << covered.wholeStay;
        covered.wholeStayNights = 0;
    }
    // Every dated night from the departure day on is given back.
    for (auto night = covered.dated.cbegin(); night != covered.dated.cend(); ++night)
        if (night.key() >= departure)
            plan.givenBack << night.value();
    const std::optional<Money> price = roomPrice(stay.roomType, error);
    if (!price)
        return false;
    QVector<QDate> uncharged;
    // A stayed night is charged only when no dated line covers it and it lies past the nights a
    // kept whole-stay charge covers. A kept 2-night charge from the 10th covers the 10th and 11th
    // (daysTo 0 and 1), so the 12th (daysTo 2) is charged.
    for (const QDate& night : stayed)
        if (!covered.dated.contains(night) && stay.checkedInOn.daysTo(night) >= covered.wholeStayNights)
            uncharged << night;
    if (!uncharged.isEmpty()) {
        const auto nights = ChargeRules::nightCharges(stay.roomNo, *price, uncharged, stay.extraPersons);
        if (!nights) {
            setError(error, tooLarge());
            return false;
        }
        plan.added << *nights;
    }
    // A guest leaving before the day booked is not late; one leaving on it or after may be.
    plan.lateHours = now.date() >= stay.checkOutDate ? ChargeRules::LateHours(now) : 0;
    // A late-hours charge is added only when its amount is above zero, so zero late hours add
    // nothing.
    if (ChargeRules::ExtraHoursCharge(plan.lateHours) > Money())
        plan.added << ChargeRules::lateHoursCharge(stay.roomNo, plan.lateHours);
    return true;
}

std::optional<CheckOutPlan> planOnFolio(const Stay& stay, const FolioStore::Folio& folio, const QDateTime& now,
    std::optional<Money> overHeads, QString* error)
{
    CheckOutPlan plan;
    plan.folioNo = folio.no;
    // Day stays are replanned night by night. A type that is neither day nor hour gets any
    // non-zero typed overheads as one room charge. An hour stay gets nothing added here.
    if (stay.stayType == QLatin1String(ChargeRules::kDay)) {
        if (!planDayStay(stay, folio, now, plan, error))
            return std::nullopt;
    } else if (stay.stayType != QLatin1String(ChargeRules::kHour) && overHeads && *overHeads != Money()) {
        FolioStore::Charge charge;
        charge.kind = QString::fromLatin1(FolioStore::kRoomCharge);
        charge.description = QStringLiteral("Room %1, at check-out").arg(stay.roomNo);
        charge.unitAmount = *overHeads;
        plan.added << charge;
    }
    const std::optional<QVector<FolioStore::Line>> change
        = FolioStore::preview(folio, plan.givenBack, plan.added, error);
    if (!change)
        return std::nullopt;
    plan.lines = *change;
    plan.adjustment = FolioStore::totalsOf(*change).charges;
    plan.charges = folio.totals.charges + plan.adjustment;
    plan.received = folio.totals.received;
    // Only the new charges total is checked against the limit, because the received total is
    // unchanged by the plan.
    if (!plan.charges.withinLimit()) {
        setError(error, plan.charges.pastLimitRefusal());
        return std::nullopt;
    }
    return plan;
}

std::optional<FolioStore::Folio> readFolio(qint64 folioNo, QString* error)
{
    std::optional<FolioStore::Folio> folio = FolioStore::readByNo(folioNo, error);
    // A read that succeeds but returns folio number 0 found no such folio, and that is turned into
    // an error here.
    if (folio && folio->no == 0) {
        setError(error, QStringLiteral("The folio %1 is not in the database.").arg(folioNo));
        return std::nullopt;
    }
    return folio;
}

// The settlement at check-out: the guest pays what is due, or is paid back what is owed to them.
// Anything left either way stays on the folio only with an Administrator's reason.
bool settle(const CheckOutRequest& r, const CheckOutPlan& plan, const QDateTime& now, const QString& reference,
    Money* left, QString* error)
{
    const Money balance = plan.balance();
    // A negative balance means more was received than charged.
    const bool owedToGuest = balance < Money();
    const Money due = owedToGuest ? -balance : balance;
    // settled is always a non-negative amount in the direction owed. A balance of -50 makes due 50
    // and allows settling anything from 0 to 50.
    if (r.settled < Money() || r.settled > due) {
        setError(error,
            QStringLiteral("The amount %1 must be between 0 and %2.")
                .arg(owedToGuest ? QStringLiteral("paid back") : QStringLiteral("paid"), due.text()));
        return false;
    }
    *left = owedToGuest ? balance + r.settled : balance - r.settled;
    // Any remainder needs both the Administrator right and a non-blank reason; if either is
    // missing, the check-out is refused.
    if (*left != Money() && (!Rights::holds(Rights::Holder::Administrator) || r.owedReason.trimmed().isEmpty())) {
        setError(error,
            *left > Money()
                ? QStringLiteral("%1 is still due. Only an Administrator may check a guest out owing money, with "
                                 "the reason.")
                      .arg(left->text())
                : QStringLiteral("%1 is owed to the guest. Pay it back, or an Administrator keeps it as the "
                                 "guest's credit with the reason.")
                      .arg((-*left).text()));
        return false;
    }
    // Settling nothing posts no payment, so no pay method is needed.
    if (r.settled == Money())
        return true;
    if (r.payMethod.trimmed().isEmpty()) {
        setError(error,
            QStringLiteral("Choose how the balance is %1.")
                .arg(owedToGuest ? QStringLiteral("paid back") : QStringLiteral("paid")));
        return false;
    }
    const FolioStore::Stay stay = folioStay(r.stay);
    const FolioStore::Payment payment { r.payMethod, r.settled, QString(), owedToGuest };
    // A refund is booked with no reference, while a payment is booked under the check-out
    // reference, which archiveStay also stores.
    const FolioStore::Internal::Booking booking = owedToGuest
        ? FolioStore::Internal::Booking { QString::fromLatin1(FolioStore::kFolioRefund), {} }
        : FolioStore::Internal::Booking { QString::fromLatin1(Ledger::kPayAtCheckout), reference };
    return FolioStore::Internal::takePayment(plan.folioNo, stay, payment, booking, now, error);
}

bool postPlan(const CheckOutPlan& plan, const QDateTime& now, QString* error)
{
    // Every reversed line gets the same reason, naming today's date.
    const QString reason = QStringLiteral("Not stayed: left on %1").arg(Formats::date(now.date()));
    for (const qint64 lineNo : plan.givenBack)
        if (!FolioStore::Internal::reverseLine(plan.folioNo, lineNo, reason, now, error))
            return false;
    return postCharges(plan.folioNo, plan.added, now, error);
}

bool archiveStay(
    const CheckOutRequest& r, const CheckOutPlan& plan, Money left, const QString& reference, QString* error)
{
    const Stay& s = r.stay;
    // n holds the stored forms in the order listed: 0 balance, 1 received, 2 left, 3 charges. The
    // insert puts received in Advance, left in Balance, charges in BillAmount and balance in
    // OverHeads.
    const auto n = amounts({ plan.balance(), plan.received, left, plan.charges }, error);
    if (!n)
        return false;
    const Guest& g = s.guest;
    // Extra persons are archived only for day stays; every other type stores 0.
    const double extraPersons = s.stayType == QLatin1String(ChargeRules::kDay) ? s.extraPersons : 0;
    return Database::execute(archiveStaySql(),
        { r.date, r.time, g.id, g.name, g.address, g.city, g.state, g.country, g.company, g.designation, g.phone,
            s.roomType, s.roomNo, n->at(1), s.checkedInOn, s.checkedInAt, n->at(2), n->at(3), extraPersons, n->at(0),
            reference },
        error);
}

std::optional<Money> bookedByAnEarlierVersion(const Stay& s, QString* error)
{
    const QString checkedIn = QString::fromLatin1(Ledger::kCheckedIn);
    QSqlQuery noted = Database::select(bookedSql(), { checkedIn, s.guest.id, s.checkedInOn, s.checkedInAt });
    if (firstRow(noted, error) != Lookup::Row)
        return std::nullopt;
    // Counting the check-in notes tells a stay the earlier version noted apart from one booked
    // only in the ledger. A noted check-in makes the note sum the whole answer; otherwise the
    // notes are added to the ledger's Checked In income row for the stay.
    const bool checkInNoted = noted.value(0).toLongLong() > 0;
    const Money booked = Money::fromStored(noted.value(1));
    noted.finish();
    if (checkInNoted)
        return booked;
    QSqlQuery row = Database::select(checkedInIncomeSql(),
        { QString::fromLatin1(Ledger::kIncome), checkedIn, ChargeRules::checkInReference(s.guest.id, s.checkedInOn),
            s.checkedInOn, s.guest.name });
    if (firstRow(row, error) == Lookup::Failed)
        return std::nullopt;
    return booked + Money::fromStored(row.value(0));
}

// A stay without a folio: its booked charges as the program priced them then (without taxes), a
// stay it did not price charged what it had paid, and what it had paid as paid before the folio.
// What was taken but never booked (an earlier version booked it only at check-out) is booked now.
bool bringStayOnFolio(const Stay& stay, qint64 folioNo, const QDateTime& now, QString* error)
{
    const bool dayStay = stay.stayType == QLatin1String(ChargeRules::kDay);
    QString readError;
    // A day stay whose room type has no price is refused before anything is posted, with a
    // separate message from a read failure.
    if (dayStay && !RoomCatalogue::priceOf(stay.roomType, &readError)) {
        setError(error,
            readError.isEmpty()
                ? QStringLiteral("The room type \"%1\" of this stay has no price, so its folio cannot be made. Give "
                                 "the room type a price and choose the guest again.")
                      .arg(stay.roomType)
                : readError);
        return false;
    }
    std::optional<QVector<FolioStore::Charge>> charges = bookedCharges(stay.stayType, stay.roomType, stay.roomNo,
        stay.checkedInOn, stay.checkOutDate, stay.extraPersons, stay.hours, error);
    if (!charges)
        return false;
    // A stay that priced to nothing but had an advance is charged that advance as one room charge,
    // so the folio's charges match what was paid.
    if (charges->isEmpty() && stay.advance > Money()) {
        FolioStore::Charge paidFor;
        paidFor.kind = QString::fromLatin1(FolioStore::kRoomCharge);
        paidFor.description = QStringLiteral("Room %1, priced before the folio").arg(stay.roomNo);
        paidFor.unitAmount = stay.advance;
        *charges << paidFor;
    }
    // This applies to every charge, including the paid-for one added above.
    for (FolioStore::Charge& charge : *charges)
        charge.withTaxes = false;
    if (!postCharges(folioNo, *charges, now, error))
        return false;
    if (stay.advance <= Money())
        return true;
    const std::optional<Money> booked = bookedByAnEarlierVersion(stay, error);
    // The full advance is recorded on the folio as an earlier payment, however much of it the
    // ledger already holds.
    if (!booked || !FolioStore::Internal::bringEarlierPayment(folioNo, stay.advance, now, error))
        return false;
    // Only the part of the advance not yet booked goes to the ledger, with booked clamped to
    // between 0 and the advance. An advance of 500 with 300 booked appends 200; with 700 booked it
    // appends nothing.
    const Money unbooked = stay.advance - std::clamp(*booked, Money(), stay.advance);
    return unbooked <= Money()
        || Ledger::append(
            { QString::fromLatin1(Ledger::kIncome), ChargeRules::checkOutReference(stay.guest.id, now.date()),
                now.date(), stay.guest.name, QString::fromLatin1(Ledger::kPayAtCheckout), unbooked },
            error);
}

// The folio store opens a folio for a stay in house that has none: it is one of an earlier version.
bool openEarlierStay(qint64 folioNo, const FolioStore::Stay& key, const QDateTime& now, QString* error)
{
    // The stay row is found again by the guest ID and check-in moment in the folio store's key.
    QSqlQuery found = Database::select(stayByKeySql(), { key.guestId, key.checkedInOn, key.checkedInAt });
    if (firstRow(found, error) != Lookup::Row)
        return false;
    const Stay stay = stayOfQuery(found);
    found.finish();
    return bringStayOnFolio(stay, folioNo, now, error);
}

// Initializing this constant registers openEarlierStay with the folio store when the program
// loads; the comma expression yields true so the call can sit at namespace scope.
const bool kEarlierStaysOpened = (FolioStore::setEarlierStayOpening(&openEarlierStay), true);

// A check-in's deposit is booked under the check-in's reference, a settlement at check-out under
// the check-out's, each on the day the line was posted.
QVector<FolioStore::Internal::Booking> stayBookings(const FolioStore::Stay& stay, const FolioStore::Line& line)
{
    // Both bookings are offered for any line; the day the line was posted picks the reference, so
    // a deposit is looked up under its own day's check-in reference.
    return { { QString::fromLatin1(Ledger::kCheckedIn), ChargeRules::checkInReference(stay.guestId, line.postedOn) },
        { QString::fromLatin1(Ledger::kPayAtCheckout), ChargeRules::checkOutReference(stay.guestId, line.postedOn) } };
}

// Registered the same way as kEarlierStaysOpened.
const bool kStayBookingsKnown = (FolioStore::setOtherBookings(&stayBookings), true);

} // namespace

FolioStore::Stay folioStay(const Stay& stay)
{
    const Guest& g = stay.guest;
    // openEarlierStay looks the stay up by guestId, checkedInOn and checkedInAt; the other fields
    // describe the stay on the folio.
    return FolioStore::Stay { g.id, stay.checkedInOn, stay.checkedInAt, g.name, g.address, g.city, g.state, g.country,
        g.company, stay.roomType, stay.roomNo, stay.checkOutDate };
}

Guest stayGuest(const std::function<QString(int)>& columnText)
{
    // columnText indices follow CheckIn_Table's column order with DOChk at 0, skipping TOChk at 7.
    return Guest { columnText(1), columnText(2), columnText(3), columnText(4), columnText(5), columnText(6),
        columnText(8), columnText(9), columnText(10) };
}

QVector<TextRules::Field> guestFields(const Guest& g)
{
    // guestFault blanks fields[GuestId], so that index must stay on the ID entry.
    return { { QStringLiteral("the guest's ID"), g.id, TextRules::kShort },
        { QStringLiteral("the guest's name"), g.name, TextRules::kName },
        { QStringLiteral("the guest's address"), g.address, TextRules::kAddress },
        { QStringLiteral("the guest's city"), g.city, TextRules::kShort },
        { QStringLiteral("the guest's state"), g.state, TextRules::kShort },
        { QStringLiteral("the guest's country"), g.country, TextRules::kShort },
        { QStringLiteral("the guest's company"), g.company, TextRules::kName },
        { QStringLiteral("the guest's designation"), g.designation, TextRules::kShort },
        { QStringLiteral("the guest's telephone"), g.phone, TextRules::kShort } };
}

std::optional<TextRules::Fault> guestFault(const Guest& guest, bool withId)
{
    QVector<TextRules::Field> fields = guestFields(guest);
    if (!withId)
        fields[GuestId].text.clear();
    return TextRules::check(fields);
}

bool guestRefused(const Guest& guest, bool withId, QString* error)
{
    const std::optional<TextRules::Fault> fault = guestFault(guest, withId);
    if (fault)
        setError(error, fault->message);
    // Returns true when the guest is refused.
    return fault.has_value();
}

std::optional<Guest> findCustomer(const QString& guestId, QString* error)
{
    QSqlQuery found = Database::select(customerSql(), { guestId });
    if (firstRow(found, error) != Lookup::Row)
        return std::nullopt;
    // These columns follow customerSql's order; visits (column 9) is not part of a Guest.
    return Guest { found.value(0).toString(), found.value(1).toString(), found.value(2).toString(),
        found.value(3).toString(), found.value(4).toString(), found.value(5).toString(), found.value(6).toString(),
        found.value(7).toString(), found.value(8).toString() };
}

QString changedElsewhere() { return QStringLiteral("This stay was changed at another desk; choose it again."); }

namespace Internal
{

bool stillAsRead(const Stay& stay, QString* error)
{
    QSqlQuery found = Database::select(stayByRowSql(), { stay.row });
    const Lookup lookup = firstRow(found, error);
    if (lookup == Lookup::Failed)
        return false;
    // A missing row compares as an empty Stay and fails the same-stay test below.
    const Stay stored = lookup == Lookup::Row ? stayOfQuery(found) : Stay();
    // A row number freed by a check-out may be given to the next stay: it is the same stay only
    // with the same guest ID and moment of check-in.
    const bool sameStay = lookup == Lookup::Row && stored.guest.id == stay.guest.id
        && stored.checkedInOn == stay.checkedInOn && stored.checkedInAt == stay.checkedInAt;
    if (!sameStay) {
        setError(error, noLongerInHouse(stay.guest.id));
        return false;
    }
    // Any other difference, such as a changed room or departure, means the row was edited since it
    // was read.
    if (stored != stay) {
        setError(error, changedElsewhere());
        return false;
    }
    return true;
}

QMap<QDate, QVector<qint64>> chargedNights(const FolioStore::Folio& folio)
{
    QMap<QDate, QVector<qint64>> nights;
    for (const FolioStore::Line& line : folio.lines)
        if (line.night.isValid() && line.kind != QLatin1String(FolioStore::kTax) && folio.canReverse(line.no))
            nights[line.night] << line.no;
    return nights;
}

} // namespace Internal

std::optional<CheckInQuote> quoteCheckIn(const CheckInRequest& request, QString* error)
{
    // The request is priced twice. The first pass, without the discount, gives the charges before
    // it; the second, with it, gives the lines, taxes and total due. Each step runs only if the
    // one before it succeeded, so the first error stands.
    CheckInRequest undiscounted = request;
    undiscounted.discount = Money();
    const auto stay = checkInCharges(undiscounted, error);
    const auto charges = stay ? checkInCharges(request, error) : std::nullopt;
    const auto before = charges ? FolioStore::quote(*stay, request.guest.country, error) : std::nullopt;
    const auto due = before ? FolioStore::quote(*charges, request.guest.country, error) : std::nullopt;
    if (!due)
        return std::nullopt;
    return CheckInQuote { due->lines, before->charges, due->taxes, due->total() };
}

bool checkIn(const CheckInRequest& request, QString* error)
{
    // Guest text is checked before the transaction, so a refused guest never starts one.
    if (guestRefused(request.guest, true, error))
        return false;
    // This single reading dates the reservation's end, the folio postings and the log entry.
    const QDateTime now = Clock::now();
    return inTransaction(
        [&] {
            // The right is checked inside the transaction, so a retry checks it again.
            if (!Rights::check(Rights::Holder::Desk, QStringLiteral("check a guest in"), error))
                return false;
            const std::optional<Stay> stay = writeStay(request, error);
            // momentFree inside writeStay refuses a duplicate check-in moment before the customer
            // record is touched.
            if (!stay || !writeCustomer(request.guest, error))
                return false;
            if (request.reservation
                && !ReservationBook::endInTransaction(
                    request.reservation, ReservationBook::Status::CheckedIn, {}, now, error))
                return false;
            return openFolio(request, *stay, now, error) && writeLog(QStringLiteral("Add Guest Record"), now, error);
        },
        error);
}

QVector<Stay> staysInHouse(QString* error)
{
    QSqlQuery found = Database::select(allStaysSql());
    QVector<Stay> stays;
    // A failed read returns an empty list with the error set; adoptStaysInHouse tells this apart
    // from no stays by the error text.
    if (!found.isActive()) {
        setError(error, found.lastError().text());
        return stays;
    }
    while (found.next())
        stays << stayOfQuery(found);
    return stays;
}

std::optional<Stay> findStay(const QString& guestId, QString* error)
{
    // Only the oldest stay with that guest ID is returned.
    QSqlQuery found = Database::select(firstStayOfGuestSql(), { guestId });
    if (firstRow(found, error) != Lookup::Row)
        return std::nullopt;
    return stayOfQuery(found);
}

std::optional<CheckOutPlan> planCheckOut(
    const Stay& stay, const QDateTime& now, std::optional<Money> typedOverHeads, QString* error)
{
    std::optional<FolioStore::Folio> folio = FolioStore::read(folioStay(stay), error);
    // A stay with no folio (number 0) is adopted in its own transaction, which opens and fills the
    // folio, and the folio is then read again.
    if (folio && folio->no == 0)
        folio = adoptStay(stay, error) ? FolioStore::read(folioStay(stay), error) : std::nullopt;
    if (!folio)
        return std::nullopt;
    return planOnFolio(stay, *folio, now, typedOverHeads, error);
}

TextRules::Field owedReasonField(const QString& reason)
{
    return { QStringLiteral("the reason the balance is left"), reason, TextRules::kPurpose };
}

bool checkOut(const CheckOutRequest& request, QString* error)
{
    // The reason's text is checked first, even when no balance will be left.
    if (const QString refused = TextRules::refusal(owedReasonField(request.owedReason)); !refused.isEmpty()) {
        setError(error, refused);
        return false;
    }
    const QDateTime now = Clock::now();
    // The reference uses today's date and is the same one passed to settle and archiveStay.
    const QString reference = ChargeRules::checkOutReference(request.stay.guest.id, now.date());
    return inTransaction(
        [&] {
            // Inside the transaction, stillAsRead refuses if another desk has checked out or
            // edited the stay since it was shown.
            if (!Rights::check(Rights::Holder::Desk, QStringLiteral("check a guest out"), error)
                || !Internal::stillAsRead(request.stay, error))
                return false;
            const qint64 folioNo = FolioStore::Internal::folioOf(folioStay(request.stay), error);
            const std::optional<FolioStore::Folio> folio = folioNo ? readFolio(folioNo, error) : std::nullopt;
            const std::optional<CheckOutPlan> plan
                = folio ? planOnFolio(request.stay, *folio, now, request.overHeads, error) : std::nullopt;
            if (!plan)
                return false;
            // The plan is rebuilt here, and its balance must equal the one the clerk saw, so any
            // posting made since then refuses the check-out.
            if (plan->balance() != request.balanceShown) {
                setError(error,
                    QStringLiteral("The folio of this stay changed since it was shown: its balance is now %1. "
                                   "Choose the guest again and look at it before checking out.")
                        .arg(plan->balance().text()));
                return false;
            }
            Money left;
            // The steps run in order: plan lines, settlement, closing with the reason, archive,
            // delete, log, then marking the room dirty. The first one that fails stops the chain
            // with its error.
            return postPlan(*plan, now, error) && settle(request, *plan, now, reference, &left, error)
                && FolioStore::Internal::close(folioNo, now, request.owedReason.trimmed(), error)
                && archiveStay(request, *plan, left, reference, error) && deleteStay(request.stay, error)
                && writeLog(QStringLiteral("Check Out"), now, error)
                && HousekeepingStore::markDirtyAtCheckOut(Database::conn(), request.stay.roomNo, now, error);
        },
        error);
}

bool adoptStay(const Stay& stay, QString* error)
{
    // folioOf returns the stay's folio number and opens one through openEarlierStay when the stay
    // has none; 0 means failure.
    return inTransaction([&] { return FolioStore::Internal::folioOf(folioStay(stay), error) > 0; }, error);
}

bool adoptStaysInHouse(QString* error)
{
    const QDateTime now = Clock::now();
    QString readError;
    const QVector<Stay> stays = staysInHouse(&readError);
    if (!readError.isEmpty()) {
        setError(error, readError);
        return false;
    }
    for (const Stay& stay : stays) {
        bool opened = false;
        // opened reports a folio made just now, which already carries the advance through
        // bringStayOnFolio, so it is skipped.
        const qint64 folioNo = FolioStore::Internal::folioOf(folioStay(stay), error, &opened);
        if (folioNo == 0)
            return false;
        if (opened)
            continue;
        // A folio of an earlier version missed what extensions took: the stay's row has it.
        const std::optional<FolioStore::Folio> folio = readFolio(folioNo, error);
        if (!folio)
            return false;
        // The row's advance minus what the folio has received is what extensions took that the
        // folio lacks. An advance of 800 with 500 received brings 300.
        const Money missed = stay.advance - folio->totals.received;
        if (missed > Money() && !FolioStore::Internal::bringEarlierPayment(folioNo, missed, now, error))
            return false;
    }
    return true;
}

} // namespace StayStore
