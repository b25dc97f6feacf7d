/*
 * dayAt and monthOf both count per room and night from an Occupancy plan built over stays,
 * reservations and checked-out stays. dayAt also reads the rooms out of order and the day's
 * departures; monthOf adds the month's room income from the ledger. Each gives back what it
 * counted even when a read fails, with the first error in error.
 */
#include "accounts/dayfigures.h"

#include "accounts/ledger.h"
#include "data/database.h"
#include "data/formats.h"
#include "rooms/housekeepingstore.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace DayFigures
{
namespace
{

constexpr Occupancy::Sources kEverything = Occupancy::Stays | Occupancy::Reservations | Occupancy::CheckedOutStays;

// Anything but a reservation counts as a stay, checked-out stays included, so past nights count as
// occupied.
bool isStay(const Occupancy::Occupant& o) { return o.kind != Occupancy::Kind::Reservation; }

bool anyStay(const Occupancy::Plan& plan, const QVector<int>& claims)
{
    return std::any_of(claims.begin(), claims.end(), [&](int i) { return isStay(plan.occupants[i]); });
}

// The first problem wins, and a null error pointer is ignored.
void keepFirstError(QString* error, const QString& problem)
{
    if (error && error->isEmpty())
        *error = problem;
}

} // namespace

Day dayAt(const QDate& day, QString* error)
{
    QString problem;
    Day result;
    result.day = day;
    const Occupancy::Plan plan = Occupancy::plan(day, 1, &problem, kEverything);
    const auto outOfOrder = HousekeepingStore::outOfOrderBetween(day, day, &problem);
    for (int r = 0; r < plan.rooms.size(); ++r) {
        // The plan covers one night, so night 0 is the day asked for.
        const QVector<int>& claims = plan.nights[r][0];
        // A room out of order and unclaimed is not for sale that night: neither free nor counted.
        if (plan.rooms[r].removed || (claims.isEmpty() && outOfOrder.contains(plan.rooms[r].roomNo)))
            continue;
        // Rooms out of order but claimed are still counted; removed rooms never are.
        ++result.rooms;
        if (anyStay(plan, claims))
            ++result.occupiedRooms;
        // Free means no claim at all, so a room held only by a reservation is neither free nor
        // occupied.
        if (claims.isEmpty())
            result.freeRooms.append(plan.rooms[r]);
    }
    // Every stay is in house; a reservation appears only as an arrival, and only on its arrival
    // day.
    for (const Occupancy::Occupant& o : plan.occupants) {
        if (isStay(o))
            result.inHouse.append(o);
        else if (o.arrival == day)
            result.arrivals.append(o);
    }
    // A departure claims the night before it, or its own day when it left the day it came. A guest
    // who moved room over those nights leaves from the last room.
    for (const Occupancy::Occupant& o :
        Occupancy::occupants(day.addDays(-1), day, {}, Occupancy::Stays | Occupancy::CheckedOutStays, &problem))
        if (o.departure == day && !o.movesOn)
            result.departures.append(o);
    // The result is returned even when a read failed.
    keepFirstError(error, problem);
    return result;
}

Month monthOf(const QDate& day, QString* error)
{
    QString problem;
    Month result;
    // Counts run over the whole month of the given day, from its first day.
    result.first = QDate(day.year(), day.month(), 1);
    const int days = day.daysInMonth();
    const Occupancy::Plan plan = Occupancy::plan(result.first, days, &problem, kEverything);
    result.occupied.fill(0, days);
    result.reserved.fill(0, days);
    for (int r = 0; r < plan.rooms.size(); ++r) {
        // A removed room adds to neither the room count nor the per-day counts, but its stay
        // nights still add to roomNightsSold.
        const bool counted = !plan.rooms[r].removed;
        result.rooms += counted ? 1 : 0;
        for (int d = 0; d < days; ++d) {
            const QVector<int>& claims = plan.nights[r][d];
            if (claims.isEmpty())
                continue;
            const bool stay = anyStay(plan, claims);
            if (stay)
                ++result.roomNightsSold;
            if (counted)
                ++(stay ? result.occupied : result.reserved)[d];
        }
    }
    // From the first day of the month to its last, both included.
    result.roomIncome = roomIncome(result.first, result.first.addDays(days - 1), &problem);
    keepFirstError(error, problem);
    return result;
}

Money roomIncome(const QDate& first, const QDate& last, QString* error)
{
    // coalesce gives 0 when no row matches. BETWEEN includes both days.
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT coalesce(sum(amount), 0) FROM tbl_accounts WHERE dat_of_tran BETWEEN ? AND ? "
                       "AND type_of_tran = ? AND purpose IN (?, ?, ?, ?)"),
        { first, last, QString::fromLatin1(Ledger::kIncome), QString::fromLatin1(Ledger::kCheckedIn),
            QString::fromLatin1(Ledger::kCheckOutOverHeads), QString::fromLatin1(Ledger::kPayAtCheckout),
            QString::fromLatin1(Ledger::kExtendedCheckOut) });
    // No row means the query failed; the income is then the default Money, with the error kept.
    if (!query.next()) {
        keepFirstError(error, query.lastError().text());
        return {};
    }
    return Money::fromStored(query.value(0));
}

} // namespace DayFigures
