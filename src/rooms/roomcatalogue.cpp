/*
 * Reads and writes the room types, the rooms and the standard rates through Database. Lists are
 * read by firstColumn, which gives nothing at all when the read fails. Writes go through change(),
 * which runs the Chief rights check and the statement together inside Transaction::run, one
 * transaction per write. Prices are checked by priceHeld before any transaction is started. Writes
 * that name a type act only on its lowest TypeID, by way of kFirstTypeRow.
 */
#include "rooms/roomcatalogue.h"

#include "data/amounts.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/rights.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace RoomCatalogue
{
namespace
{

// A read that stops part-way gives no list at all, with the reason.
QStringList firstColumn(const QString& sql, const QVariantList& values = {}, QString* error = nullptr)
{
    QSqlQuery query = Database::select(sql, values);
    QStringList texts;
    while (query.next())
        texts << query.value(0).toString();
    // A query that never became active failed in prepare or exec. An error after some rows were
    // read also counts as a failure.
    const bool failed = !query.isActive() || query.lastError().isValid();
    if (error) {
        const QString reason = query.lastError().text();
        *error = !failed ? QString() : reason.isEmpty() ? QStringLiteral("the rooms could not be read") : reason;
    }
    if (failed)
        texts.clear();
    return texts;
}

// Runs a changing statement and tells how many rows it touched.
bool runStatement(const QString& sql, const QVariantList& values, int* affected, QString* error)
{
    QSqlQuery query(Database::conn());
    bool ok = query.prepare(sql);
    for (const QVariant& v : values)
        query.addBindValue(v);
    // If prepare fails, exec is skipped by the short-circuit, and the error comes from the failed
    // prepare.
    ok = ok && query.exec();
    if (!ok) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    if (affected)
        *affected = query.numRowsAffected();
    return true;
}

// The rooms and their types are CHIEF's to change: the statement runs in its own transaction,
// after the account is read again.
bool change(const QString& sql, const QVariantList& values, int* affected, QString* error)
{
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            // The rights check comes first in the same lambda, so the statement never runs for
            // another user, and the refusal reaches *error as the failure text.
            return Rights::check(Rights::Holder::Chief, QStringLiteral("change the rooms and their types"), failure)
                && runStatement(sql, values, affected, failure);
        },
        error);
}

// A price beyond what the program holds is refused before it is written.
bool priceHeld(Money price, QString* error)
{
    if (price.withinLimit())
        return true;
    if (error)
        *error = price.pastLimitRefusal();
    return false;
}

// The lowest TypeID carrying that name. Because the outer statement matches TypeID equal to it,
// only one row is touched even when names repeat. An unknown name gives NULL, which matches no
// row, so affected stays 0.
const QString kFirstTypeRow
    = QStringLiteral("(SELECT TypeID FROM RoomType_Table WHERE RoomType = ? ORDER BY TypeID LIMIT 1)");

} // namespace

QStringList roomTypes(QString* error)
{
    return firstColumn(QStringLiteral("SELECT RoomType FROM RoomType_Table ORDER BY TypeID"), {}, error);
}

QStringList roomsOfType(const QString& roomType, QString* error)
{
    return firstColumn(
        QStringLiteral("SELECT RoomNo FROM Room_Table WHERE RoomType = ? ORDER BY RoomID"), { roomType }, error);
}

QString typeOfRoom(const QString& roomNo)
{
    const QStringList types
        = firstColumn(QStringLiteral("SELECT RoomType FROM Room_Table WHERE RoomNo = ? ORDER BY RoomID"), { roomNo });
    return types.isEmpty() ? QString() : types.constFirst();
}

std::optional<Money> priceOf(const QString& roomType, QString* error)
{
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT Price FROM RoomType_Table WHERE RoomType = ? ORDER BY TypeID LIMIT 1"), { roomType });
    // An active query clears *error. With no row returned, nothing plus an empty error means the
    // type has no row.
    if (error && !query.isActive()) {
        const QString reason = query.lastError().text();
        *error = reason.isEmpty() ? QStringLiteral("The room types could not be read.") : reason;
    } else if (error) {
        error->clear();
    }
    if (!query.next())
        return std::nullopt;
    return Money::fromStored(query.value(0));
}

bool addRoomType(const QString& roomType, Money price, QString* error)
{
    if (!priceHeld(price, error))
        return false;
    return change(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES (?, ?)"),
        { roomType, price.stored() }, nullptr, error);
}

bool repriceRoomType(const QString& roomType, Money price, bool* found, QString* error)
{
    // Set to false first, so *found is false when the price is refused or the write fails.
    if (found)
        *found = false;
    if (!priceHeld(price, error))
        return false;
    int affected = 0;
    const bool ok = change(QStringLiteral("UPDATE RoomType_Table SET Price = ? WHERE TypeID = ") + kFirstTypeRow,
        { price.stored(), roomType }, &affected, error);
    if (found)
        *found = affected > 0;
    return ok;
}

bool removeRoomType(const QString& roomType, bool* found, QString* error)
{
    int affected = 0;
    const bool ok = change(
        QStringLiteral("DELETE FROM RoomType_Table WHERE TypeID = ") + kFirstTypeRow, { roomType }, &affected, error);
    if (found)
        *found = affected > 0;
    return ok;
}

bool addRoom(const QString& roomType, const QString& roomNo, QString* error)
{
    return change(QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES (?, ?)"), { roomType, roomNo },
        nullptr, error);
}

bool removeRoom(const QString& roomType, const QString& roomNo, int* removed, QString* error)
{
    int affected = 0;
    // Both the number and the type must match, so a room number that is also used under another
    // type is kept.
    const bool ok = change(QStringLiteral("DELETE FROM Room_Table WHERE RoomNo = ? AND RoomType = ?"),
        { roomNo, roomType }, &affected, error);
    if (removed)
        *removed = affected;
    return ok;
}

std::optional<StandardRates> standardRates()
{
    // Rows are taken in rowid order. A read that fails also gives nothing, and no reason is
    // reported.
    QSqlQuery query = Database::select(QStringLiteral(
        "SELECT RtSingleRoom, RtDoubleRoom, Rt3BedRoom, Rt4BedRoom FROM Rate_Table ORDER BY rowid LIMIT 1"));
    if (!query.next())
        return std::nullopt;
    const auto rate = [&query](int column) {
        const QVariant v = query.value(column);
        // Each rate is read on its own: a NULL column gives nothing for that rate only.
        return v.isNull() ? std::nullopt : std::optional<Money>(Money::fromStored(v));
    };
    return StandardRates { rate(0), rate(1), rate(2), rate(3) };
}

} // namespace RoomCatalogue
