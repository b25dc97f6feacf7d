#include "frontdesk/chargerules.h"

#include "data/formats.h"
#include "rooms/roomcatalogue.h"

#include <cmath>

namespace ChargeRules
{
namespace
{

constexpr double kHourBaseCharge = 30;
constexpr double kHoursInBase = 3;
constexpr double kChargePerExtraHour = 5;
constexpr int kFreeLateHours = 2;
constexpr double kChargePerLateHour = 5;
constexpr double kChargePerExtraPerson = 5;
constexpr int kCheckOutHour = 12;

// 2^63: the first whole number a 64-bit integer cannot hold; every double below it in size converts.
constexpr double kBeyondWholeNumbers = 9223372036854775808.0;

bool canBeHeld(double amount) { return std::isfinite(amount) && std::fabs(amount) < kBeyondWholeNumbers; }

QString dayText(const QDate& day) { return day.toString(QStringLiteral("ddMMyy")); }

CheckOutQuote notPriced(CheckOutQuote::Problem problem, const QString& reason)
{
    CheckOutQuote quote;
    quote.problem = problem;
    quote.reason = reason;
    return quote;
}

} // namespace

double TextNumber(const QString& text) { return Formats::leadingNumber(text); }

QString numberText(double value) { return Formats::numberText(value); }

QString moneyText(const QString& amountText) { return QStringLiteral("RM ") + amountText + QStringLiteral(".00"); }

QString moneyText(double amount) { return moneyText(numberText(amount)); }

std::optional<qint64> roundHalfEven(double amount)
{
    if (!std::isfinite(amount))
        return std::nullopt;
    const double lower = std::floor(amount);
    const double fraction = amount - lower;
    double result = lower;
    if (fraction > 0.5)
        result = lower + 1;
    else if (fraction == 0.5)
        result = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    if (!canBeHeld(result))
        return std::nullopt;
    return static_cast<qint64>(result);
}

double HourStayCharge(double hours)
{
    if (hours <= kHoursInBase)
        return kHourBaseCharge;
    return (hours - kHoursInBase) * kChargePerExtraHour + kHourBaseCharge;
}

int StayDays(const QDateTime& from, const QDateTime& to)
{
    const auto days = static_cast<int>(from.date().daysTo(to.date()));
    return days == 0 ? 1 : days;
}

int LateHours(const QDateTime& now)
{
    const int sinceTodaysNoon = now.time().hour() - kCheckOutHour;
    return sinceTodaysNoon >= 0 ? sinceTodaysNoon : sinceTodaysNoon + 24;
}

double ExtraHoursCharge(int lateHours)
{
    return lateHours > kFreeLateHours ? kChargePerLateHour * (lateHours - kFreeLateHours) : 0;
}

double ExtraPersonsCharge(double extraPersons, int days) { return kChargePerExtraPerson * (extraPersons * days); }

double RoomCharge(double price, int days) { return price * days; }

QString checkInReference(const QString& guestId, const QDate& day) { return guestId.left(4) + dayText(day); }

QString checkOutReference(const QString& guestId, const QDate& day) { return dayText(day) + guestId.left(4); }

QString receiptNumber(const QString& guestId, const QDate& day) { return guestId.right(4) + dayText(day); }

QString dayStayText(int days, int hours) { return QStringLiteral("%1 Day(s) / %2 Hour(s)").arg(days).arg(hours); }

QString hoursText(int hours) { return QStringLiteral("%1 Hour(s)").arg(hours); }

QString hourStayText(const QString& hours) { return hours + QStringLiteral(" Hours"); }

std::optional<CheckInPrice> priceCheckInDay(
    std::optional<double> price, const QDate& checkOutDate, const QString& extraPersonsText, const QDateTime& now)
{
    const int days = StayDays(now, QDateTime(checkOutDate, QTime(0, 0)));
    const double amount
        = RoomCharge(price.value_or(0), days) + 0 + ExtraPersonsCharge(TextNumber(extraPersonsText), days);
    const std::optional<qint64> total = roundHalfEven(amount);
    if (!total)
        return std::nullopt;
    CheckInPrice result;
    result.storedTotal = *total;
    result.totalDaysHours = dayStayText(days, 0);
    result.extraHours = hoursText(0);
    result.extraPersons = extraPersonsText;
    result.afterDeduction = QString::number(result.storedTotal);
    result.totalAmount = numberText(amount);
    return result;
}

std::optional<CheckInPrice> priceCheckInHour(const QString& hoursText)
{
    const std::optional<qint64> total = roundHalfEven(HourStayCharge(TextNumber(hoursText)));
    if (!total)
        return std::nullopt;
    CheckInPrice result;
    result.storedTotal = *total;
    result.totalDaysHours = hourStayText(hoursText);
    result.afterDeduction = QString::number(result.storedTotal);
    result.totalAmount = result.afterDeduction;
    return result;
}

QString afterDiscount(qint64 storedTotal, const QString& discountText)
{
    return numberText(static_cast<double>(storedTotal) - TextNumber(discountText));
}

std::optional<CheckOutPrice> priceCheckOutDay(double price, const QDate& checkedInOn, const QString& extraPersonsText,
    const QString& advanceText, const QDateTime& now)
{
    CheckOutPrice result;
    result.days = StayDays(QDateTime(checkedInOn, QTime(0, 0)), now);
    result.lateHours = LateHours(now);
    const double extraHoursAmount = ExtraHoursCharge(result.lateHours);
    const double roomAmount = RoomCharge(price, result.days);
    const double extraPersonsAmount = ExtraPersonsCharge(TextNumber(extraPersonsText), result.days);
    const std::optional<qint64> bill = roundHalfEven(extraPersonsAmount + (roomAmount + extraHoursAmount));
    if (!bill)
        return std::nullopt;
    result.bill = static_cast<double>(*bill);
    result.paid = TextNumber(advanceText);
    result.totalDaysHours = dayStayText(result.days, result.lateHours);
    result.extraHours = hoursText(result.lateHours);
    result.extraPersons = extraPersonsText;
    result.billAmount = numberText(result.bill);
    result.overHeads = numberText(result.bill - result.paid);
    result.balance = result.overHeads;
    return result;
}

std::optional<CheckOutPrice> priceCheckOutHour(const QString& hoursText, const QString& advanceText)
{
    CheckOutPrice result;
    result.bill = HourStayCharge(TextNumber(hoursText));
    if (!canBeHeld(result.bill))
        return std::nullopt;
    result.paid = TextNumber(advanceText);
    result.totalDaysHours = hourStayText(hoursText);
    result.billAmount = numberText(result.bill);
    result.overHeads = numberText(result.bill - result.paid);
    result.balance = result.overHeads;
    return result;
}

CheckOutQuote priceCheckOut(const StayStore::Stay& stay, const QDateTime& now)
{
    std::optional<CheckOutPrice> price;
    if (stay.stayType == QLatin1String(kHour)) {
        price = priceCheckOutHour(stay.hours, stay.advance);
    } else if (stay.stayType == QLatin1String(kDay)) {
        QString error;
        const std::optional<double> roomPrice = RoomCatalogue::priceOf(stay.roomType, &error);
        if (!error.isEmpty())
            return notPriced(CheckOutQuote::Problem::PriceUnreadable,
                QStringLiteral("The price of the room type \"%1\" could not be read from the database, so the "
                               "stay cannot be priced.\n%2")
                    .arg(stay.roomType, error));
        if (!roomPrice)
            return notPriced(CheckOutQuote::Problem::NoRoomPrice,
                QStringLiteral("The room type \"%1\" of this stay has no price any more, so the stay cannot be "
                               "priced. Give the room type a price and choose the guest again.")
                    .arg(stay.roomType));
        price = priceCheckOutDay(*roomPrice, stay.checkedInOn, stay.extraPersons, stay.advance, now);
    } else {
        const QString type = stay.stayType.isEmpty()
            ? QStringLiteral("This stay was checked in without a stay type (neither \"Day\" nor \"Hour\")")
            : QStringLiteral("The stay type of this stay is \"%1\", neither \"Day\" nor \"Hour\"").arg(stay.stayType);
        return notPriced(CheckOutQuote::Problem::NotDayOrHour,
            type
                + QStringLiteral(", so nothing is priced. Type the over heads to charge, if any, before checking it "
                                 "out."));
    }
    if (!price)
        return notPriced(CheckOutQuote::Problem::TooLarge,
            QStringLiteral("The bill of this stay is too large to be held, so the stay cannot be priced or "
                           "checked out. Check the price of its room type and the extra persons stored with it."));
    CheckOutQuote quote;
    quote.price = price;
    return quote;
}

OverHeadsResult applyOverHeads(const QString& overHeadsText, const QString& paidText)
{
    const double paid = TextNumber(paidText);
    OverHeadsResult result;
    result.billAmount = numberText(TextNumber(overHeadsText) + paid);
    result.balance = numberText(TextNumber(result.billAmount) - paid);
    return result;
}

} // namespace ChargeRules
