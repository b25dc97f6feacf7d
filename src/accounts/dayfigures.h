#pragma once

#include "data/money.h"
#include "rooms/occupancy.h"

#include <QDate>
#include <QVector>

// The day at a glance and its month, without widgets. Rooms are the rows of Room_Table; what
// claims them comes from Occupancy, with the checked-out stays counted for past nights.
namespace DayFigures
{

struct Day {
    QDate day;
    QVector<Occupancy::Occupant> arrivals; // reservations arriving that day
    QVector<Occupancy::Occupant> departures; // stays whose check-out date is that day, in house or gone
    QVector<Occupancy::Occupant> inHouse; // stays that claim the night of that day
    QVector<Occupancy::Room> freeRooms; // rooms that no stay and no reservation claims that night
    int rooms = 0;
    int occupiedRooms = 0; // rooms a stay claims that night
    double occupancyPercent() const { return rooms > 0 ? 100.0 * occupiedRooms / rooms : 0; }
};
Day dayAt(const QDate& day, QString* error = nullptr);

struct Month {
    QDate first;
    int rooms = 0;
    QVector<int> occupied; // per day of the month: rooms a stay claims
    QVector<int> reserved; // per day: rooms only a reservation claims
    int roomNightsSold = 0; // nights a stay claims a room, summed over the month
    Money roomIncome; // the ledger's income rows of stays dated in the month
    int days() const { return int(occupied.size()); }
    int roomNightsAvailable() const { return rooms * days(); }
    double occupancyPercent(int day) const { return rooms > 0 ? 100.0 * occupied[day] / rooms : 0; }
    Money averageDailyRate() const { return roomIncome.dividedBy(roomNightsSold); }
    Money revenuePerAvailableRoom() const { return roomIncome.dividedBy(roomNightsAvailable()); }
};
Month monthOf(const QDate& day, QString* error = nullptr);

// The income the ledger holds for stays ("Checked In", "Check Out Over Heads", "Pay at Checkout",
// "Extended CheckOut") dated from `first` to `last`.
Money roomIncome(const QDate& first, const QDate& last, QString* error = nullptr);

} // namespace DayFigures
