#include "rooms/reservationbook.h"

#include "data/database.h"
#include "data/formats.h"
#include "data/session.h"
#include "data/storedvalues.h"
#include "data/transaction.h"
#include "data/userlog.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace ReservationBook
{
namespace
{

// The booking's columns as Reservation_Table and ReservationEnded_Table both name them.
const QString kBookingColumns = QStringLiteral(
    "DOChkIn, DOChkOut, GUID, Name, Address, City, State, Country, Company, Designation, Phone, RoomType, RoomNo, "
    "DOReserve");
constexpr int kBookingColumnCount = 14;

QString openSql(const QString& where)
{
    return QStringLiteral("SELECT n.ConfNo, r.rowid, r.DOChkIn, r.DOChkOut, r.GUID, r.Name, r.Address, r.City, "
                          "r.State, r.Country, r.Company, r.Designation, r.Phone, r.RoomType, r.RoomNo, r.DOReserve "
                          "FROM Reservation_Table r LEFT JOIN ReservationNo_Table n ON n.ResRow = r.rowid %1 "
                          "ORDER BY r.DOChkIn, r.rowid")
        .arg(where);
}

QString endedSql(const QString& where)
{
    return QStringLiteral("SELECT ConfNo, Status, %1, EndedBy, EndedOn, Reason FROM ReservationEnded_Table %2 "
                          "ORDER BY DOChkIn, ConfNo")
        .arg(kBookingColumns, where);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool failed(const QSqlQuery& query, QString* error)
{
    if (!query.lastError().isValid())
        return false;
    setError(error, query.lastError().text());
    return true;
}

QDate dateOf(const QVariant& stored) { return StoredValues::date(stored); }

// The fourteen booking columns from `first` on.
void readBooking(const QSqlQuery& query, int first, Booking* b)
{
    const auto text = [&](int column) { return query.value(first + column).toString(); };
    b->arrival = dateOf(query.value(first));
    b->departure = dateOf(query.value(first + 1));
    b->guestId = text(2);
    b->name = text(3);
    b->address = text(4);
    b->city = text(5);
    b->state = text(6);
    b->country = text(7);
    b->company = text(8);
    b->designation = text(9);
    b->phone = text(10);
    b->roomType = text(11);
    b->roomNo = text(12);
    b->bookedOn = dateOf(query.value(first + 13));
}

Status statusOf(const QString& stored)
{
    for (Status s : { Status::CheckedIn, Status::Cancelled, Status::NoShow })
        if (stored == statusText(s))
            return s;
    return Status::Cancelled; // a row changed by hand: ended all the same
}

// What the list shows and searches, and no more: it reads every reservation of the hotel.
QString listedOpenSql(const QString& where)
{
    return QStringLiteral("SELECT rowid, DOChkIn, DOChkOut, GUID, Name, Phone, RoomType, RoomNo, DOReserve "
                          "FROM Reservation_Table %1 ORDER BY DOChkIn, rowid")
        .arg(where);
}

// The confirmation numbers by row, read once: cheaper than a join row by row over every booking.
QHash<qint64, qint64> numbersByRow(QString* error)
{
    QSqlQuery query = Database::select(QStringLiteral("SELECT ResRow, ConfNo FROM ReservationNo_Table"));
    QHash<qint64, qint64> numbers;
    while (query.next())
        numbers.insert(query.value(0).toLongLong(), query.value(1).toLongLong());
    failed(query, error);
    return numbers;
}

QString listedEndedSql(const QString& where)
{
    return QStringLiteral("SELECT ConfNo, DOChkIn, DOChkOut, GUID, Name, Phone, RoomType, RoomNo, DOReserve, Status, "
                          "EndedBy, EndedOn, Reason FROM ReservationEnded_Table %1 ORDER BY DOChkIn, ConfNo")
        .arg(where);
}

// The open ones when `numbers` is given (the first column is then the row), else the ended ones.
QVector<Booking> readListed(
    const QString& sql, const QVariantList& values, const QHash<qint64, qint64>* numbers, QString* error)
{
    const bool ended = numbers == nullptr;
    QSqlQuery query = Database::select(sql, values);
    QVector<Booking> found;
    while (query.next()) {
        Booking b;
        b.confirmation = ended ? query.value(0).toLongLong() : numbers->value(query.value(0).toLongLong());
        b.arrival = dateOf(query.value(1));
        b.departure = dateOf(query.value(2));
        b.guestId = query.value(3).toString();
        b.name = query.value(4).toString();
        b.phone = query.value(5).toString();
        b.roomType = query.value(6).toString();
        b.roomNo = query.value(7).toString();
        b.bookedOn = dateOf(query.value(8));
        if (ended) {
            b.status = statusOf(query.value(9).toString());
            b.endedBy = query.value(10).toString();
            b.endedOn = dateOf(query.value(11));
            b.reason = query.value(12).toString();
        }
        found.append(b);
    }
    failed(query, error);
    return found;
}

enum class Kept { Open, Ended };

// Whole bookings: the confirmation number first, then (ended ones) the status, the booking's own
// columns from the third on, and (ended ones) who ended it, when and why.
QVector<Booking> readWhole(Kept kept, const QString& where, const QVariantList& values, QString* error)
{
    const bool ended = kept == Kept::Ended;
    QSqlQuery query = Database::select(ended ? endedSql(where) : openSql(where), values);
    QVector<Booking> found;
    while (query.next()) {
        Booking b;
        b.confirmation = query.value(0).toLongLong();
        if (ended)
            b.status = statusOf(query.value(1).toString());
        readBooking(query, 2, &b);
        if (ended) {
            const int after = 2 + kBookingColumnCount;
            b.endedBy = query.value(after).toString();
            b.endedOn = dateOf(query.value(after + 1));
            b.reason = query.value(after + 2).toString();
        }
        found.append(b);
    }
    failed(query, error);
    return found;
}

QVector<Booking> readOpen(const QString& where, const QVariantList& values, QString* error)
{
    return readWhole(Kept::Open, where, values, error);
}

QVector<Booking> readEnded(const QString& where, const QVariantList& values, QString* error)
{
    return readWhole(Kept::Ended, where, values, error);
}

QVector<qint64> unnumberedRows(QString* error)
{
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT r.rowid FROM Reservation_Table r WHERE NOT EXISTS "
                       "(SELECT 1 FROM ReservationNo_Table n WHERE n.ResRow = r.rowid) ORDER BY r.rowid"));
    QVector<qint64> rows;
    while (query.next())
        rows.append(query.value(0).toLongLong());
    failed(query, error);
    return rows;
}

bool numberAll(const QVector<qint64>& rows, QString* error)
{
    for (qint64 row : rows)
        if (!number(row, error))
            return false;
    return true;
}

QString logActivity(Status how, qint64 confirmation)
{
    const QString number = confirmationText(confirmation);
    switch (how) {
    case Status::CheckedIn:
        return QStringLiteral("Check In Reservation %1").arg(number);
    case Status::Cancelled:
        return QStringLiteral("Cancel Reservation %1").arg(number);
    case Status::NoShow:
        return QStringLiteral("No-show Reservation %1").arg(number);
    case Status::Open:
        break;
    }
    return QStringLiteral("Reservation %1").arg(number);
}

// Numbers what has no number yet; inside the caller's transaction.
bool numberTheUnnumbered(QString* error)
{
    QString readFailure;
    const QVector<qint64> rows = unnumberedRows(&readFailure);
    if (!readFailure.isEmpty()) {
        setError(error, readFailure);
        return false;
    }
    return numberAll(rows, error);
}

} // namespace

QString statusText(Status status)
{
    switch (status) {
    case Status::Open:
        return QStringLiteral("Open");
    case Status::CheckedIn:
        return QStringLiteral("Checked In");
    case Status::Cancelled:
        return QStringLiteral("Cancelled");
    case Status::NoShow:
        return QStringLiteral("No-show");
    }
    return {};
}

bool Booking::matches(const QString& text) const
{
    if (text.isEmpty())
        return true;
    const QString number = confirmation > 0 ? confirmationText(confirmation) : QString();
    for (const QString* field : { &name, &guestId, &phone, &roomNo, &number })
        if (field->contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

QString confirmationText(qint64 confirmation)
{
    return QStringLiteral("%1").arg(confirmation, 6, 10, QLatin1Char('0'));
}

std::optional<qint64> number(qint64 reservationRow, QString* error)
{
    // A row number SQLite hands out again after a deletion by an older desk must not inherit the
    // number of the reservation that row held before.
    if (!Database::execute(
            QStringLiteral("DELETE FROM ReservationNo_Table WHERE ResRow = ?"), { reservationRow }, error))
        return std::nullopt;
    QSqlQuery insert = Database::select(
        QStringLiteral("INSERT INTO ReservationNo_Table (ResRow) VALUES (?) RETURNING ConfNo"), { reservationRow });
    if (!insert.next()) {
        setError(error, insert.lastError().text());
        return std::nullopt;
    }
    const qint64 confirmation = insert.value(0).toLongLong();
    insert.finish(); // SQLite commits nothing while the statement is open
    return confirmation;
}

bool numberUnnumbered(QString* error)
{
    QString readFailure;
    if (unnumberedRows(&readFailure).isEmpty()) {
        setError(error, readFailure);
        return readFailure.isEmpty();
    }
    return Transaction::run(Database::conn(), numberTheUnnumbered, error);
}

QVector<Booking> list(Filter filter, QString* error)
{
    QVector<Booking> found;
    if (filter == Filter::Open || filter == Filter::All) {
        const QHash<qint64, qint64> numbers = numbersByRow(error);
        found = readListed(listedOpenSql({}), {}, &numbers, error);
    }
    if (filter == Filter::All)
        found += readListed(listedEndedSql({}), {}, nullptr, error);
    else if (filter != Filter::Open) {
        const Status wanted = filter == Filter::CheckedIn ? Status::CheckedIn
            : filter == Filter::Cancelled                 ? Status::Cancelled
                                                          : Status::NoShow;
        found = readListed(listedEndedSql(QStringLiteral("WHERE Status = ?")), { statusText(wanted) }, nullptr, error);
    }
    if (filter == Filter::All)
        std::stable_sort(
            found.begin(), found.end(), [](const Booking& a, const Booking& b) { return a.arrival < b.arrival; });
    return found;
}

std::optional<Booking> findOpen(qint64 confirmation, QString* why)
{
    QString error;
    std::optional<Booking> booking = find(confirmation, &error);
    if (booking && booking->status == Status::Open)
        return booking;
    if (why)
        *why = error.isEmpty() ? QStringLiteral("Reservation %1 is no longer open.").arg(confirmationText(confirmation))
                               : QStringLiteral("The reservation could not be read: %1").arg(error);
    return std::nullopt;
}

std::optional<Booking> find(qint64 confirmation, QString* error)
{
    QVector<Booking> found = readOpen(QStringLiteral("WHERE n.ConfNo = ?"), { confirmation }, error);
    if (found.isEmpty())
        found = readEnded(QStringLiteral("WHERE ConfNo = ?"), { confirmation }, error);
    if (found.isEmpty())
        return std::nullopt;
    return found.constFirst();
}

std::optional<Booking> openForCheckIn(const QString& guestId, const QDate& day, QString* error)
{
    if (guestId.isEmpty())
        return std::nullopt;
    const QVector<Booking> found
        = readOpen(QStringLiteral("WHERE r.GUID = ? AND r.DOChkIn <= ?"), { guestId, Formats::isoDate(day) }, error);
    for (const Booking& b : found)
        if (b.confirmation > 0)
            return b;
    return std::nullopt;
}

std::optional<qint64> confirmationOf(qint64 reservationRow, QString* error)
{
    if (!numberUnnumbered(error))
        return std::nullopt;
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT ConfNo FROM ReservationNo_Table WHERE ResRow = ?"), { reservationRow });
    if (query.next())
        return query.value(0).toLongLong();
    failed(query, error);
    return std::nullopt;
}

std::optional<qint64> rowOf(qint64 confirmation, QString* error)
{
    QSqlQuery query = Database::select(QStringLiteral("SELECT r.rowid FROM ReservationNo_Table n "
                                                      "JOIN Reservation_Table r ON r.rowid = n.ResRow "
                                                      "WHERE n.ConfNo = ?"),
        { confirmation });
    if (query.next())
        return query.value(0).toLongLong();
    failed(query, error);
    return std::nullopt;
}

bool endInTransaction(qint64 confirmation, Status how, const QString& reason, const QDateTime& at, QString* error)
{
    QString readError;
    const std::optional<qint64> row = rowOf(confirmation, &readError);
    if (!row) {
        setError(error,
            readError.isEmpty() ? QStringLiteral("Reservation %1 is no longer open: another desk has ended or "
                                                 "changed it.")
                                      .arg(confirmationText(confirmation))
                                : readError);
        return false;
    }
    QSqlQuery booking = Database::select(
        QStringLiteral("SELECT %1 FROM Reservation_Table WHERE rowid = ?").arg(kBookingColumns), { *row });
    if (!booking.next()) {
        setError(error, booking.lastError().isValid() ? booking.lastError().text() : QString());
        return false;
    }
    QVariantList values { confirmation };
    for (int column = 0; column < kBookingColumnCount; ++column)
        values << booking.value(column);
    booking.finish();
    values << statusText(how) << Session::currentUser() << at.date() << at.time() << reason;
    return Database::execute(QStringLiteral("INSERT INTO ReservationEnded_Table (ConfNo, %1, Status, EndedBy, "
                                            "EndedOn, EndedAt, Reason) VALUES (?%2)")
                                 .arg(kBookingColumns, QStringLiteral(", ?").repeated(kBookingColumnCount + 5)),
               values, error)
        && Database::execute(QStringLiteral("DELETE FROM Reservation_Table WHERE rowid = ?"), { *row }, error)
        && Database::execute(
            QStringLiteral("DELETE FROM ReservationNo_Table WHERE ConfNo = ?"), { confirmation }, error)
        && appendUserLog(logActivity(how, confirmation), at, error);
}

bool cancel(qint64 confirmation, const QString& reason, const QDateTime& at, QString* error)
{
    return Transaction::run(
        Database::conn(),
        [&](QString* why) { return endInTransaction(confirmation, Status::Cancelled, reason, at, why); }, error);
}

bool markNoShows(const QDateTime& at, int* marked, QString* error)
{
    if (marked)
        *marked = 0;
    const QString today = Formats::isoDate(at.date());
    const auto overdue = [&](QString* why) { return readOpen(QStringLiteral("WHERE r.DOChkIn < ?"), { today }, why); };
    QString readError;
    if (overdue(&readError).isEmpty()) {
        setError(error, readError);
        return readError.isEmpty();
    }
    int count = 0;
    const bool ok = Transaction::run(
        Database::conn(),
        [&](QString* why) {
            count = 0;
            if (!numberTheUnnumbered(why))
                return false;
            QString failure;
            const QVector<Booking> due = overdue(&failure);
            if (!failure.isEmpty()) {
                setError(why, failure);
                return false;
            }
            for (const Booking& b : due) {
                if (!endInTransaction(b.confirmation, Status::NoShow, QString(), at, why))
                    return false;
                ++count;
            }
            return true;
        },
        error);
    if (!ok)
        return false;
    if (marked)
        *marked = count;
    return true;
}

std::optional<int> noShowsArriving(const QDate& day, QString* error)
{
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT count(*) FROM ReservationEnded_Table WHERE DOChkIn = ? AND Status = ?"),
        { day, statusText(Status::NoShow) });
    if (!query.next()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return query.value(0).toInt();
}

} // namespace ReservationBook
