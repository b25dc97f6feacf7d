/*
 * Reads and writes each room's housekeeping row in Housekeeping_Table: its cleaning state,
 * out-of-order reason and nights, and who last changed it and when. A room with no row reads as
 * Clean with nothing else set. Changes from the housekeeping screen go through changeRooms, which
 * runs one transaction. In it, changeRooms checks that a user is logged in, rereads each room,
 * applies the change, stamps the user and time, and calls write for the row and a user-log entry.
 * markDirtyAtCheckOut instead calls write directly on a connection its caller passes in.
 */
#include "rooms/housekeepingstore.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/rights.h"
#include "data/session.h"
#include "data/transaction.h"
#include "data/userlog.h"
#include "rooms/occupancy.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace HousekeepingStore
{
namespace
{

// stateOfRow reads by this column order, and the INSERT in write binds in it; changing one means
// changing all three.
const QString kColumns = QStringLiteral("RoomNo, State, OooReason, OooFrom, OooTo, ChangedBy, ChangedOn, ChangedAt");

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QVariant isoOrNull(const QDate& date)
{
    // An invalid date is stored as a typed null string rather than as text, so an unset span
    // leaves OooFrom and OooTo null.
    return date.isValid() ? QVariant(Formats::isoDate(date)) : QVariant(QMetaType(QMetaType::QString));
}

State cleaningStateNamed(const QString& name)
{
    if (name == stateName(State::Dirty))
        return State::Dirty;
    if (name == stateName(State::Inspected))
        return State::Inspected;
    // Any other text, including an empty one or "Out of Order", reads back as Clean; out-of-order
    // nights live in their own columns.
    return State::Clean;
}

RoomState stateOfRow(const QSqlQuery& row)
{
    RoomState room;
    room.roomNo = row.value(0).toString();
    room.cleaning = cleaningStateNamed(row.value(1).toString());
    // Dates and times are parsed from the stored text, so a null column gives an invalid date or
    // time.
    room.outOfOrder = { row.value(2).toString(), Formats::parseDate(row.value(3).toString()),
        Formats::parseDate(row.value(4).toString()) };
    room.changedBy = row.value(5).toString();
    room.changedAt
        = QDateTime(Formats::parseDate(row.value(6).toString()), Formats::parseTime(row.value(7).toString()));
    return room;
}

// Runs a changing statement on `db`; *affected tells how many rows it changed.
bool run(QSqlDatabase db, const QString& sql, const QVariantList& values, QString* error, int* affected = nullptr)
{
    QSqlQuery query(db);
    // Values are bound in order, so they must follow the statement's ? marks; a failed prepare
    // skips exec and reports the query's error.
    bool ok = query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    ok = ok && query.exec();
    if (!ok) {
        setError(error, query.lastError().text());
        return false;
    }
    if (affected)
        *affected = query.numRowsAffected();
    return true;
}

// The room's row as it now stands, made when the room had none; then the user-log row.
bool write(QSqlDatabase db, const RoomState& room, const QString& logged, QString* error)
{
    const OutOfOrder& ooo = room.outOfOrder;
    // The reason is blanked when the span is not set, so no reason is stored without nights.
    const QVariantList values { stateName(room.cleaning), ooo.isSet() ? ooo.reason : QString(), isoOrNull(ooo.from),
        isoOrNull(ooo.to), room.changedBy, Formats::isoDate(room.changedAt.date()),
        Formats::isoTime(room.changedAt.time()) };
    int updated = 0;
    // An update runs first. When it changes no row, the room had none, and an insert follows with
    // the room number first to match kColumns.
    if (!run(db,
            QStringLiteral("UPDATE Housekeeping_Table SET State = ?, OooReason = ?, OooFrom = ?, OooTo = ?, "
                           "ChangedBy = ?, ChangedOn = ?, ChangedAt = ? WHERE RoomNo = ?"),
            values + QVariantList { room.roomNo }, error, &updated))
        return false;
    if (updated == 0
        && !run(db, QStringLiteral("INSERT INTO Housekeeping_Table (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(kColumns),
            QVariantList { room.roomNo } + values, error))
        return false;
    QString reason;
    // The log entry uses the row's own change time. A failed log write fails the whole write, and
    // inside changeRooms that makes the transaction's work return false.
    if (appendUserLog(QStringLiteral("Room %1 %2").arg(room.roomNo, logged), room.changedAt, &reason))
        return true;
    setError(error, QStringLiteral("The user log could not be written: %1").arg(reason));
    return false;
}

// Reads each room's state anew inside the transaction, changes it and writes it back, all rooms
// or none.
template <class Change>
bool changeRooms(const QStringList& roomNos, const QString& logged, Change change, QString* error)
{
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            if (!Rights::check(Rights::Holder::LoggedIn, QStringLiteral("change a room's state"), failure))
                return false;
            // One timestamp for every room in the call, so they all share the same change time and
            // log time.
            const QDateTime now = Clock::now();
            for (const QString& roomNo : roomNos) {
                QString readError;
                // Read again here rather than taken from the screen, so a change made elsewhere
                // since the list was shown is kept, except for what this change sets.
                RoomState room = roomState(roomNo, &readError);
                if (!readError.isEmpty()) {
                    setError(failure, readError);
                    return false;
                }
                // change receives today from the same timestamp, so setState's today check matches
                // the stamp written.
                change(room, now.date());
                room.changedBy = Session::currentUser();
                room.changedAt = now;
                if (!write(Database::conn(), room, logged, failure))
                    return false;
            }
            return true;
        },
        error);
}

} // namespace

QString stateName(State state)
{
    switch (state) {
    case State::Clean:
        return QStringLiteral("Clean");
    case State::Dirty:
        return QStringLiteral("Dirty");
    case State::Inspected:
        return QStringLiteral("Inspected");
    case State::OutOfOrder:
        return QStringLiteral("Out of Order");
    }
    return {};
}

// This order is the order of the state filter's entries on the housekeeping screen.
QVector<State> allStates() { return { State::Clean, State::Dirty, State::Inspected, State::OutOfOrder }; }

QHash<QString, RoomState> roomStates(QString* error)
{
    QSqlQuery query = Database::select(QStringLiteral("SELECT %1 FROM Housekeeping_Table").arg(kColumns));
    if (!query.isActive())
        setError(error, query.lastError().text());
    QHash<QString, RoomState> rooms;
    while (query.next()) {
        const RoomState room = stateOfRow(query);
        rooms.insert(room.roomNo, room);
    }
    return rooms;
}

RoomState roomState(const QString& roomNo, QString* error)
{
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT %1 FROM Housekeeping_Table WHERE RoomNo = ?").arg(kColumns), { roomNo });
    if (!query.isActive())
        setError(error, query.lastError().text());
    // A missing row is not an error: the room reads as Clean with its number set. After a failed
    // read, the same clean room is returned with *error set.
    if (query.next())
        return stateOfRow(query);
    RoomState clean;
    clean.roomNo = roomNo;
    return clean;
}

QHash<QString, OutOfOrder> outOfOrderBetween(const QDate& first, const QDate& last, QString* error)
{
    // The query narrows the rows to spans that may touch the range; coversAnyOf then decides for
    // each row on the parsed dates.
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT %1 FROM Housekeeping_Table WHERE OooFrom <= ? AND OooTo >= ?").arg(kColumns),
        { last, first });
    if (!query.isActive())
        setError(error, query.lastError().text());
    QHash<QString, OutOfOrder> rooms;
    while (query.next()) {
        const RoomState room = stateOfRow(query);
        if (room.outOfOrder.coversAnyOf(first, last))
            rooms.insert(room.roomNo, room.outOfOrder);
    }
    return rooms;
}

QString outOfOrderRefusal(const QString& roomNo, const QDate& first, const QDate& last)
{
    // No room or no valid dates gives an empty text, the same as no refusal.
    if (roomNo.isEmpty() || !first.isValid() || !last.isValid())
        return {};
    // A failed read gives a clean room with no span here, so it yields no refusal.
    const OutOfOrder ooo = roomState(roomNo).outOfOrder;
    if (!ooo.coversAnyOf(first, last))
        return {};
    return QStringLiteral("Room %1 is out of order until %2: %3.").arg(roomNo, Formats::date(ooo.to), ooo.reason);
}

QString notCleanedQuestion(const QString& roomNo, const QDate& today)
{
    // Only Clean or Inspected on that day passes without the question; any other state asks it.
    const State state = roomState(roomNo).stateOn(today);
    if (state == State::Clean || state == State::Inspected)
        return {};
    return QStringLiteral("Room %1 has not been cleaned. Check in anyway?").arg(roomNo);
}

bool setState(const QStringList& roomNos, State state, QString* error)
{
    // Out of order needs a reason and nights, so it is refused here and left to setOutOfOrder.
    if (state == State::OutOfOrder) {
        setError(error, QStringLiteral("A room is set out of order with a reason and its nights."));
        return false;
    }
    return changeRooms(
        roomNos, stateName(state),
        [state](RoomState& room, const QDate& today) {
            room.cleaning = state;
            // Example: nights from the 3rd to the 5th, set Clean on the 4th, clear the whole span,
            // not just the nights left. A span that does not include today is kept.
            if (room.outOfOrder.coversAnyOf(today, today))
                room.outOfOrder = {};
        },
        error);
}

TextRules::Field outOfOrderReasonField(const QString& reason)
{
    return { QStringLiteral("the reason the room is out of order"), reason, TextRules::kPurpose };
}

bool setOutOfOrder(const QStringList& roomNos, const OutOfOrder& nights, QString* error)
{
    // The screen's checks are repeated here, so a caller that skipped them is still refused before
    // any transaction starts.
    const QString refused = nights.reason.trimmed().isEmpty()
        ? QStringLiteral("Enter the reason the room is out of order.")
        : TextRules::refusal(outOfOrderReasonField(nights.reason));
    if (!refused.isEmpty()) {
        setError(error, refused);
        return false;
    }
    // Both dates must be set; from equal to to is a span of one night and passes.
    if (!nights.isSet() || nights.to < nights.from) {
        setError(error, QStringLiteral("The last night out of order may not be before the first."));
        return false;
    }
    // Trimmed once and shared by every room through the lambda's reference, which stays valid
    // until changeRooms returns.
    const OutOfOrder kept { nights.reason.trimmed(), nights.from, nights.to };
    return changeRooms(
        roomNos, stateName(State::OutOfOrder), [&kept](RoomState& room, const QDate&) { room.outOfOrder = kept; },
        error);
}

bool markOccupiedRoomsDirty(int* marked, QString* error)
{
    const QDate today = Clock::today();
    QString readError;
    const QVector<Occupancy::Occupant> stays = Occupancy::occupants(today, today, {}, Occupancy::Stays, &readError);
    // Both reads share readError, so a later failure overwrites an earlier one; either failure
    // stops the marking before any room changes.
    const QHash<QString, OutOfOrder> closed = outOfOrderBetween(today, today, &readError);
    if (!readError.isEmpty()) {
        setError(error, readError);
        return false;
    }
    QStringList rooms;
    for (const Occupancy::Occupant& stay : stays)
        if (!rooms.contains(stay.roomNo) && !closed.contains(stay.roomNo))
            rooms << stay.roomNo;
    if (marked)
        *marked = int(rooms.size());
    return rooms.isEmpty() || setState(rooms, State::Dirty, error);
}

// Unlike changeRooms, this starts no transaction and checks no rights; it writes on db, the
// connection the caller gives.
bool markDirtyAtCheckOut(QSqlDatabase db, const QString& roomNo, const QDateTime& at, QString* error)
{
    QString readError;
    RoomState room = roomState(roomNo, &readError);
    if (!readError.isEmpty()) {
        setError(error, readError);
        return false;
    }
    // Out-of-order nights are kept as they were; only the cleaning state and the change stamp are
    // set.
    room.cleaning = State::Dirty;
    room.changedBy = Session::currentUser();
    room.changedAt = at;
    return write(db, room, stateName(State::Dirty), error);
}

} // namespace HousekeepingStore
