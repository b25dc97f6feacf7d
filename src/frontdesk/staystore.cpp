#include "frontdesk/staystore.h"

#include "accounts/ledger.h"
#include "data/amounts.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/transaction.h"
#include "data/userlog.h"
#include "frontdesk/chargerules.h"
#include "rooms/reservationbook.h"

#include <QSqlError>
#include <QSqlQuery>

namespace StayStore
{
namespace
{

QString customerSql()
{
    return QStringLiteral("SELECT GuID, cus_name, address, city, state, country, company, designation, phone, visits "
                          "FROM tbl_Cust_Info WHERE GuID = ? ORDER BY rowid LIMIT 1");
}

QString insertCustomerSql()
{
    return QStringLiteral("INSERT INTO tbl_Cust_Info (GuID, cus_name, address, city, state, country, company, "
                          "designation, phone, visits) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QString updateCustomerSql()
{
    return QStringLiteral("UPDATE tbl_Cust_Info SET cus_name = ?, address = ?, city = ?, state = ?, country = ?, "
                          "company = ?, designation = ?, phone = ?, visits = ? WHERE GuID = ?");
}

QString insertStaySql()
{
    return QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, Address, City, State, Country, TOChk, "
                          "Company, Designation, Phone, RoomType, RoomNo, Advance, ExtraPerson, StayType, ChkOut, "
                          "Hours) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QString staySql()
{
    return QStringLiteral("SELECT rowid, DOChk, GuID, Name, Address, City, State, Country, TOChk, Company, "
                          "Designation, Phone, RoomType, RoomNo, Advance, ExtraPerson, StayType, ChkOut, Hours "
                          "FROM CheckIn_Table WHERE GuID = ? ORDER BY rowid LIMIT 1");
}

QString deleteStaySql() { return QStringLiteral("DELETE FROM CheckIn_Table WHERE rowid = ?"); }

QString archiveStaySql()
{
    return QStringLiteral("INSERT INTO CheckOut_Table (DOCheckOut, TOCheckOut, GuID, Name, Address, City, State, "
                          "Country, Company, Designation, Phone, RoomType, RoomNo, Advance, DOChk, TOChk, Balance, "
                          "BillAmount, ExtraPerson, OverHeads, RefNo) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// A stored amount as the screens show it; a text put there from outside is shown as it is.
QString storedNumberText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    const int type = value.metaType().id();
    const bool numeric = type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double;
    return numeric ? Formats::numberText(value.toDouble()) : value.toString();
}

QDate dateOf(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QDate ? value.toDate() : Formats::parseDate(value.toString());
}

QTime timeOf(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QTime ? value.toTime() : Formats::parseTime(value.toString());
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The values of number columns, each text read as TextNumber reads it. The first text holding a
// number the program cannot keep exactly stops the write, with the reason quoting that text.
std::optional<QVariantList> numbers(const QStringList& texts, QString* error)
{
    QVariantList values;
    for (const QString& text : texts) {
        const Amounts::Reading reading = Amounts::readLeading(text);
        if (!reading.held()) {
            setError(error, Amounts::refusal(reading));
            return std::nullopt;
        }
        values << reading.value;
    }
    return values;
}

enum class Lookup { Row, NoRow, Failed };

// Moves a lookup to its first row; a failed read sets the error.
Lookup firstRow(QSqlQuery& query, QString* error)
{
    if (!query.isActive()) {
        setError(error, query.lastError().text());
        return Lookup::Failed;
    }
    return query.next() ? Lookup::Row : Lookup::NoRow;
}

// Runs the steps in one transaction, once more when another desk's transaction got in the way;
// the first failing step's reason is reported.
template <class Steps> bool inTransaction(Steps steps, QString* error)
{
    return Transaction::run(
        Database::conn(), [&](QString*) { return steps(); }, error);
}

bool writeCustomer(const Guest& g, QString* error)
{
    QSqlQuery found = Database::select(customerSql(), { g.id });
    const Lookup lookup = firstRow(found, error);
    if (lookup == Lookup::Failed)
        return false;
    if (lookup == Lookup::NoRow)
        return Database::execute(insertCustomerSql(),
            { g.id, g.name, g.address, g.city, g.state, g.country, g.company, g.designation, g.phone, 1 }, error);
    const double visits = ChargeRules::TextNumber(found.value(9).toString()) + 1;
    found.finish();
    return Database::execute(updateCustomerSql(),
        { g.name, g.address, g.city, g.state, g.country, g.company, g.designation, g.phone, visits, g.id }, error);
}

bool writeStay(const CheckInRequest& r, QString* error)
{
    const auto n = numbers({ r.advance, r.extraPersons, r.hours }, error);
    if (!n)
        return false;
    const Guest& g = r.guest;
    return Database::execute(insertStaySql(),
        { r.date, g.id, g.name, g.address, g.city, g.state, g.country, r.time, g.company, g.designation, g.phone,
            r.roomType, r.roomNo, n->at(0), n->at(1), r.stayType, r.checkOutDate, n->at(2) },
        error);
}

bool writeLog(const QString& activity, const QDateTime& at, QString* error)
{
    QString reason;
    if (appendUserLog(activity, at, &reason))
        return true;
    setError(error, QStringLiteral("The user log could not be written: %1").arg(reason));
    return false;
}

bool archiveStay(const CheckOutRequest& r, const QString& reference, QString* error)
{
    // The over heads first: they are what the clerk typed, the rest are worked out from them.
    const Stay& s = r.stay;
    const auto n = numbers({ r.overHeads, s.advance, r.balance, r.billAmount, r.extraPersons }, error);
    if (!n)
        return false;
    const Guest& g = s.guest;
    return Database::execute(archiveStaySql(),
        { r.date, r.time, g.id, g.name, g.address, g.city, g.state, g.country, g.company, g.designation, g.phone,
            s.roomType, s.roomNo, n->at(1), s.checkedInOn, s.checkedInAt, n->at(2), n->at(3), n->at(4), n->at(0),
            reference },
        error);
}

QString noLongerInHouse(const QString& guestId)
{
    return QStringLiteral("The guest %1 is no longer in house: another desk has checked this stay out.").arg(guestId);
}

// Removes the stay being checked out: the guest's first stay, if it is still the one that was read
// (another desk may have checked it out, and the guest may even be in again since). Exactly one
// row goes, or the check-out is undone.
bool deleteStay(const Stay& stay, QString* error)
{
    QSqlQuery found = Database::select(staySql(), { stay.guest.id });
    const Lookup lookup = firstRow(found, error);
    if (lookup == Lookup::Failed)
        return false;
    const bool sameStay = lookup == Lookup::Row && dateOf(found.value(1)) == stay.checkedInOn
        && timeOf(found.value(8)) == stay.checkedInAt;
    if (!sameStay) {
        setError(error, noLongerInHouse(stay.guest.id));
        return false;
    }
    const qint64 rowid = found.value(0).toLongLong();
    found.finish();
    int removed = 0;
    if (!Database::execute(deleteStaySql(), { rowid }, error, &removed))
        return false;
    if (removed != 1) {
        setError(error, noLongerInHouse(stay.guest.id));
        return false;
    }
    return true;
}

bool writeCheckOutLedger(const CheckOutRequest& r, const QString& reference, QString* error)
{
    const QString income = QString::fromLatin1(Ledger::kIncome);
    const QString& name = r.stay.guest.name;
    if (!r.overHeads.isEmpty() && ChargeRules::TextNumber(r.overHeads) >= 0
        && !Ledger::append(
            { income, reference, r.date, name, QString::fromLatin1(Ledger::kCheckOutOverHeads), r.overHeads }, error))
        return false;
    return !r.toAccounts
        || Ledger::append(
            { income, reference, r.date, name, QString::fromLatin1(Ledger::kPayAtCheckout), r.stay.advance }, error);
}

} // namespace

Guest stayGuest(const std::function<QString(int)>& columnText)
{
    return Guest { columnText(1), columnText(2), columnText(3), columnText(4), columnText(5), columnText(6),
        columnText(8), columnText(9), columnText(10) };
}

std::optional<Guest> findCustomer(const QString& guestId, QString* error)
{
    QSqlQuery found = Database::select(customerSql(), { guestId });
    if (firstRow(found, error) != Lookup::Row)
        return std::nullopt;
    return Guest { found.value(0).toString(), found.value(1).toString(), found.value(2).toString(),
        found.value(3).toString(), found.value(4).toString(), found.value(5).toString(), found.value(6).toString(),
        found.value(7).toString(), found.value(8).toString() };
}

bool checkIn(const CheckInRequest& request, QString* error)
{
    const QDateTime now = Clock::now();
    return inTransaction(
        [&] {
            if (!writeStay(request, error) || !writeCustomer(request.guest, error))
                return false;
            const Ledger::Row income { QString::fromLatin1(Ledger::kIncome),
                ChargeRules::checkInReference(request.guest.id, now.date()), request.date, request.guest.name,
                QString::fromLatin1(Ledger::kCheckedIn), request.advance };
            if (request.toAccounts && !Ledger::append(income, error))
                return false;
            if (request.reservation
                && !ReservationBook::endInTransaction(
                    request.reservation, ReservationBook::Status::CheckedIn, {}, now, error))
                return false;
            return writeLog(QStringLiteral("Add Guest Record"), now, error);
        },
        error);
}

Stay stayOfRow(const std::function<QVariant(int)>& columnValue)
{
    const auto text = [&](int column) { return columnValue(column).toString(); };
    Stay stay;
    stay.checkedInOn = dateOf(columnValue(0));
    stay.checkedInAt = timeOf(columnValue(7));
    stay.guest = stayGuest(text);
    stay.roomType = text(11);
    stay.roomNo = text(12);
    stay.advance = storedNumberText(columnValue(13));
    stay.extraPersons = storedNumberText(columnValue(14));
    stay.stayType = text(15);
    stay.checkOutDate = dateOf(columnValue(16));
    stay.hours = storedNumberText(columnValue(17));
    return stay;
}

std::optional<Stay> findStay(const QString& guestId, QString* error)
{
    QSqlQuery found = Database::select(staySql(), { guestId });
    if (firstRow(found, error) != Lookup::Row)
        return std::nullopt;
    return stayOfRow([&](int column) { return found.value(column + 1); }); // after the rowid
}

bool checkOut(const CheckOutRequest& request, QString* error)
{
    const QDateTime now = Clock::now();
    const QString guestId = request.stay.guest.id;
    const QString reference = ChargeRules::checkOutReference(guestId, now.date());
    return inTransaction(
        [&] {
            return archiveStay(request, reference, error) && writeCheckOutLedger(request, reference, error)
                && deleteStay(request.stay, error) && writeLog(QStringLiteral("Check Out"), now, error);
        },
        error);
}

} // namespace StayStore
