#pragma once

#include "frontdesk/staystore.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Guest editing's write: a running stay's details, room and check-out date, with the charge of
// an extension added to what was paid and, when asked, booked as income.
namespace StayUpdate
{

struct Request {
    StayStore::Guest guest; // the ID picks the stays to change (every stay under it)
    QDate checkedInOn;
    QTime checkedInAt;
    QString roomType;
    QString roomNo;
    double advance = 0; // what was paid before the extension
    QDate checkOutDate;
    std::optional<double> extension; // the extension total of the bill shown, if one was
    bool toAccounts = true;
    QDate date; // the day the income is booked
};

// Updates the stay (advance = advance + extension) and writes the "Extended CheckOut" income row
// when an extension is given and toAccounts, in one transaction. False, with the reason, when
// either is refused or the guest has no stay in house; nothing is then written.
bool write(const Request& request, QString* error = nullptr);

} // namespace StayUpdate
