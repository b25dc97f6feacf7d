/*
 * Prices a stay with plain functions over Money and dates. An hour stay costs a base charge for
 * the first three hours, then a rate per further hour. A day stay costs the room price per day
 * plus extra persons per day, and hours past noon are charged after a free margin. Counts typed
 * with fractions become hundredths before they are multiplied, so sums stay in whole sen; a
 * product that cannot be held mostly gives an empty optional that callers pass on. priceCheckOut
 * picks day or hour pricing by the stay type and turns each failure into a CheckOutQuote problem;
 * the last functions build the folio's charge lines.
 */
#include "frontdesk/chargerules.h"

#include "data/formats.h"
#include "rooms/roomcatalogue.h"

#include <algorithm>
#include <cmath>

namespace ChargeRules
{
namespace
{

// An hour stay of up to kHoursInBase hours costs kHourBaseCharge; each hour beyond it costs
// kChargePerExtraHour, counted in hundredths of an hour.
constexpr Money kHourBaseCharge = Money::fromRinggit(30);
constexpr qint64 kHoursInBase = 3;
constexpr Money kChargePerExtraHour = Money::fromRinggit(5);
// Up to kFreeLateHours past kCheckOutHour are free; each later whole hour costs
// kChargePerLateHour.
constexpr int kFreeLateHours = 2;
constexpr Money kChargePerLateHour = Money::fromRinggit(5);
constexpr Money kChargePerExtraPerson = Money::fromRinggit(5);
constexpr int kCheckOutHour = 12;

// A count typed with at most two decimals (4.5 hours, 1.5 persons) in hundredths; no value past
// what the sums below may hold.
std::optional<qint64> hundredths(double count)
{
    // Rounds to the nearest hundredth (4.567 becomes 457). NaN, infinity and anything past 1e15
    // give no value, so the cast below and the products built from it stay within qint64.
    const double scaled = std::round(count * 100.0);
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15)
        return std::nullopt;
    return static_cast<qint64>(scaled);
}

// price x count, the count in hundredths, to the sen (exact: the rates are whole ringgit).
std::optional<Money> perHundredth(Money rate, qint64 countHundredths)
{
    // The product is in hundredths of a sen. With a whole-ringgit rate it divides by 100 exactly:
    // RM5 (500 sen) x 150 (1.5 persons) = 75000, so 750 sen, or RM7.50.
    const std::optional<Money> product = rate.times(countHundredths);
    if (!product)
        return std::nullopt;
    return Money::fromSen(product->sen() / 100);
}

QString dayText(const QDate& day) { return day.toString(QStringLiteral("ddMMyy")); }

// The first n whole characters (code points) of a guest ID: an emoji is never cut in half, and a
// combining mark counts as a character of its own. A lone surrogate becomes U+FFFD, so a
// reference is always valid text.
QString idCharacters(const QString& guestId, qsizetype n)
{
    QString part;
    // toUcs4 turns surrogate pairs into single code points, and mid takes at most n of them, so a
    // shorter ID gives all its characters.
    for (const uint c : guestId.toUcs4().mid(0, n))
        part += QChar::fromUcs4(c);
    return part;
}

CheckOutQuote notPriced(CheckOutQuote::Problem problem, const QString& reason)
{
    CheckOutQuote quote;
    quote.problem = problem;
    quote.reason = reason;
    return quote;
}

} // namespace

std::optional<Money> HourStayCharge(double hours)
{
    const std::optional<qint64> counted = hundredths(hours);
    if (!counted)
        return std::nullopt;
    // Up to three hours, zero and negative counts included, cost the base charge alone (2 hours
    // gives RM30).
    if (*counted <= kHoursInBase * 100)
        return kHourBaseCharge;
    // Only the hundredths past the base are charged: 4.5 hours gives 450 - 300 = 150 hundredths x
    // RM5 = RM7.50, plus RM30 = RM37.50.
    const std::optional<Money> extra = perHundredth(kChargePerExtraHour, *counted - kHoursInBase * 100);
    return extra ? std::optional<Money>(*extra + kHourBaseCharge) : std::nullopt;
}

int StayDays(const QDateTime& from, const QDateTime& to)
{
    // Only calendar dates count: 23:00 on one day to 01:00 on the next is 1 day, and a same-day
    // stay is also 1.
    const auto days = static_cast<int>(from.date().daysTo(to.date()));
    return days == 0 ? 1 : days;
}

// Whole hours only: at 14:59 hour() is 14, so 2 late hours; any time before 13:00 gives 0.
int LateHours(const QDateTime& now) { return std::max(0, now.time().hour() - kCheckOutHour); }

Money ExtraHoursCharge(int lateHours)
{
    // 5 late hours leave 3 charged after the free 2: 3 x RM5 = RM15. Two or fewer cost nothing.
    return lateHours > kFreeLateHours ? kChargePerLateHour.times(lateHours - kFreeLateHours).value_or(Money())
                                      : Money();
}

std::optional<Money> ExtraPersonsCharge(double extraPersons, int days)
{
    const std::optional<qint64> persons = hundredths(extraPersons);
    if (!persons)
        return std::nullopt;
    const std::optional<Money> perDay = perHundredth(kChargePerExtraPerson, *persons);
    // The per-day amount is multiplied by the days: 1.5 persons over 3 days is RM7.50 x 3 =
    // RM22.50.
    return perDay ? perDay->times(days) : std::nullopt;
}

std::optional<Money> RoomCharge(Money price, int days) { return price.times(days); }

// The first four characters of the ID, then the six digits of the day; the check-out reference
// below puts the day first.
QString checkInReference(const QString& guestId, const QDate& day) { return idCharacters(guestId, 4) + dayText(day); }

QString checkOutReference(const QString& guestId, const QDate& day) { return dayText(day) + idCharacters(guestId, 4); }

QString dayStayText(int days, int hours) { return QStringLiteral("%1 Day(s) / %2 Hour(s)").arg(days).arg(hours); }

QString hoursText(int hours) { return QStringLiteral("%1 Hour(s)").arg(hours); }

QString hourStayText(const QString& hours) { return hours + QStringLiteral(" Hours"); }

std::optional<CheckInPrice> priceCheckInDay(
    std::optional<Money> price, const QDate& checkOutDate, double extraPersons, const QDateTime& now)
{
    // The days are the nights from today to the check-out date, at least one, since nightsBetween
    // always includes the arrival night.
    const auto days = static_cast<int>(nightsBetween(now.date(), checkOutDate).size());
    // A missing room price counts as zero here, so extra persons are still priced.
    const std::optional<Money> room = RoomCharge(price.value_or(Money()), days);
    const std::optional<Money> persons = ExtraPersonsCharge(extraPersons, days);
    // Each part and also their sum must be within the limit; otherwise the screen keeps its
    // previous total.
    if (!room || !persons || !(*room + *persons).withinLimit())
        return std::nullopt;
    CheckInPrice result;
    result.totalAmount = *room + *persons;
    result.totalDaysHours = dayStayText(days, 0);
    // A check-in estimate never carries late hours, so this always reads zero hours.
    result.extraHours = hoursText(0);
    return result;
}

std::optional<CheckInPrice> priceCheckInHour(double hours, const QString& hoursText)
{
    const std::optional<Money> charge = HourStayCharge(hours);
    if (!charge || !charge->withinLimit())
        return std::nullopt;
    CheckInPrice result;
    result.totalAmount = *charge;
    result.totalDaysHours = hourStayText(hoursText);
    return result;
}

std::optional<CheckOutPrice> priceCheckOutDay(
    Money price, const QDate& checkedInOn, double extraPersons, Money paid, const QDateTime& now)
{
    CheckOutPrice result;
    // The check-in day at midnight, so StayDays counts only the calendar days up to now.
    result.days = StayDays(QDateTime(checkedInOn, QTime(0, 0)), now);
    result.lateHours = LateHours(now);
    const std::optional<Money> room = RoomCharge(price, result.days);
    const std::optional<Money> persons = ExtraPersonsCharge(extraPersons, result.days);
    if (!room || !persons)
        return std::nullopt;
    // The check-out bill is rounded to whole ringgit before the limit check, unlike the check-in
    // total, which is not rounded.
    const Money bill = (*persons + (*room + ExtraHoursCharge(result.lateHours))).roundedToRinggit();
    if (!bill.withinLimit())
        return std::nullopt;
    result.bill = bill;
    result.paid = paid;
    // Negative when more was paid in advance than the bill.
    result.overHeads = bill - paid;
    result.totalDaysHours = dayStayText(result.days, result.lateHours);
    result.extraHours = hoursText(result.lateHours);
    return result;
}

std::optional<CheckOutPrice> priceCheckOutHour(double hours, Money paid)
{
    const std::optional<Money> charge = HourStayCharge(hours);
    if (!charge || !charge->withinLimit())
        return std::nullopt;
    CheckOutPrice result;
    result.bill = *charge;
    result.paid = paid;
    result.overHeads = result.bill - paid;
    // An hour stay has no late hours, so extraHours stays empty.
    result.totalDaysHours = hourStayText(Formats::numberText(hours));
    return result;
}

CheckOutQuote priceCheckOut(const StayStore::Stay& stay, const QDateTime& now)
{
    std::optional<CheckOutPrice> price;
    // The stay type must match "Hour" or "Day" exactly; any other spelling falls to the
    // NotDayOrHour branch.
    if (stay.stayType == QLatin1String(kHour)) {
        price = priceCheckOutHour(stay.hours, stay.advance);
    } else if (stay.stayType == QLatin1String(kDay)) {
        QString error;
        const std::optional<Money> roomPrice = RoomCatalogue::priceOf(stay.roomType, &error);
        // The error is checked before the optional, so a database failure is not reported as a
        // room type without a price.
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
    // Reached only when priceCheckOutDay or priceCheckOutHour found an amount too large to hold.
    if (!price)
        return notPriced(CheckOutQuote::Problem::TooLarge,
            QStringLiteral("The bill of this stay is too large to be held, so the stay cannot be priced or "
                           "checked out. Check the price of its room type and the extra persons stored with it."));
    CheckOutQuote quote;
    quote.price = price;
    return quote;
}

QVector<QDate> nightsBetween(const QDate& arrival, const QDate& departure)
{
    // The arrival night is always included and the departure day never is: arriving on the 1st and
    // leaving on the 4th gives the 1st, 2nd and 3rd. A departure on or before the arrival gives
    // the arrival night alone.
    QVector<QDate> nights { arrival };
    for (QDate night = arrival.addDays(1); night < departure; night = night.addDays(1))
        nights << night;
    return nights;
}

std::optional<QVector<FolioStore::Charge>> nightCharges(
    const QString& roomNo, Money price, const QVector<QDate>& nights, double extraPersons)
{
    // One night's extra-person amount, reused for every night; both it and the room price must be
    // held before any line is built.
    const std::optional<Money> persons = ExtraPersonsCharge(extraPersons, 1);
    if (!price.withinLimit() || !persons || !persons->withinLimit())
        return std::nullopt;
    QVector<FolioStore::Charge> charges;
    for (const QDate& night : nights) {
        FolioStore::Charge room;
        room.kind = QString::fromLatin1(FolioStore::kRoomCharge);
        room.description = QStringLiteral("Room %1, night of %2").arg(roomNo, Formats::date(night));
        room.unitAmount = price;
        room.nights = 1;
        room.night = night;
        room.roomNo = roomNo;
        charges << room;
        // No extra-person line when the amount is zero or less; the room line is still added.
        if (*persons <= Money())
            continue;
        // Copied from the room line, so the night and room number match; kind, description, amount
        // and nights are then replaced.
        FolioStore::Charge extra = room;
        extra.kind = QString::fromLatin1(FolioStore::kExtraCharge);
        extra.description = QStringLiteral("Extra persons (%1), night of %2")
                                .arg(Formats::numberText(extraPersons), Formats::date(night));
        extra.unitAmount = *persons;
        extra.nights = 0;
        charges << extra;
    }
    return charges;
}

std::optional<FolioStore::Charge> hourStayCharge(const QString& roomNo, double hours, const QDate& day)
{
    const std::optional<Money> amount = HourStayCharge(hours);
    if (!amount || !amount->withinLimit())
        return std::nullopt;
    FolioStore::Charge room;
    room.kind = QString::fromLatin1(FolioStore::kRoomCharge);
    room.description = QStringLiteral("Room %1, %2 hour(s)").arg(roomNo, Formats::numberText(hours));
    room.unitAmount = *amount;
    room.night = day;
    room.roomNo = roomNo;
    return room;
}

FolioStore::Charge discountCharge(Money discount, const QString& what)
{
    FolioStore::Charge charge;
    charge.kind = QString::fromLatin1(FolioStore::kRoomCharge);
    charge.description = QStringLiteral("Discount on the %1").arg(what);
    // Negated, so a discount of RM10 becomes a room charge of -RM10.
    charge.unitAmount = -discount;
    return charge;
}

FolioStore::Charge lateHoursCharge(const QString& roomNo, int lateHours)
{
    FolioStore::Charge charge;
    charge.kind = QString::fromLatin1(FolioStore::kExtraCharge);
    charge.description = QStringLiteral("Room %1, late check-out: %2").arg(roomNo, hoursText(lateHours));
    // Within the free margin this is a line of zero.
    charge.unitAmount = ExtraHoursCharge(lateHours);
    return charge;
}

} // namespace ChargeRules
