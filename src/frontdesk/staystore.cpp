#include "frontdesk/staystore.h"

#include "accounts/ledger.h"
#include "data/amounts.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/storedvalues.h"
#include "data/transaction.h"
#include "data/userlog.h"
#include "frontdesk/chargerules.h"
#include "rooms/housekeepingstore.h"
#include "rooms/reservationbook.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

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

QString stayColumnsSql()
{
    return QStringLiteral("SELECT rowid, DOChk, GuID, Name, Address, City, State, Country, TOChk, Company, "
                          "Designation, Phone, RoomType, RoomNo, Advance, ExtraPerson, StayType, ChkOut, Hours "
                          "FROM CheckIn_Table ");
}

QString firstStayOfGuestSql() { return stayColumnsSql() + QStringLiteral("WHERE GuID = ? ORDER BY rowid LIMIT 1"); }
QString stayByRowSql() { return stayColumnsSql() + QStringLiteral("WHERE rowid = ?"); }
QString allStaysSql() { return stayColumnsSql() + QStringLiteral("ORDER BY rowid"); }
QString lastStayRowSql() { return QStringLiteral("SELECT max(rowid) FROM CheckIn_Table"); }

// What was booked as income for a running stay, so its check-out books only the rest. The stay is
// known by its guest ID and moment of check-in, which no copy or vacuum of the file renumbers. A
// stay checked in by an earlier version has no such row; see bookedBeforeTracking().
QString noteBookedSql()
{
    return QStringLiteral("INSERT INTO StayIncome_Table (StayRow, GuID, DOChk, TOChk, Purpose, Amount) "
                          "VALUES (?, ?, ?, ?, ?, ?)");
}
QString bookedSql()
{
    return QStringLiteral("SELECT sum(CASE WHEN Purpose = ? THEN 1 ELSE 0 END), sum(Amount) FROM StayIncome_Table "
                          "WHERE GuID = ? AND DOChk = ? AND TOChk = ?");
}
QString forgetBookedSql()
{
    return QStringLiteral("DELETE FROM StayIncome_Table WHERE GuID = ? AND DOChk = ? AND TOChk = ?");
}
QString checkedInIncomeSql()
{
    return QStringLiteral("SELECT sum(amount) FROM tbl_accounts WHERE type_of_tran = ? AND purpose = ? "
                          "AND ref_no = ? AND dat_of_tran = ? AND name = ?");
}

QString deleteStaySql() { return QStringLiteral("DELETE FROM CheckIn_Table WHERE rowid = ?"); }

QString archiveStaySql()
{
    return QStringLiteral("INSERT INTO CheckOut_Table (DOCheckOut, TOCheckOut, GuID, Name, Address, City, State, "
                          "Country, Company, Designation, Phone, RoomType, RoomNo, Advance, DOChk, TOChk, Balance, "
                          "BillAmount, ExtraPerson, OverHeads, RefNo) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The stored values of amounts; the first one past what the program holds stops the write.
std::optional<QVariantList> amounts(std::initializer_list<Money> values, QString* error)
{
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
    const double visits = StoredValues::number(found.value(9)) + 1;
    found.finish();
    return Database::execute(updateCustomerSql(),
        { g.name, g.address, g.city, g.state, g.country, g.company, g.designation, g.phone, visits, g.id }, error);
}

// Writes the stay and gives it back as stored, with its row number.
std::optional<Stay> writeStay(const CheckInRequest& r, QString* error)
{
    const auto advance = amounts({ r.advance.value_or(Money()) }, error);
    if (!advance)
        return std::nullopt;
    const Guest& g = r.guest;
    if (!Database::execute(insertStaySql(),
            { r.date, g.id, g.name, g.address, g.city, g.state, g.country, r.time, g.company, g.designation, g.phone,
                r.roomType, r.roomNo, advance->at(0), r.extraPersons, r.stayType, r.checkOutDate, r.hours },
            error))
        return std::nullopt;
    QSqlQuery last = Database::select(lastStayRowSql());
    if (firstRow(last, error) != Lookup::Row)
        return std::nullopt;
    Stay stay;
    stay.row = last.value(0).toLongLong();
    stay.guest = g;
    stay.checkedInOn = r.date;
    stay.checkedInAt = r.time;
    return stay;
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
    const auto n = amounts({ r.overHeads.value_or(Money()), s.advance, r.balance, r.billAmount }, error);
    if (!n)
        return false;
    const Guest& g = s.guest;
    return Database::execute(archiveStaySql(),
        { r.date, r.time, g.id, g.name, g.address, g.city, g.state, g.country, g.company, g.designation, g.phone,
            s.roomType, s.roomNo, n->at(1), s.checkedInOn, s.checkedInAt, n->at(2), n->at(3), r.extraPersons, n->at(0),
            reference },
        error);
}

QString noLongerInHouse(const QString& guestId)
{
    return QStringLiteral("The guest %1 is no longer in house: another desk has checked this stay out.").arg(guestId);
}

Stay stayOfQuery(const QSqlQuery& found)
{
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

// Removes the stay being checked out, if it is still as it was read (another desk may have
// checked it out or changed it). Exactly one row goes, or the check-out is undone.
bool deleteStay(const Stay& stay, QString* error)
{
    if (!Internal::stillAsRead(stay, error))
        return false;
    int removed = 0;
    if (!Database::execute(deleteStaySql(), { stay.row }, error, &removed))
        return false;
    if (removed != 1) {
        setError(error, noLongerInHouse(stay.guest.id));
        return false;
    }
    return Database::execute(forgetBookedSql(), { stay.guest.id, stay.checkedInOn, stay.checkedInAt }, error);
}

// A stay checked in before its bookings were noted: what its check-in row in the ledger holds.
std::optional<Money> bookedBeforeTracking(const Stay& s, QString* error)
{
    QSqlQuery found = Database::select(checkedInIncomeSql(),
        { QString::fromLatin1(Ledger::kIncome), QString::fromLatin1(Ledger::kCheckedIn),
            ChargeRules::checkInReference(s.guest.id, s.checkedInOn), s.checkedInOn, s.guest.name });
    if (firstRow(found, error) == Lookup::Failed)
        return std::nullopt;
    return Money::fromStored(found.value(0));
}

// What the check-in and the extensions of a stay already booked as income.
std::optional<Money> alreadyBooked(const Stay& s, QString* error)
{
    QSqlQuery found = Database::select(
        bookedSql(), { QString::fromLatin1(Ledger::kCheckedIn), s.guest.id, s.checkedInOn, s.checkedInAt });
    if (firstRow(found, error) != Lookup::Row)
        return std::nullopt;
    const bool checkInNoted = found.value(0).toLongLong() > 0;
    const Money noted = Money::fromStored(found.value(1));
    found.finish();
    if (checkInNoted)
        return noted;
    const std::optional<Money> checkIn = bookedBeforeTracking(s, error);
    return checkIn ? std::optional<Money>(*checkIn + noted) : std::nullopt;
}

bool writeCheckOutLedger(const CheckOutRequest& r, const QString& reference, QString* error)
{
    const QString income = QString::fromLatin1(Ledger::kIncome);
    const QString& name = r.stay.guest.name;
    if (r.overHeads && *r.overHeads >= Money()
        && !Ledger::append(
            { income, reference, r.date, name, QString::fromLatin1(Ledger::kCheckOutOverHeads), *r.overHeads }, error))
        return false;
    if (!r.toAccounts)
        return true;
    const std::optional<Money> booked = alreadyBooked(r.stay, error);
    if (!booked)
        return false;
    const Money notYetBooked = r.stay.advance - std::clamp(*booked, Money(), std::max(r.stay.advance, Money()));
    if (notYetBooked <= Money())
        return true;
    return Ledger::append(
        { income, reference, r.date, name, QString::fromLatin1(Ledger::kPayAtCheckout), notYetBooked }, error);
}

// The folio's first lines: the stay as priced at check-in, and the advance paid for it.
bool openFolio(const CheckInRequest& r, const Stay& stored, const QDateTime& now, QString* error)
{
    if (!r.advance || *r.advance <= Money())
        return true;
    Stay stay = stored;
    stay.roomType = r.roomType;
    stay.roomNo = r.roomNo;
    stay.checkOutDate = r.checkOutDate;
    const FolioStore::Stay folio = folioStay(stay);
    const qint64 folioNo = FolioStore::Internal::folioOf(folio, error);
    if (folioNo == 0)
        return false;
    FolioStore::Charge room;
    room.kind = QString::fromLatin1(FolioStore::kRoomCharge);
    const bool hourStay = r.stayType == QLatin1String(ChargeRules::kHour);
    room.nights = hourStay
        ? 0
        : std::max(1, ChargeRules::StayDays(QDateTime(r.date, r.time), QDateTime(r.checkOutDate, r.time)));
    room.description = hourStay ? QStringLiteral("Room %1, %2 hour(s)").arg(r.roomNo, QString::number(r.hours))
                                : QStringLiteral("Room %1, %2 night(s)").arg(r.roomNo).arg(room.nights);
    room.unitAmount = *r.advance;
    const FolioStore::Payment deposit { r.payMethod, *r.advance, QString(), false };
    return FolioStore::Internal::postCharge(folioNo, room, now, error)
        && FolioStore::Internal::takePayment(folioNo, folio, deposit, false, now, error);
}

// The check-out on the folio: the over heads as the rest of the room charge, paid at once (their
// ledger row is the check-out's own), the settlement of the rest, and the folio closed.
bool closeFolio(const CheckOutRequest& r, const QDateTime& now, QString* error)
{
    const FolioStore::Stay stay = folioStay(r.stay);
    const std::optional<FolioStore::Folio> existing = FolioStore::read(stay, error);
    if (!existing)
        return false;
    const bool overHeadsPaid = r.overHeads && *r.overHeads > Money();
    if (existing->no == 0 && !overHeadsPaid && r.folioSettlement <= Money())
        return true;
    const qint64 folioNo = FolioStore::Internal::folioOf(stay, error);
    if (folioNo == 0)
        return false;
    if (overHeadsPaid) {
        FolioStore::Charge room;
        room.kind = QString::fromLatin1(FolioStore::kRoomCharge);
        room.description = QStringLiteral("Room %1, at check-out").arg(r.stay.roomNo);
        room.unitAmount = *r.overHeads;
        if (!FolioStore::Internal::postCharge(folioNo, room, now, error)
            || !FolioStore::Internal::takePayment(
                folioNo, stay, { r.payMethod, *r.overHeads, QString(), false }, false, now, error))
            return false;
    }
    if (r.folioSettlement > Money()
        && !FolioStore::Internal::takePayment(
            folioNo, stay, { r.payMethod, r.folioSettlement, QString(), false }, true, now, error))
        return false;
    return FolioStore::Internal::close(folioNo, now, r.owedReason.trimmed(), error);
}

} // namespace

FolioStore::Stay folioStay(const Stay& stay)
{
    const Guest& g = stay.guest;
    return FolioStore::Stay { g.id, stay.checkedInOn, stay.checkedInAt, g.name, g.address, g.city, g.state, g.country,
        g.company, stay.roomType, stay.roomNo, stay.checkOutDate };
}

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

QString changedElsewhere() { return QStringLiteral("This stay was changed at another desk; choose it again."); }

namespace Internal
{

bool stillAsRead(const Stay& stay, QString* error)
{
    QSqlQuery found = Database::select(stayByRowSql(), { stay.row });
    const Lookup lookup = firstRow(found, error);
    if (lookup == Lookup::Failed)
        return false;
    const Stay stored = lookup == Lookup::Row ? stayOfQuery(found) : Stay();
    // A row number freed by a check-out may be given to the next stay: it is the same stay only
    // with the same guest ID and moment of check-in.
    const bool sameStay = lookup == Lookup::Row && stored.guest.id == stay.guest.id
        && stored.checkedInOn == stay.checkedInOn && stored.checkedInAt == stay.checkedInAt;
    if (!sameStay) {
        setError(error, noLongerInHouse(stay.guest.id));
        return false;
    }
    if (stored != stay) {
        setError(error, changedElsewhere());
        return false;
    }
    return true;
}

bool noteIncomeBooked(const Stay& stay, const QString& purpose, Money amount, QString* error)
{
    return Database::execute(noteBookedSql(),
        { stay.row, stay.guest.id, stay.checkedInOn, stay.checkedInAt, purpose, amount.stored() }, error);
}

} // namespace Internal

bool checkIn(const CheckInRequest& request, QString* error)
{
    const QDateTime now = Clock::now();
    const QString checkedIn = QString::fromLatin1(Ledger::kCheckedIn);
    return inTransaction(
        [&] {
            const std::optional<Stay> stay = writeStay(request, error);
            if (!stay || !writeCustomer(request.guest, error))
                return false;
            const bool book = request.toAccounts;
            if (book
                && !Ledger::append(
                    { QString::fromLatin1(Ledger::kIncome), ChargeRules::checkInReference(request.guest.id, now.date()),
                        request.date, request.guest.name, checkedIn, request.advance },
                    error))
                return false;
            if (request.reservation
                && !ReservationBook::endInTransaction(
                    request.reservation, ReservationBook::Status::CheckedIn, {}, now, error))
                return false;
            const Money booked = book ? request.advance.value_or(Money()) : Money();
            return Internal::noteIncomeBooked(*stay, checkedIn, booked, error) && openFolio(request, *stay, now, error)
                && writeLog(QStringLiteral("Add Guest Record"), now, error);
        },
        error);
}

QVector<Stay> staysInHouse(QString* error)
{
    QSqlQuery found = Database::select(allStaysSql());
    QVector<Stay> stays;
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
    QSqlQuery found = Database::select(firstStayOfGuestSql(), { guestId });
    if (firstRow(found, error) != Lookup::Row)
        return std::nullopt;
    return stayOfQuery(found);
}

bool checkOut(const CheckOutRequest& request, QString* error)
{
    const QDateTime now = Clock::now();
    const QString guestId = request.stay.guest.id;
    const QString reference = ChargeRules::checkOutReference(guestId, now.date());
    return inTransaction(
        [&] {
            return Internal::stillAsRead(request.stay, error) && archiveStay(request, reference, error)
                && writeCheckOutLedger(request, reference, error) && closeFolio(request, now, error)
                && deleteStay(request.stay, error) && writeLog(QStringLiteral("Check Out"), now, error)
                && HousekeepingStore::markDirtyAtCheckOut(Database::conn(), request.stay.roomNo, now, error);
        },
        error);
}

} // namespace StayStore
