#pragma once

#include "data/clock.h"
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

// The number written at the start of a text (blanks ignored), 0 when there is none.
double TextNumber(const QString& text);
// A number as text without separators or needless zeros: 150, 37.5, -12.
QString numberText(double value);
// "RM " + the amount's text + ".00" (so 37.5 shows as "RM 37.5.00").
QString moneyText(const QString& amountText);
QString moneyText(double amount);

// Nearest whole number, a half going to the even neighbour (37.5 -> 38, 36.5 -> 36). Held wide,
// so large bills are priced like any other; no value when the amount cannot be held as a 64-bit
// whole number (not finite, or beyond its range).
std::optional<qint64> roundHalfEven(double amount);

double HourStayCharge(double hours);
// Calendar-day boundaries from a to b (times of day ignored); 0 becomes 1, negatives stay.
int StayDays(const QDateTime& from, const QDateTime& to);
// Whole hours since the most recent noon.
int LateHours(const QDateTime& now = Clock::now());
double ExtraHoursCharge(int lateHours);
double ExtraPersonsCharge(double extraPersons, int days);
double RoomCharge(double price, int days);

// Reference numbers made from a guest ID and a day ("ddMMyy").
QString checkInReference(const QString& guestId, const QDate& day = Clock::today());
QString checkOutReference(const QString& guestId, const QDate& day = Clock::today());
QString receiptNumber(const QString& guestId, const QDate& day = Clock::today());

// Texts of the "Calculations" frame.
QString dayStayText(int days, int hours); // "3 Day(s) / 0 Hour(s)"
QString hoursText(int hours); // "22 Hour(s)"
QString hourStayText(const QString& hours); // "5 Hours"

// Check-in: an advance price for a stay.
struct CheckInPrice {
    qint64 storedTotal = 0;
    QString totalDaysHours; // Label8
    QString extraHours; // Label7
    QString extraPersons; // Label6
    QString afterDeduction; // Label5
    QString totalAmount; // Label12
};
// A missing price counts as 0; the rest of the estimate goes on. No value when the total cannot be
// held: the screen then keeps its previous total.
std::optional<CheckInPrice> priceCheckInDay(std::optional<double> price, const QDate& checkOutDate,
    const QString& extraPersonsText, const QDateTime& now = Clock::now());
std::optional<CheckInPrice> priceCheckInHour(const QString& hoursText);
// Total After Deduction: the stored total less the discount, not rounded.
QString afterDiscount(qint64 storedTotal, const QString& discountText);

// Check-out: the stay priced again from its start and the clock.
struct CheckOutPrice {
    int days = 0;
    int lateHours = 0;
    double bill = 0;
    double paid = 0;
    QString totalDaysHours; // Label8
    QString extraHours; // Label7 (empty for an hour stay)
    QString extraPersons; // Label6 (empty for an hour stay)
    QString billAmount; // Label5
    QString overHeads; // txtDiscount
    QString balance; // txtBalance
};
// The two kinds of stay; no value when the bill cannot be held.
std::optional<CheckOutPrice> priceCheckOutDay(double price, const QDate& checkedInOn, const QString& extraPersonsText,
    const QString& advanceText, const QDateTime& now = Clock::now());
std::optional<CheckOutPrice> priceCheckOutHour(const QString& hoursText, const QString& advanceText);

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
// Over heads edited: Bill Amount = over heads + paid, Balance To Pay = Bill Amount - paid.
struct OverHeadsResult {
    QString billAmount;
    QString balance;
};
OverHeadsResult applyOverHeads(const QString& overHeadsText, const QString& paidText);

} // namespace ChargeRules
