#pragma once

#include "data/textrules.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

// The life of a reservation after it is booked. An open reservation is a row of Reservation_Table
// with a confirmation number (ReservationNo_Table); it ends checked in, cancelled or as a no-show,
// and is then moved to ReservationEnded_Table with who ended it, when and why. Nothing is
// deleted without being kept there. No widgets.
//
// A number is kept by the booking's own columns (arrival, departure, guest ID, name, room type,
// room, booking day), so it stays on its booking when the rows are renumbered (a VACUUM by any
// tool, a backup restored); bookings alike in all of them are told apart by the order of their
// rows. Every reservation is numbered when it is booked, and those of an older database when it
// is upgraded (LayoutUpgrade); a row written by another program is numbered when it is next met.
namespace ReservationBook
{

enum class Status { Open, CheckedIn, Cancelled, NoShow };
// The words each status is stored and shown with ("Open", "Checked In", "Cancelled", "No-show").
QString statusText(Status status);

// What the list shows: one status, or all of them.
enum class Filter { Open, CheckedIn, Cancelled, NoShow, All };

struct Booking {
    qint64 confirmation = 0; // 0: not numbered yet (booked by an older version of the program)
    Status status = Status::Open;
    QDate arrival;
    QDate departure;
    QString guestId;
    QString name;
    QString address;
    QString city;
    QString state;
    QString country;
    QString company;
    QString designation;
    QString phone;
    QString roomType;
    QString roomNo;
    QDate bookedOn;
    QString endedBy; // empty while open
    QDate endedOn;
    QString reason;

    // The search of the list: the text anywhere in the name, IC, phone, room or confirmation,
    // whatever the letter case. An empty text matches every booking.
    bool matches(const QString& text) const;
};

// "000123": six digits at least.
QString confirmationText(qint64 confirmation);

// Numbers the booking just written as the Reservation_Table row `reservationRow` (its rowid, the
// last row written). Run inside the caller's transaction. The number, or nothing with *error set.
std::optional<qint64> number(qint64 reservationRow, QString* error = nullptr);

// After the open reservation's row (rowOf) was changed: its number follows it to its new dates,
// guest or room. Run inside the caller's transaction, as the change. False with the reason.
bool keepNumber(qint64 confirmation, qint64 reservationRow, QString* error = nullptr);

// Gives a number to every open reservation that has none (a row written by another program), in
// one transaction; nothing is written when every one has its number.
bool numberUnnumbered(QString* error = nullptr);

// The bookings of the filter, open ones by arrival, ended ones by arrival, with what the list shows
// (not the address, city, state, country, company or designation: find() reads a whole booking).
// On a failed read *error is set and what was read is returned.
QVector<Booking> list(Filter filter, QString* error = nullptr);

// The booking of that number, open or ended; nothing when there is none.
std::optional<Booking> find(qint64 confirmation, QString* error = nullptr);
// The reservation if it is still open; otherwise none, and *why says for the clerk why not
// ("Reservation 000123 is no longer open.", or the database's reason).
std::optional<Booking> findOpen(qint64 confirmation, QString* why);

// The open reservation of the guest ID that a check-in on `day` takes up: arriving that day or
// earlier and not yet ended, the earliest arriving first.
std::optional<Booking> openForCheckIn(const QString& guestId, const QDate& day, QString* error = nullptr);

// Ends the open reservation of that number as checked in, cancelled or no-show: moves it to the
// ended ones with the user logged in, the moment and the reason, and writes the user-log row
// naming its number. Runs inside the caller's transaction (a check-in ends the reservation it took
// up with the stay it writes). False with the reason when it is no longer open.
bool endInTransaction(
    qint64 confirmation, Status how, const QString& reason, const QDateTime& at, QString* error = nullptr);

// The reason typed for a cancellation, as the rules check it.
TextRules::Field cancelReasonField(const QString& reason);
// Cancels the open reservation, with the clerk's reason, in one transaction. Refused without a
// reason, or with one that cannot be printed.
bool cancel(qint64 confirmation, const QString& reason, const QDateTime& at, QString* error = nullptr);

// Marks every open reservation whose arrival day is over (before `at`'s day) as a no-show, in one
// transaction; the number marked in *marked.
bool markNoShows(const QDateTime& at, int* marked = nullptr, QString* error = nullptr);

// How many reservations due to arrive on `day` ended as no-shows.
std::optional<int> noShowsArriving(const QDate& day, QString* error = nullptr);

// The confirmation number of the Reservation_Table row, numbering it first when it has none.
std::optional<qint64> confirmationOf(qint64 reservationRow, QString* error = nullptr);

// The Reservation_Table row of an open reservation (its rowid, as it is now: use it in the same
// transaction, or to point at the row on a screen); nothing when it is not open.
std::optional<qint64> rowOf(qint64 confirmation, QString* error = nullptr);

} // namespace ReservationBook
