#pragma once

#include "data/textrules.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// Which rooms are ready to sell: each room's housekeeping state (Clean, Dirty or Inspected) and
// the nights it is out of order, with who changed it last and when. A room without a row is Clean,
// so a database made before housekeeping was kept starts with every room Clean. Rooms are known by
// number alone, as the room chart knows them. Every change writes a user-log row per room.
// No widgets: the housekeeping screen, the stay screens, the room chart and Today ask here.
namespace HousekeepingStore
{

enum class State { Clean, Dirty, Inspected, OutOfOrder };

QString stateName(State state); // "Clean", "Dirty", "Inspected", "Out of Order"
QVector<State> allStates(); // in that order

// Nights a room cannot be sold, the first and the last inclusive.
struct OutOfOrder {
    QString reason;
    QDate from;
    QDate to;

    bool isSet() const { return from.isValid() && to.isValid(); }
    bool coversAnyOf(const QDate& first, const QDate& last) const { return isSet() && from <= last && to >= first; }
};

struct RoomState {
    QString roomNo;
    State cleaning = State::Clean; // as kept: never OutOfOrder
    OutOfOrder outOfOrder;
    QString changedBy; // empty when the room never changed
    QDateTime changedAt;

    // What the room is on that day: out of order on its nights, else its cleaning state.
    State stateOn(const QDate& day) const { return outOfOrder.coversAnyOf(day, day) ? State::OutOfOrder : cleaning; }
};

// The kept state of every room that has one, by room number. On a failed read *error is set.
QHash<QString, RoomState> roomStates(QString* error = nullptr);
// One room's state; a Clean state without a change when the room has no row.
RoomState roomState(const QString& roomNo, QString* error = nullptr);

// The out-of-order nights of the rooms that have any from `first` to `last`, by room number.
QHash<QString, OutOfOrder> outOfOrderBetween(const QDate& first, const QDate& last, QString* error = nullptr);

// The refusal of a stay or booking on a night the room is out of order: "Room 305 is out of order
// until 20/12/2026: broken air conditioner." Empty when the room may be sold for those nights.
QString outOfOrderRefusal(const QString& roomNo, const QDate& first, const QDate& last);
// The question before a guest is checked into a room that is neither Clean nor Inspected today:
// "Room 201 has not been cleaned. Check in anyway?"; empty when it is ready.
QString notCleanedQuestion(const QString& roomNo, const QDate& today);

// Sets the rooms Clean, Dirty or Inspected, in one transaction, recording the user logged in and
// the clock's moment. A room out of order today is back in service: its out-of-order nights end.
// False, with the reason, when anything is refused; nothing is then written.
bool setState(const QStringList& roomNos, State state, QString* error = nullptr);
// Sets the rooms out of order for those nights with that reason, in one transaction; their
// cleaning state is kept for when the nights are over. A reason that can be printed is required,
// and `to` may not be before `from`.
bool setOutOfOrder(const QStringList& roomNos, const OutOfOrder& nights, QString* error = nullptr);
// The reason typed for a room out of order, as the rules check it.
TextRules::Field outOfOrderReasonField(const QString& reason);
// Sets Dirty every room a stay in house claims tonight, leaving alone the rooms out of order today.
// *marked counts them.
bool markOccupiedRoomsDirty(int* marked = nullptr, QString* error = nullptr);

// Inside the check-out's own transaction on `db`: the room the guest leaves is Dirty, by the user
// logged in at the check-out's moment.
bool markDirtyAtCheckOut(QSqlDatabase db, const QString& roomNo, const QDateTime& at, QString* error = nullptr);

} // namespace HousekeepingStore
