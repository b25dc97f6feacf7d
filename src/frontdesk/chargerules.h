#pragma once

#include "data/clock.h"
#include "data/money.h"
#include "frontdesk/staystore.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// How a stay is priced and how its amounts are written. No widget here: the check-in, check-out
// and guest-editing screens read their boxes, call these and show the results.
namespace ChargeRules
{

inline constexpr auto kDay = "Day";
inline constexpr auto kHour = "Hour";

// Whole hours and extra persons may carry a fraction (4.5 hours); they are read from the boxes as
// numbers with at most two decimals.
// No value when the amount cannot be held.
std::optional<Money> HourStayCharge(double hours);
// Calendar-day boundaries from a to b (times of day ignored); 0 becomes 1, negatives stay.
int StayDays(const QDateTime& from, const QDateTime& to);
// Whole hours past today's check-out time (noon); 0 before it: a guest leaving in the morning of the
// departure day has no late hours.
int LateHours(const QDateTime& now = Clock::now());
Money ExtraHoursCharge(int lateHours);
// No value when the amount cannot be held.
std::optional<Money> ExtraPersonsCharge(double extraPersons, int days);
std::optional<Money> RoomCharge(Money price, int days);

// Reference numbers made from a guest ID and a day ("ddMMyy"), taking whole characters of the ID.
QString checkInReference(const QString& guestId, const QDate& day = Clock::today());
QString checkOutReference(const QString& guestId, const QDate& day = Clock::today());

// Texts of the "Calculations" frame.
QString dayStayText(int days, int hours); // "3 Day(s) / 0 Hour(s)"
QString hoursText(int hours); // "22 Hour(s)"
QString hourStayText(const QString& hours); // "5 Hours"

// Check-in: an advance price for a stay.
struct CheckInPrice {
    Money totalAmount; // Label12, not rounded
    QString totalDaysHours; // Label8
    QString extraHours; // Label7, empty for an hour stay
};
// A missing price counts as 0; the rest of the estimate goes on. No value when the total cannot be
// held: the screen then keeps its previous total.
std::optional<CheckInPrice> priceCheckInDay(
    std::optional<Money> price, const QDate& checkOutDate, double extraPersons, const QDateTime& now = Clock::now());
// hoursText is the hours as typed, shown in Label8.
std::optional<CheckInPrice> priceCheckInHour(double hours, const QString& hoursText);

// Check-out: the stay priced again from its start and the clock.
struct CheckOutPrice {
    int days = 0;
    int lateHours = 0;
    Money bill; // Label5
    Money paid; // what was paid before check-out
    Money overHeads; // txtDiscount: bill - paid
    QString totalDaysHours; // Label8
    QString extraHours; // Label7 (empty for an hour stay)
};
// The two kinds of stay; no value when the bill cannot be held.
std::optional<CheckOutPrice> priceCheckOutDay(
    Money price, const QDate& checkedInOn, double extraPersons, Money paid, const QDateTime& now = Clock::now());
std::optional<CheckOutPrice> priceCheckOutHour(double hours, Money paid);

// A running stay priced for check-out: the figures, or why there are none (the screen then shows
// no figure at all, never those of another stay).
struct CheckOutQuote {
    enum class Problem {
        None,
        NotDayOrHour, // the stay type is neither "Day" nor "Hour": nothing to price
        NoRoomPrice, // the room type has no row in RoomType_Table
        PriceUnreadable, // the database failed while the price was read
        TooLarge, // the bill cannot be held
    };
    Problem problem = Problem::None;
    std::optional<CheckOutPrice> price;
    QString reason; // for the clerk, when there is no price
};
// Every check-out prices a stay here: the check-out screen, the store's callers and the tests.
// A day stay's room price is looked up once, by RoomCatalogue::priceOf.
CheckOutQuote priceCheckOut(const StayStore::Stay& stay, const QDateTime& now = Clock::now());

// The folio's charges of a stay. A night is charged on its own line, dated the night and naming
// the room it is spent in, at the price the room type has; each night's extra persons are a line
// of their own beside it. No value when an amount cannot be held.
// The nights of a day stay from arrival to departure: at least one, the arrival's.
QVector<QDate> nightsBetween(const QDate& arrival, const QDate& departure);
std::optional<QVector<FolioStore::Charge>> nightCharges(
    const QString& roomNo, Money price, const QVector<QDate>& nights, double extraPersons);
// An hour stay: one line for the hours, dated the day it begins.
std::optional<FolioStore::Charge> hourStayCharge(const QString& roomNo, double hours, const QDate& day);
// A discount off a stay: a room charge below zero, which takes its share of the service tax off.
FolioStore::Charge discountCharge(Money discount, const QString& what);
// The hours a guest stays past the check-out time that are charged (a free margin, then by the hour).
FolioStore::Charge lateHoursCharge(const QString& roomNo, int lateHours);

} // namespace ChargeRules
