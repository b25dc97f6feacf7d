#pragma once

#include "data/money.h"
#include "frontdesk/staystore.h"

#include <QDate>
#include <QString>

#include <optional>

// Guest editing's write: a running stay's details, room and check-out date, with the charge of
// an extension added to what was paid and, when asked, booked as income.
namespace StayUpdate
{

struct Request {
    StayStore::Stay stay; // the one stay being edited, as it was read
    StayStore::Guest guest; // its details as edited (the ID stays the stay's)
    QString roomType;
    QString roomNo;
    QDate checkOutDate;
    std::optional<Money> extension; // the extension total of the bill shown, if one was
    bool toAccounts = true;
    QDate date; // the day the income is booked
};

// Updates that one stay (paid so far = as stored + extension) and writes the "Extended CheckOut"
// income row when an extension is given and toAccounts, in one transaction. False, with the
// reason, when either is refused, or the stay is no longer in house or was changed at another
// desk since it was read; nothing is then written.
bool write(const Request& request, QString* error = nullptr);

} // namespace StayUpdate
