#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// What claims a room on a night: the stays in house (CheckIn_Table), the reservations
// (Reservation_Table) and, for the figures of past days, the checked-out stays (CheckOut_Table).
// A claim covers nights: a guest who arrives on the 10th and leaves on the 12th claims the nights
// of the 10th and the 11th, so a departure and an arrival on the same day do not clash. Rooms are
// matched by number alone, whatever type a stay or a booking names (as the room status view does).
// A stay's nights are in the rooms its folio charges them in, so a guest who moved room claims the
// old room up to the move and the new one after it; nights the folio does not charge in a room
// (a stay older than the folio's nights, nights not charged yet) are in the stay's own room.
// No widgets: the room chart, the day at a glance and the notices of the stay screens all ask here.
namespace Occupancy
{

enum class Kind { Stay, Reservation, CheckedOut };

// A claim on one room. A stay that spent the nights asked for in more than one room is one
// Occupant for each run of nights in one room, in the order of the nights; each keeps the stay's
// own arrival and departure (the stay's key with the guest ID, for opening its folio).
struct Occupant {
    Kind kind = Kind::Stay;
    QString roomType; // as the row names it; for a stay's other rooms, as Room_Table does
    QString roomNo;
    QString guestId;
    QString name;
    QString phone;
    QDate arrival; // as stored: DOChk or DOChkIn
    QDate departure; // as stored: ChkOut, DOChkOut or DOCheckOut; invalid when there is none
    // The nights claimed in this room, inclusive. Outside the nights asked for, the first run of
    // a stay reaches back to its first night and the last forward to its last.
    QDate firstNight;
    QDate lastNight;
    bool byHour = false;
    bool movesOn = false; // the stay goes on in another room after these nights
    qint64 reservationRow = 0; // a reservation's row in Reservation_Table

    bool claims(const QDate& night) const { return night >= firstNight && night <= lastNight; }
    bool claimsAnyOf(const QDate& first, const QDate& last) const { return firstNight <= last && lastNight >= first; }
    bool noCheckOutDate() const { return !departure.isValid(); }
};

// The nights a stay in house claims: from its check-in date up to but not including its check-out
// date, at least its first night; an hour stay its one day. The guest has not been checked out,
// so the room stays claimed up to today however the dates stand (an overdue stay, or one without
// a check-out date). `departure` may be invalid.
struct Nights {
    QDate first;
    QDate last;
};
Nights stayNights(const QDate& arrival, const QDate& departure, bool byHour, const QDate& today);
// A reservation or a checked-out stay: from its arrival up to but not including its departure,
// at least the night of its arrival.
Nights bookedNights(const QDate& arrival, const QDate& departure);

enum Source { Stays = 1, Reservations = 2, CheckedOutStays = 4 };
using Sources = int;

// Everything of the sources that claims any night from `first` to `last` (inclusive), on the room
// `roomNo` or, when it is empty, on any room. Stays first, then reservations, each by arrival.
// Reads indexed date ranges only, and the rooms of the stays' nights for all of them at once.
// On a failed read *error is set and what was read is returned.
QVector<Occupant> occupants(const QDate& first, const QDate& last, const QString& roomNo = {},
    Sources sources = Stays | Reservations, QString* error = nullptr);

// A room on the chart: every room of Room_Table, and every room number that a claim names but
// Room_Table no longer holds (a room removed while occupied or reserved), under kRemovedRooms.
inline constexpr auto kRemovedRooms = "Removed rooms";
struct Room {
    QString group; // the room type, or kRemovedRooms
    QString roomNo;
    bool removed = false;
};

// The rooms and their claims over `days` nights from `first`: nights[room][day] holds the indexes
// into `occupants` of what claims that room on that night; two or more make a conflict.
// The chart asks for the stays in house and the reservations; the figures of past days also for
// the checked-out stays.
struct Plan {
    QDate first;
    int days = 0;
    QVector<Room> rooms; // grouped by type, types and numbers in text order; removed rooms last
    QVector<Occupant> occupants;
    QVector<QVector<QVector<int>>> nights;

    QDate dayAt(int day) const { return first.addDays(day); }
    bool isConflict(int room, int day) const { return nights[room][day].size() > 1; }
};
Plan plan(const QDate& first, int days, QString* error = nullptr, Sources sources = Stays | Reservations);

// What else claims a room on any of the nights from `first` to `last`, in the words of the stay
// screens ("Room D2 is reserved for Amir Hassan from 10/08/2026 to 12/08/2026"); empty when nothing
// does. `ignoreGuest` leaves out the stays in house and the reservations of that guest ID (the
// stay being edited, the guest checking in on a booking).
QString roomNotice(const QString& roomNo, const QDate& first, const QDate& last, const QString& ignoreGuest = {});

// How the database reads the claims of `first` to `last` for all rooms and for one: the lines of
// EXPLAIN QUERY PLAN of each read. Every line should be a SEARCH (a range of an index, or a row by
// its key), no SCAN.
QStringList queryPlans(const QDate& first, const QDate& last);

// A claim in one line, for tooltips and the details panel: "Amir Hassan (reserved 10/08/2026 to
// 12/08/2026)".
QString describe(const Occupant& occupant);

} // namespace Occupancy
