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

// The summary of the hotel: fixed totals against the rows of the four room-class tables.
struct HotelSummary {
    static constexpr int kTotalRooms = 100;
    static constexpr int kTotalDoubleRooms = 40;
    static constexpr int kTotalSuiteRooms = 10;

    int totalSingleRooms = 0; // single-room rows that hold a room number
    int singleRooms = 0;
    int doubleRooms = 0;
    int threeBedRooms = 0;
    int fourBedRooms = 0;

    int availableRooms() const { return singleRooms + doubleRooms + threeBedRooms + fourBedRooms; }
    int occupiedRooms() const { return kTotalRooms - availableRooms(); }
    int occupiedSingleRooms() const { return totalSingleRooms - singleRooms; }
    int occupiedDoubleRooms() const { return kTotalDoubleRooms - doubleRooms; }
    int occupiedSuiteRooms() const { return kTotalSuiteRooms - threeBedRooms; }
};

// Nothing when a count cannot be read (error, if given, says why): a failed count is no zero.
std::optional<HotelSummary> hotelSummary(QString* error = nullptr);

} // namespace RoomStatus
