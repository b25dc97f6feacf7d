#pragma once

#include "data/money.h"
#include "frontdesk/staystore.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

#include <optional>

// Every guest the hotel knows of: in house (CheckIn_Table), departed (CheckOut_Table) and booked
// (the open reservations of Reservation_Table), found by any part of the name, ID or phone,
// letter case aside. Read afresh at each call; nothing is written.
namespace GuestSearch
{

// How many guests one search gives at most: a longer list is no help at the desk.
inline constexpr int kMostFound = 200;

enum class Standing { InHouse, Departed, Booked };

// One stay or booking found, with what the search screen shows of it. Dates and times that cannot
// be read are invalid.
struct Found {
    Standing standing = Standing::InHouse;
    StayStore::Guest guest;
    QString roomType;
    QString roomNo;
    QDate checkedInOn; // a booking: its arrival
    QTime checkedInAt; // invalid for a booking
    QDate leftOn; // departed guests only
    std::optional<Money> advance; // none for a booking, or a stay never priced
    qint64 reservationRow = 0; // a booking: its Reservation_Table row, as it was read

    // "In house, room 101", "Left on 12/12/2026", "Booked for 20/12/2026".
    QString standingText() const;
};

struct Results {
    QVector<Found> guests;
    bool moreMatched = false; // more guests than kMostFound matched; the latest are given
};

// The guests whose name, ID or phone holds the text (trimmed; "%" and "_" are matched as typed),
// the latest first: by the day a booking arrives, a guest in house checked in, or a departed guest
// left. An empty text matches everyone. No value, with the reason, when a table cannot be read.
std::optional<Results> find(const QString& typed, QString* error = nullptr, int mostFound = kMostFound);

} // namespace GuestSearch
