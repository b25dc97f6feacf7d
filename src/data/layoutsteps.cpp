#include "data/layoutsteps.h"

#include "data/engine.h"
#include "data/schema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace LayoutSteps
{
namespace
{

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool run(QSqlDatabase& db, const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery query(db);
    const bool ran = values.isEmpty() ? query.exec(sql) : (query.prepare(sql) && [&] {
        for (const QVariant& value : values)
            query.addBindValue(value);
        return query.exec();
    }());
    return ran || fail(error, query.lastError().text());
}

bool holds(QSqlDatabase& db, const QString& table, bool* held, QString* error)
{
    QStringList columns;
    *held = false;
    if (!DatabaseEngine::of(db).columnNames(db, table, &columns, error))
        return false;
    *held = !columns.isEmpty();
    return true;
}

// The largest number of one column of a table, 0 when it holds no row.
bool largest(QSqlDatabase& db, const QString& table, const QString& column, qint64* found, QString* error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT max(%1) FROM %2").arg(column, table)) || !query.next())
        return fail(error, query.lastError().text());
    *found = query.value(0).toLongLong();
    return true;
}

// ---- Layout 2: confirmation numbers kept by their booking -------------------------------------
//
// Layout 1 named a reservation's confirmation number by Reservation_Table's rowid, which SQLite
// renumbers (VACUUM, by any tool), so a number could move to another booking. Layout 2 keeps it
// by the booking's own columns (see Schema's ReservationNo_Table). The numbers there were stay on
// the bookings they named; every open reservation without one gets one, in the order the rows
// were written; a number is never given twice (the count goes on from the highest ever given,
// ended reservations' included).

const QStringList& bookingKey()
{
    static const QStringList columns { QStringLiteral("DOChkIn"), QStringLiteral("DOChkOut"), QStringLiteral("GUID"),
        QStringLiteral("Name"), QStringLiteral("RoomType"), QStringLiteral("RoomNo"), QStringLiteral("DOReserve") };
    return columns;
}

struct Booking {
    qint64 row = 0;
    QVariantList key;
};

bool readBookings(QSqlDatabase& db, QVector<Booking>* bookings, QString* error)
{
    QStringList read;
    for (const QString& column : bookingKey())
        read << QStringLiteral("coalesce(%1, '')").arg(column);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT rowid, %1 FROM Reservation_Table ORDER BY rowid")
                        .arg(read.join(QLatin1String(", ")))))
        return fail(error, query.lastError().text());
    while (query.next()) {
        Booking b { query.value(0).toLongLong(), {} };
        for (int i = 0; i < bookingKey().size(); ++i)
            b.key << query.value(i + 1).toString();
        bookings->append(b);
    }
    return !query.lastError().isValid() || fail(error, query.lastError().text());
}

// The numbers layout 1 gave, by the row they named; of two for one row the later one stands.
bool readNumbersByRow(QSqlDatabase& db, QHash<qint64, qint64>* numbers, QString* error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ResRow, max(ConfNo) FROM ReservationNo_Table GROUP BY ResRow")))
        return fail(error, query.lastError().text());
    while (query.next())
        numbers->insert(query.value(0).toLongLong(), query.value(1).toLongLong());
    return !query.lastError().isValid() || fail(error, query.lastError().text());
}

bool keyNumbersByBooking(QSqlDatabase& db, QString* error)
{
    const DatabaseEngine& engine = DatabaseEngine::of(db);
    const QString table = QStringLiteral("ReservationNo_Table");
    const QString key = QStringLiteral("ConfNo");
    QVector<Booking> bookings;
    if (!readBookings(db, &bookings, error))
        return false;

    bool heldNumbers = false;
    bool heldEnded = false;
    if (!holds(db, table, &heldNumbers, error)
        || !holds(db, QStringLiteral("ReservationEnded_Table"), &heldEnded, error))
        return false;
    qint64 highest = 0;
    QHash<qint64, qint64> numbers;
    if (heldNumbers) {
        qint64 counted = 0;
        if (!engine.lastKey(db, table, key, &highest, error) || !largest(db, table, key, &counted, error)
            || !readNumbersByRow(db, &numbers, error))
            return false;
        highest = std::max(highest, counted);
        if (!run(db, QStringLiteral("DROP TABLE ReservationNo_Table"), {}, error))
            return false;
    }
    if (heldEnded) {
        qint64 ended = 0;
        if (!largest(db, QStringLiteral("ReservationEnded_Table"), key, &ended, error))
            return false;
        highest = std::max(highest, ended);
    }
    for (const QString& statement : Schema::addTableStatements(engine, Schema::tableOfLayout(table, 2)))
        if (!run(db, statement, {}, error))
            return false;

    const QString columns = bookingKey().join(QLatin1String(", "));
    const QString places = QStringLiteral(", ?").repeated(bookingKey().size()).mid(2);
    const QString carry
        = QStringLiteral("INSERT INTO ReservationNo_Table (ConfNo, %1) VALUES (?, %2)").arg(columns, places);
    const QString give = QStringLiteral("INSERT INTO ReservationNo_Table (%1) VALUES (%2)").arg(columns, places);
    for (const Booking& b : std::as_const(bookings)) {
        const auto number = numbers.constFind(b.row);
        if (number != numbers.cend() && !run(db, carry, QVariantList { *number } + b.key, error))
            return false;
    }
    if (!engine.setLastKey(db, table, key, highest, error))
        return false;
    for (const Booking& b : std::as_const(bookings))
        if (!numbers.contains(b.row) && !run(db, give, b.key, error))
            return false;
    return true;
}

} // namespace

const QVector<Step>& all()
{
    static const QVector<Step> steps {
        { 2, QStringLiteral("confirmation numbers kept by their booking"), &keyNumbersByBooking },
    };
    return steps;
}

} // namespace LayoutSteps
