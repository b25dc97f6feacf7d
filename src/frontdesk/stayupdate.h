#pragma once

#include "data/money.h"
#include "frontdesk/staystore.h"

#include <QDate>
#include <QString>

#include <optional>

// Guest editing's write: a running stay's details, its room and its departure, on the stay and on
// its folio.
namespace StayUpdate
{

struct Request {
    StayStore::Stay stay; // the one stay being edited, as it was read
    StayStore::Guest guest; // its details as edited (the ID stays the stay's)
    QString roomType;
    QString roomNo;
    QDate checkOutDate;
    std::optional<double> extraPersons; // on the nights added; none: as the stay has them
    Money discount; // off the nights added
    // Money the guest pays now towards the stay (the extension shown), by payMethod; none or 0
    // when nothing is taken.
    std::optional<Money> payment;
    QString payMethod;
    QDate date; // the day of the change: a room move takes effect from this night on
};

// What the change does to the folio: the nights it adds or gives back and the nights it moves to
// another room, with their taxes, and what the folio's balance becomes.
struct Change {
    QVector<qint64> reversed; // the lines of nights given back or moved out of their room
    QVector<FolioStore::Charge> charged; // the nights added, and the moved nights in their new room
    QVector<FolioStore::Line> lines; // what the change posts, taxes included
    Money amount; // what the folio's charges change by, taxes included
    Money balance; // the folio's balance after the change, before any payment
};
// No value, with the reason, when the folio or a price cannot be read or an amount cannot be held.
std::optional<Change> plan(const Request& request, QString* error = nullptr);

// Updates the stay, posts its change to the folio ("Extended CheckOut" when the departure moves),
// takes the payment with its ledger row of that purpose, and writes the stay's paid so far from
// the folio, in one transaction. False, with the reason, when any of them is refused, or the stay
// is no longer in house or was changed at another desk since it was read; nothing is then written.
bool write(const Request& request, QString* error = nullptr);

} // namespace StayUpdate
