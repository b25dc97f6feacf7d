#include "rooms/reservationbook.h"

#include "data/database.h"
#include "data/formats.h"
#include "data/rights.h"
#include "data/schema.h"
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

// The row first, then (in the place of the ended ones' status) nothing, then the booking.
QString openSql(const QString& where)
{
    return QStringLiteral("SELECT rowid, NULL, %1 FROM Reservation_Table %2 ORDER BY DOChkIn, rowid")
        .arg(kBookingColumns, where);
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

// ---- Which number is whose -----------------------------------------------------------------
//
// A number is kept by the booking's own columns (its key: Schema's ReservationNo_Table after
// ConfNo), never by the row's number, which SQLite renumbers. The rows of one key, in the order
// they were written (rowid), and the numbers of that key, lowest first, pair off one to one: bookings
// alike in all the key's columns are told apart by the order of their rows. A row left without a
// number is the last of its key's rows; a number left without a row named a booking that another
// tool deleted.

using Key = QStringList; // the key's values as stored, a NULL as an empty text

QVariantList bound(const Key& key) { return QVariantList(key.cbegin(), key.cend()); }

const QStringList& keyColumns()
{
    static const QStringList names = [] {
        QStringList columns;
        const Schema::Table& numbers = Schema::table(QStringLiteral("ReservationNo_Table"));
        for (int i = 1; i < numbers.columns.size(); ++i)
            columns << numbers.columns[i].name;
        return columns;
    }();
    return names;
}

// The key's columns of Reservation_Table, each read as its number keeps it.
QString keyRead()
{
    QStringList read;
    for (const QString& column : keyColumns())
        read << QStringLiteral("coalesce(%1, '')").arg(column);
    return read.join(QLatin1String(", "));
}

Key keyAt(const QSqlQuery& query, int first)
{
    Key key;
    for (int i = 0; i < keyColumns().size(); ++i)
        key << query.value(first + i).toString();
    return key;
}

// The rows of Reservation_Table with that key: a NULL matches an empty text.
QString rowsOfKeySql(const Key& key, QVariantList* values)
{
    QStringList match;
    for (int i = 0; i < keyColumns().size(); ++i) {
        if (key[i].isEmpty()) {
            match << QStringLiteral("coalesce(%1, '') = ''").arg(keyColumns()[i]);
        } else {
            match << keyColumns()[i] + QStringLiteral(" = ?");
            values->append(key[i]);
        }
    }
    return QStringLiteral("SELECT rowid FROM Reservation_Table WHERE %1 ORDER BY rowid")
        .arg(match.join(QLatin1String(" AND ")));
}

QString numbersOfKeySql()
{
    return QStringLiteral("SELECT ConfNo FROM ReservationNo_Table WHERE %1 ORDER BY ConfNo")
        .arg(keyColumns().join(QLatin1String(" = ? AND ")) + QStringLiteral(" = ?"));
}

QVector<qint64> readIds(const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery query = Database::select(sql, values);
    QVector<qint64> ids;
    while (query.next())
        ids.append(query.value(0).toLongLong());
    failed(query, error);
    return ids;
}

QVector<qint64> rowsOf(const Key& key, QString* error)
{
    QVariantList values;
    const QString sql = rowsOfKeySql(key, &values);
    return readIds(sql, values, error);
}

QVector<qint64> numbersOf(const Key& key, QString* error) { return readIds(numbersOfKeySql(), bound(key), error); }

// The key of a row, or of a number; nothing when there is none (or on a failed read, *error set).
std::optional<Key> readKey(const QString& sql, qint64 id, QString* error)
{
    QSqlQuery query = Database::select(sql, { id });
    if (query.next())
        return keyAt(query, 0);
    failed(query, error);
    return std::nullopt;
}

std::optional<Key> keyOfRow(qint64 row, QString* error)
{
    return readKey(QStringLiteral("SELECT %1 FROM Reservation_Table WHERE rowid = ?").arg(keyRead()), row, error);
}

std::optional<Key> keyOfNumber(qint64 confirmation, QString* error)
{
    return readKey(QStringLiteral("SELECT %1 FROM ReservationNo_Table WHERE ConfNo = ?")
                       .arg(keyColumns().join(QLatin1String(", "))),
        confirmation, error);
}

// The number the row pairs off with; 0 when it has none yet.
qint64 numberOfRow(qint64 row, QString* error)
{
    const std::optional<Key> key = keyOfRow(row, error);
    if (!key)
        return 0;
    const qsizetype nth = rowsOf(*key, error).indexOf(row);
    const QVector<qint64> numbers = numbersOf(*key, error);
    return nth >= 0 && nth < numbers.size() ? numbers[nth] : 0;
}

// A new number for a booking of that key, inside the caller's transaction.
std::optional<qint64> giveNumber(const Key& key, QString* error)
{
    QSqlQuery insert = Database::select(
        QStringLiteral("INSERT INTO ReservationNo_Table (%1) VALUES (?%2) "
                       "RETURNING ConfNo")
            .arg(keyColumns().join(QLatin1String(", ")), QStringLiteral(", ?").repeated(keyColumns().size() - 1)),
        bound(key));
    if (!insert.next()) {
        setError(error, insert.lastError().text());
        return std::nullopt;
    }
    const qint64 confirmation = insert.value(0).toLongLong();
    insert.finish(); // SQLite commits nothing while the statement is open
    return confirmation;
}

// Reading every booking with its number: each row of Reservation_Table (r) joined with the
// numbers of its key (n.ConfNo first, NULL for a key without one; a row comes once for each number
// of its key, through the index on the numbers' guest ID and arrival), then the columns asked for,
// ordered by `order`, then by row and by number.
QString pairedSql(const QString& columns = {}, const QString& order = {})
{
    QStringList match;
    for (const QString& column : keyColumns())
        match << QStringLiteral("n.%1 = coalesce(r.%1, '')").arg(column);
    return QStringLiteral("SELECT n.ConfNo, r.rowid%1 FROM Reservation_Table r LEFT JOIN ReservationNo_Table n ON %2 "
                          "ORDER BY %3r.rowid, n.ConfNo")
        .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, match.join(QLatin1String(" AND ")),
            order.isEmpty() ? QString() : order + QStringLiteral(", "));
}

// Pairs off the rows read by pairedSql (every row of each key among them) with their numbers.
class Pairing
{
public:
    // One line read; true when it is the first of its row (the others repeat it with the next
    // number of its key).
    bool add(const QSqlQuery& query)
    {
        const qint64 row = query.value(1).toLongLong();
        const bool first = m_rows.isEmpty() || m_rows.constLast() != row;
        if (first) {
            m_rows.append(row);
            m_candidates.append(QVector<qint64>());
        }
        if (!query.value(0).isNull())
            m_candidates.last().append(query.value(0).toLongLong());
        return first;
    }

    // The number of each row, in the order read; 0 for a row left without one. The rows of a key
    // all read the same numbers: they take them in the order of the rows.
    QVector<qint64> numbers() const
    {
        QVector<qint64> paired(m_rows.size(), 0);
        QHash<qint64, int> readers; // rows by their key's lowest number
        for (const QVector<qint64>& candidates : m_candidates)
            if (!candidates.isEmpty())
                ++readers[candidates.constFirst()];
        QHash<qint64, QVector<qsizetype>> sharing;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (m_candidates[i].isEmpty())
                continue;
            if (readers.value(m_candidates[i].constFirst()) == 1)
                paired[i] = m_candidates[i].constFirst(); // the usual case: a key of one row
            else
                sharing[m_candidates[i].constFirst()].append(i);
        }
        for (QVector<qsizetype>& group : sharing) {
            std::sort(group.begin(), group.end(), [&](qsizetype a, qsizetype b) { return m_rows[a] < m_rows[b]; });
            const QVector<qint64>& given = m_candidates[group.constFirst()];
            for (qsizetype nth = 0; nth < group.size() && nth < given.size(); ++nth)
                paired[group[nth]] = given[nth];
        }
        return paired;
    }

    const QVector<qint64>& rows() const { return m_rows; }

private:
    QVector<qint64> m_rows;
    QVector<QVector<qint64>> m_candidates;
};

// Every open reservation's number by its row, read at once; a row without a number is left out.
QHash<qint64, qint64> numbersByRow(QString* error)
{
    Pairing pairing;
    QSqlQuery query = Database::select(pairedSql());
    while (query.next())
        pairing.add(query);
    failed(query, error);
    const QVector<qint64> numbers = pairing.numbers();
    QHash<qint64, qint64> byRow;
    for (qsizetype i = 0; i < numbers.size(); ++i)
        if (numbers[i] > 0)
            byRow.insert(pairing.rows()[i], numbers[i]);
    return byRow;
}

QString listedEndedSql(const QString& where)
{
    return QStringLiteral("SELECT ConfNo, DOChkIn, DOChkOut, GUID, Name, Phone, RoomType, RoomNo, DOReserve, Status, "
                          "EndedBy, EndedOn, Reason FROM ReservationEnded_Table %1 ORDER BY DOChkIn, ConfNo")
        .arg(where);
}

// What the list shows and searches, and no more: it reads every reservation of the hotel, with
// its number and row first (pairedSql).
QString listedOpenSql()
{
    return pairedSql(QStringLiteral("r.DOChkIn, r.DOChkOut, r.GUID, r.Name, r.Phone, r.RoomType, r.RoomNo, "
                                    "r.DOReserve"),
        QStringLiteral("r.DOChkIn"));
}

enum class Kept { Open, Ended };

// The open ones (every one of them, read by listedOpenSql), or the ended ones.
QVector<Booking> readListed(Kept kept, const QString& sql, const QVariantList& values, QString* error)
{
    const bool ended = kept == Kept::Ended;
    const int first = ended ? 1 : 2; // the booking's first column
    Pairing pairing;
    QSqlQuery query = Database::select(sql, values);
    QVector<Booking> found;
    while (query.next()) {
        if (!ended && !pairing.add(query))
            continue; // the same booking again, with another number of its key
        Booking b;
        if (ended)
            b.confirmation = query.value(0).toLongLong();
        b.arrival = dateOf(query.value(first));
        b.departure = dateOf(query.value(first + 1));
        b.guestId = query.value(first + 2).toString();
        b.name = query.value(first + 3).toString();
        b.phone = query.value(first + 4).toString();
        b.roomType = query.value(first + 5).toString();
        b.roomNo = query.value(first + 6).toString();
        b.bookedOn = dateOf(query.value(first + 7));
        if (ended) {
            b.status = statusOf(query.value(9).toString());
            b.endedBy = query.value(10).toString();
            b.endedOn = dateOf(query.value(11));
            b.reason = query.value(12).toString();
        }
        found.append(b);
    }
    failed(query, error);
    if (!ended) {
        const QVector<qint64> numbers = pairing.numbers();
        for (qsizetype i = 0; i < found.size(); ++i)
            found[i].confirmation = numbers[i];
    }
    return found;
}

// Whole bookings: the confirmation number first (open ones: the row, *rows given its rows), then
// (ended ones) the status, the booking's own columns from the third on, and (ended ones) who ended
// it, when and why.
QVector<Booking> readWhole(
    Kept kept, const QString& where, const QVariantList& values, QString* error, QVector<qint64>* rows = nullptr)
{
    const bool ended = kept == Kept::Ended;
    QSqlQuery query = Database::select(ended ? endedSql(where) : openSql(where), values);
    QVector<Booking> found;
    while (query.next()) {
        Booking b;
        if (ended)
            b.confirmation = query.value(0).toLongLong();
        else if (rows)
            rows->append(query.value(0).toLongLong());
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

// How the numbers of open bookings read are found: for a few, each by its key; for many, all at once.
enum class Numbers { EachByKey, AllAtOnce };

QVector<Booking> readOpen(const QString& where, const QVariantList& values, Numbers how, QString* error)
{
    QVector<qint64> rows;
    QVector<Booking> found = readWhole(Kept::Open, where, values, error, &rows);
    if (found.isEmpty())
        return found;
    if (how == Numbers::AllAtOnce) {
        const QHash<qint64, qint64> numbers = numbersByRow(error);
        for (qsizetype i = 0; i < found.size(); ++i)
            found[i].confirmation = numbers.value(rows[i]);
    } else {
        for (qsizetype i = 0; i < found.size(); ++i)
            found[i].confirmation = numberOfRow(rows[i], error);
    }
    return found;
}

QVector<Booking> readEnded(const QString& where, const QVariantList& values, QString* error)
{
    return readWhole(Kept::Ended, where, values, error);
}

// The rows without a number, in the order they were written.
QVector<qint64> unnumberedRows(QString* error)
{
    Pairing pairing;
    QSqlQuery query = Database::select(pairedSql());
    while (query.next())
        pairing.add(query);
    failed(query, error);
    const QVector<qint64> numbers = pairing.numbers();
    QVector<qint64> rows;
    for (qsizetype i = 0; i < numbers.size(); ++i)
        if (numbers[i] == 0)
            rows.append(pairing.rows()[i]);
    return rows;
}

// The rows of a key without a number are its last ones: numbering them in the order of the rows
// pairs each off with its own.
bool numberAll(const QVector<qint64>& rows, QString* error)
{
    const QString sql = QStringLiteral("INSERT INTO ReservationNo_Table (%1) SELECT %2 FROM Reservation_Table "
                                       "WHERE rowid = ?")
                            .arg(keyColumns().join(QLatin1String(", ")), keyRead());
    for (qint64 row : rows)
        if (!Database::execute(sql, { row }, error))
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
    QString readFailure;
    const std::optional<Key> key = keyOfRow(reservationRow, &readFailure);
    if (!key) {
        setError(error, readFailure.isEmpty() ? QStringLiteral("the reservation was not written") : readFailure);
        return std::nullopt;
    }
    QVector<qint64> others = rowsOf(*key, &readFailure);
    others.removeAll(reservationRow);
    const QVector<qint64> numbers = numbersOf(*key, &readFailure);
    if (!readFailure.isEmpty()) {
        setError(error, readFailure);
        return std::nullopt;
    }
    // Numbers beyond the other rows of the booking named bookings deleted by another tool: the new
    // one must not take one of them over.
    for (qsizetype i = others.size(); i < numbers.size(); ++i)
        if (!Database::execute(
                QStringLiteral("DELETE FROM ReservationNo_Table WHERE ConfNo = ?"), { numbers[i] }, error))
            return std::nullopt;
    for (qsizetype i = numbers.size(); i < others.size(); ++i)
        if (!giveNumber(*key, error))
            return std::nullopt;
    return giveNumber(*key, error);
}

bool keepNumber(qint64 confirmation, qint64 reservationRow, QString* error)
{
    QString readFailure;
    const std::optional<Key> key = keyOfRow(reservationRow, &readFailure);
    if (!key) {
        setError(error, readFailure.isEmpty() ? QStringLiteral("the reservation is no longer there") : readFailure);
        return false;
    }
    return Database::execute(QStringLiteral("UPDATE ReservationNo_Table SET %1 = ? WHERE ConfNo = ?")
                                 .arg(keyColumns().join(QLatin1String(" = ?, "))),
        bound(*key) << confirmation, error);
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
    if (filter == Filter::Open || filter == Filter::All)
        found = readListed(Kept::Open, listedOpenSql(), {}, error);
    if (filter == Filter::All)
        found += readListed(Kept::Ended, listedEndedSql({}), {}, error);
    else if (filter != Filter::Open) {
        const Status wanted = filter == Filter::CheckedIn ? Status::CheckedIn
            : filter == Filter::Cancelled                 ? Status::Cancelled
                                                          : Status::NoShow;
        found = readListed(
            Kept::Ended, listedEndedSql(QStringLiteral("WHERE Status = ?")), { statusText(wanted) }, error);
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
    QVector<Booking> found;
    if (const std::optional<qint64> row = rowOf(confirmation, error)) {
        found = readWhole(Kept::Open, QStringLiteral("WHERE rowid = ?"), { *row }, error);
        for (Booking& b : found)
            b.confirmation = confirmation;
    }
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
    const auto read = [&] {
        return readOpen(QStringLiteral("WHERE GUID = ? AND DOChkIn <= ?"), { guestId, Formats::isoDate(day) },
            Numbers::EachByKey, error);
    };
    QVector<Booking> found = read();
    // Every reservation is numbered when it is booked, and those of an older database when it is
    // upgraded; a row written by another program is numbered here, so that it is found all the same.
    const bool unnumbered
        = std::any_of(found.cbegin(), found.cend(), [](const Booking& b) { return b.confirmation == 0; });
    if (unnumbered && numberUnnumbered(error))
        found = read();
    for (const Booking& b : std::as_const(found))
        if (b.confirmation > 0)
            return b;
    return std::nullopt;
}

std::optional<qint64> confirmationOf(qint64 reservationRow, QString* error)
{
    QString readFailure;
    qint64 confirmation = numberOfRow(reservationRow, &readFailure);
    if (confirmation == 0 && readFailure.isEmpty() && numberUnnumbered(&readFailure))
        confirmation = numberOfRow(reservationRow, &readFailure);
    if (confirmation > 0)
        return confirmation;
    setError(error, readFailure);
    return std::nullopt;
}

std::optional<qint64> rowOf(qint64 confirmation, QString* error)
{
    const std::optional<Key> key = keyOfNumber(confirmation, error);
    if (!key)
        return std::nullopt;
    const qsizetype nth = numbersOf(*key, error).indexOf(confirmation);
    const QVector<qint64> rows = rowsOf(*key, error);
    if (nth < 0 || nth >= rows.size())
        return std::nullopt; // its booking was deleted by another tool
    return rows[nth];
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

TextRules::Field cancelReasonField(const QString& reason)
{
    return { QStringLiteral("the reason for the cancellation"), reason, TextRules::kPurpose };
}

bool cancel(qint64 confirmation, const QString& reason, const QDateTime& at, QString* error)
{
    const QString refused = reason.trimmed().isEmpty() ? QStringLiteral("Type the reason for the cancellation.")
                                                       : TextRules::refusal(cancelReasonField(reason));
    if (!refused.isEmpty()) {
        setError(error, refused);
        return false;
    }
    return Transaction::run(
        Database::conn(),
        [&](QString* why) {
            return Rights::check(Rights::Holder::Desk, QStringLiteral("cancel a reservation"), why)
                && endInTransaction(confirmation, Status::Cancelled, reason.trimmed(), at, why);
        },
        error);
}

bool markNoShows(const QDateTime& at, int* marked, QString* error)
{
    if (marked)
        *marked = 0;
    const QString today = Formats::isoDate(at.date());
    const auto overdue = [&](QString* why) {
        return readOpen(QStringLiteral("WHERE DOChkIn < ?"), { today }, Numbers::AllAtOnce, why);
    };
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
