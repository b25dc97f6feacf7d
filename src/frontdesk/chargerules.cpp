#include "frontdesk/chargerules.h"

#include "data/database.h"
#include "data/formats.h"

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

QString dayText(const QDate& day) { return day.toString(QStringLiteral("ddMMyy")); }

} // namespace

double TextNumber(const QString& text) { return Formats::leadingNumber(text); }

QString numberText(double value) { return Formats::numberText(value); }

QString moneyText(const QString& amountText) { return QStringLiteral("RM ") + amountText + QStringLiteral(".00"); }

QString moneyText(double amount) { return moneyText(numberText(amount)); }

qint64 roundHalfEven(double amount)
{
    const double lower = std::floor(amount);
    const double fraction = amount - lower;
    double result = lower;
    if (fraction > 0.5)
        result = lower + 1;
    else if (fraction == 0.5)
        result = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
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

std::optional<double> roomPrice(const QString& roomType)
{
    RecordSetPtr types = Database::rsRoomType();
    types->setFilter(QStringLiteral("RoomType"), roomType);
    std::optional<double> price;
    if (!types->eof())
        price = TextNumber(types->text(2));
    types->clearFilter();
    types->requery();
    return price;
}

QString checkInReference(const QString& guestId, const QDate& day) { return guestId.left(4) + dayText(day); }

QString checkOutReference(const QString& guestId, const QDate& day) { return dayText(day) + guestId.left(4); }

QString receiptNumber(const QString& guestId, const QDate& day) { return guestId.right(4) + dayText(day); }

QString dayStayText(int days, int hours) { return QStringLiteral("%1 Day(s) / %2 Hour(s)").arg(days).arg(hours); }

QString hoursText(int hours) { return QStringLiteral("%1 Hour(s)").arg(hours); }

QString hourStayText(const QString& hours) { return hours + QStringLiteral(" Hours"); }

CheckInPrice priceCheckInDay(
    std::optional<double> price, const QDate& checkOutDate, const QString& extraPersonsText, const QDateTime& now)
{
    const int days = StayDays(now, QDateTime(checkOutDate, QTime(0, 0)));
    const double amount
        = RoomCharge(price.value_or(0), days) + 0 + ExtraPersonsCharge(TextNumber(extraPersonsText), days);
    CheckInPrice result;
    result.storedTotal = roundHalfEven(amount);
    result.totalDaysHours = dayStayText(days, 0);
    result.extraHours = hoursText(0);
    result.extraPersons = extraPersonsText;
    result.afterDeduction = QString::number(result.storedTotal);
    result.totalAmount = numberText(amount);
    return result;
}

CheckInPrice priceCheckInHour(const QString& hoursText)
{
    CheckInPrice result;
    result.storedTotal = roundHalfEven(HourStayCharge(TextNumber(hoursText)));
    result.totalDaysHours = hourStayText(hoursText);
    result.afterDeduction = QString::number(result.storedTotal);
    result.totalAmount = result.afterDeduction;
    return result;
}

QString afterDiscount(qint64 storedTotal, const QString& discountText)
{
    return numberText(static_cast<double>(storedTotal) - TextNumber(discountText));
}

CheckOutPrice priceCheckOutDay(double price, const QDate& checkedInOn, const QString& extraPersonsText,
    const QString& advanceText, const QDateTime& now)
{
    CheckOutPrice result;
    result.days = StayDays(QDateTime(checkedInOn, QTime(0, 0)), now);
    result.lateHours = LateHours(now);
    const double extraHoursAmount = ExtraHoursCharge(result.lateHours);
    const double roomAmount = RoomCharge(price, result.days);
    const double extraPersonsAmount = ExtraPersonsCharge(TextNumber(extraPersonsText), result.days);
    result.bill = static_cast<double>(roundHalfEven(extraPersonsAmount + (roomAmount + extraHoursAmount)));
    result.paid = TextNumber(advanceText);
    result.totalDaysHours = dayStayText(result.days, result.lateHours);
    result.extraHours = hoursText(result.lateHours);
    result.extraPersons = extraPersonsText;
    result.billAmount = numberText(result.bill);
    result.overHeads = numberText(result.bill - result.paid);
    result.balance = result.overHeads;
    return result;
}

CheckOutPrice priceCheckOutHour(const QString& hoursText, const QString& advanceText)
{
    CheckOutPrice result;
    result.bill = HourStayCharge(TextNumber(hoursText));
    result.paid = TextNumber(advanceText);
    result.totalDaysHours = hourStayText(hoursText);
    result.billAmount = numberText(result.bill);
    result.overHeads = numberText(result.bill - result.paid);
    result.balance = result.overHeads;
    return result;
}

OverHeadsResult applyOverHeads(const QString& overHeadsText, const QString& paidText)
{
    const double paid = TextNumber(paidText);
    OverHeadsResult result;
    result.billAmount = numberText(TextNumber(overHeadsText) + paid);
    result.balance = numberText(TextNumber(result.billAmount) - paid);
    return result;
}

ExtensionPrice priceExtension(std::optional<double> price, const QDate& storedCheckOut, const QDate& newCheckOut,
    const QString& extraPersonsText, const QString& discountText)
{
    ExtensionPrice result;
    if (storedCheckOut.isValid() && newCheckOut.isValid())
        result.days = StayDays(QDateTime(storedCheckOut, QTime(0, 0)), QDateTime(newCheckOut, QTime(0, 0)));
    result.extraPersonsAmount = roundHalfEven(ExtraPersonsCharge(TextNumber(extraPersonsText), result.days));
    result.total = RoomCharge(price.value_or(0), result.days) + static_cast<double>(result.extraPersonsAmount)
        - TextNumber(discountText);
    return result;
}

} // namespace ChargeRules
