#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

// Which rooms are taken and which are booked, and the hotel's summary by room class.
namespace RoomStatus
{

struct RoomState {
    QString roomNo;
    bool occupied = false;
    QDate since; // the check-in date of the first stay in the room; invalid when free
};

// Every room of a type, ordered by number. A room counts as occupied when any stay names its
// number, whatever type the stay was booked under. One query, however many rooms there are.
// When the tables cannot be read: no rooms, and error (if given) says why.
QVector<RoomState> roomStates(const QString& roomType, QString* error = nullptr);

struct Booking {
    QString roomNo;
    QDate arrival;
    QDate departure;
    QString name;
    QString guestId;
    QString phone;
};

// The reservations of a type, earliest arrival first. When the table cannot be read: none,
// and error (if given) says why.
QVector<Booking> bookingsOfType(const QString& roomType, QString* error = nullptr);

// The summary of the hotel: its rooms by class, counted from the rooms it has. A room is occupied
// while a stay in house names it (as the room status view says), available when it is neither
// occupied nor out of order that day; a room out of order is in the total only. A room type's class
// goes by its name: "Single" or "Double" in it, else the larger rooms, shown as suites.
struct RoomClassCounts {
    int single = 0;
    int doubles = 0;
    int suite = 0;

    int total() const { return single + doubles + suite; }
};

struct HotelSummary {
    RoomClassCounts rooms;
    RoomClassCounts available;
    RoomClassCounts occupied;
};

// Nothing when the rooms or stays cannot be read (error, if given, says why): a failed count is
// no zero.
std::optional<HotelSummary> hotelSummary(const QDate& day, QString* error = nullptr);

} // namespace RoomStatus
