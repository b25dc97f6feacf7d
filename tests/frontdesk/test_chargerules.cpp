/*
 * Checks the pricing rules a stay is charged by: hour stays, days between two times, late hours
 * past noon, extra persons, the day-and-hour texts, the stay references, and the prices made at
 * check-in and at check-out. Most checks are table-driven: each _data slot names columns and adds
 * rows, and the slot of the same name fetches each row and compares. The pure rules need no
 * database. References made without a date, and priceCheckOut, which reads the room price, run on
 * a TestDatabase. One test renames the price table so that the read fails.
 */
#include "frontdesk/chargerules.h"

#include "data/database.h"
#include "testdatabase.h"

#include <QTest>

#include <limits>

using namespace ChargeRules;

class TestChargeRules : public QObject
{
    Q_OBJECT

private slots:
    void hourStay_data();
    void hourStay();
    void stayDays_data();
    void stayDays();
    void lateHours_data();
    void lateHours();
    void extraPersons_data();
    void extraPersons();
    void texts();
    void references_data();
    void references();
    void checkInDay_priceOf80point5_showsTheTotalToTheSen();
    void checkInDay_unknownRoomType_pricesRoomAtZero();
    void checkInDay_pastDate_pricesOneNight();
    void checkOutDay_pricesDaysLateHoursAndExtraPersons_data();
    void checkOutDay_pricesDaysLateHoursAndExtraPersons();
    void checkOutDay_bigBillIsHeldWhole();
    void checkOut_pricesTheStayOrSaysWhyNot_data();
    void checkOut_pricesTheStayOrSaysWhyNot();
    void checkOut_unreadablePrice_isReportedAsADatabaseError();
};

// Hour stays cost 30 for up to three hours, including zero and negative counts, then 5 for each
// hour beyond, with fractions pro rata. So 4.5 hours is 30 + 1.5 × 5 = 37.5, and 10 hours is 30 +
// 7 × 5 = 65.
void TestChargeRules::hourStay_data()
{
    // The balance is what is left to pay after 30 paid at check-in.
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<QString>("balance");
    QTest::newRow("3 hours") << 3.0 << "30"
                             << "0";
    QTest::newRow("2 hours") << 2.0 << "30"
                             << "0";
    QTest::newRow("0 hours") << 0.0 << "30"
                             << "0";
    QTest::newRow("negative") << -4.0 << "30"
                              << "0";
    QTest::newRow("4 hours") << 4.0 << "35"
                             << "5";
    QTest::newRow("4.5 hours") << 4.5 << "37.5"
                               << "7.5";
    QTest::newRow("5.5 hours") << 5.5 << "42.5"
                               << "12.5";
    QTest::newRow("10 hours") << 10.0 << "65"
                              << "35";
}

// The check-in and the check-out charge an hour stay the same, to the sen.
void TestChargeRules::hourStay()
{
    QFETCH(double, hours);
    QFETCH(QString, charge);
    QFETCH(QString, balance);
    // plainText drops trailing zeros, so 30.00 reads "30" and 37.50 reads "37.5".
    QCOMPARE(HourStayCharge(hours)->plainText(), charge);

    // The check-out is given the 30 paid at check-in, so overHeads is the bill less that amount: 4
    // hours gives 35 − 30 = 5.
    const CheckOutPrice out = priceCheckOutHour(hours, Money::fromRinggit(30)).value();
    QCOMPARE(out.bill.plainText(), charge);
    QCOMPARE(out.overHeads.plainText(), balance);

    // The check-in prices the same hours but builds its label from the typed text, so the label
    // reads "as typed Hours" whatever the number. An hour stay has no extra-hours text.
    const CheckInPrice in = priceCheckInHour(hours, QStringLiteral("as typed")).value();
    QCOMPARE(in.totalAmount.plainText(), charge);
    QCOMPARE(in.totalDaysHours, QStringLiteral("as typed Hours"));
    QVERIFY(in.extraHours.isEmpty());
}

// Days are counted by calendar dates, not by hours. A stay that ends on the same day, even earlier
// in it, counts one day. A minute across midnight counts one, a year end is crossed as usual, and
// an end before the start gives a negative count.
void TestChargeRules::stayDays_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<int>("days");
    const QDate day(2026, 12, 13);
    QTest::newRow("same day") << QDateTime(day, QTime(10, 30)) << QDateTime(day, QTime(9, 0)) << 1;
    QTest::newRow("across midnight") << QDateTime(day, QTime(23, 59)) << QDateTime(day.addDays(1), QTime(0, 1)) << 1;
    QTest::newRow("two days") << QDateTime(QDate(2026, 12, 1), QTime(18, 0))
                              << QDateTime(QDate(2026, 12, 3), QTime(10, 30)) << 2;
    QTest::newRow("into the past") << QDateTime(day, QTime(10, 30)) << QDateTime(day.addDays(-2), QTime(0, 0)) << -2;
    QTest::newRow("over a year end") << QDateTime(QDate(2026, 12, 30), QTime(8, 0))
                                     << QDateTime(QDate(2027, 1, 2), QTime(8, 0)) << 3;
}

void TestChargeRules::stayDays()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(int, days);
    QCOMPARE(StayDays(from, to), days);
}

// Late hours are whole hours past noon, so 12:59:59 is still 0 and 13:00 is 1. The first two are
// free and each one after costs 5: 3 hours give 5, and 11 give (11 − 2) × 5 = 45.
void TestChargeRules::lateHours_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("charge");
    // Only the hours past today's noon count: a morning departure has none.
    QTest::newRow("midnight") << QTime(0, 0) << 0 << "0";
    QTest::newRow("09:00") << QTime(9, 0) << 0 << "0";
    QTest::newRow("10:30") << QTime(10, 30) << 0 << "0";
    QTest::newRow("11:59") << QTime(11, 59, 59) << 0 << "0";
    QTest::newRow("12:00") << QTime(12, 0) << 0 << "0";
    QTest::newRow("12:59") << QTime(12, 59, 59) << 0 << "0";
    QTest::newRow("13:00") << QTime(13, 0) << 1 << "0";
    QTest::newRow("14:59") << QTime(14, 59) << 2 << "0";
    QTest::newRow("15:00") << QTime(15, 0) << 3 << "5";
    QTest::newRow("23:59") << QTime(23, 59) << 11 << "45";
}

void TestChargeRules::lateHours()
{
    QFETCH(QTime, now);
    QFETCH(int, hours);
    QFETCH(QString, charge);
    // The date is fixed; only the time of day decides the count.
    QCOMPARE(LateHours(QDateTime(QDate(2026, 12, 13), now)), hours);
    QCOMPARE(ExtraHoursCharge(hours).plainText(), charge);
}

// Extra persons cost 5 per person per day, with fractions and negative days carried through: 1.5 ×
// 2 × 5 = 15, and 2 × −2 × 5 = −20.
void TestChargeRules::extraPersons_data()
{
    QTest::addColumn<double>("persons");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("charge");
    QTest::newRow("2 for 3 days") << 2.0 << 3 << "30";
    QTest::newRow("none") << 0.0 << 3 << "0";
    QTest::newRow("a fraction counts") << 1.5 << 2 << "15";
    QTest::newRow("to the sen") << 0.01 << 1 << "0.05";
    QTest::newRow("into the past") << 2.0 << -2 << "-20";
}

void TestChargeRules::extraPersons()
{
    QFETCH(double, persons);
    QFETCH(int, days);
    QFETCH(QString, charge);
    QCOMPARE(ExtraPersonsCharge(persons, days)->plainText(), charge);
}

void TestChargeRules::texts()
{
    // The day-stay text joins days and hours. The hour-stay text appends " Hours" to whatever
    // string it is given.
    QCOMPARE(dayStayText(3, 0), QStringLiteral("3 Day(s) / 0 Hour(s)"));
    QCOMPARE(hoursText(22), QStringLiteral("22 Hour(s)"));
    QCOMPARE(hourStayText(QStringLiteral("5")), QStringLiteral("5 Hours"));
}

// The check-in reference is the guest id cut to its first four characters, followed by the day's
// date as six digits: day, month and two-digit year. The check-out reference puts the date first.
// Shorter ids are kept whole.
void TestChargeRules::references_data()
{
    QTest::addColumn<QString>("guestId");
    QTest::addColumn<QString>("checkIn");
    QTest::addColumn<QString>("checkOut");
    QTest::newRow("long ID") << "A1234567"
                             << "A123050326"
                             << "050326A123";
    QTest::newRow("3-character ID") << "X9Z"
                                    << "X9Z050326"
                                    << "050326X9Z";
    QTest::newRow("4-character ID") << "1234"
                                    << "1234050326"
                                    << "0503261234";
    // Whole characters: an emoji is one character, not two halves.
    QTest::newRow("emoji") << "x😀😀🐰😀y"
                           << "x😀😀🐰050326"
                           << "050326x😀😀🐰";
    QTest::newRow("emoji only") << "😀😀"
                                << "😀😀050326"
                                << "050326😀😀";
    // A combining mark is a character of its own: "e" + U+0301 counts two.
    QTest::newRow("combining marks") << "Re\u0301ne\u0301e"
                                     << "Re\u0301n050326"
                                     << "050326Re\u0301n";
}

void TestChargeRules::references()
{
    QFETCH(QString, guestId);
    QFETCH(QString, checkIn);
    QFETCH(QString, checkOut);
    const QDate day(2026, 3, 5);
    QCOMPARE(checkInReference(guestId, day), checkIn);
    QCOMPARE(checkOutReference(guestId, day), checkOut);
    // A reference holding a lone surrogate half would change on a round trip through UTF-8, so an
    // unchanged round trip shows that no character was split.
    for (const QString& reference : { checkIn, checkOut })
        QCOMPARE(QString::fromUtf8(reference.toUtf8()), reference); // whole characters only

    // The database fixture sets the program's clock to the same day, so the form that takes no
    // date must give the same reference.
    TestDatabase db(QDateTime(day, QTime(9, 0)));
    QCOMPARE(checkInReference(guestId), checkIn); // today comes from the program's clock
}

// Check-in prices take the room price, the departure date, the extra persons and the time now. A
// one-night price of 80.50 shows as 80.5, and its texts are one day and no hours.
void TestChargeRules::checkInDay_priceOf80point5_showsTheTotalToTheSen()
{
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 30));
    const CheckInPrice price = priceCheckInDay(Money::fromSen(8050), now.date(), 0, now).value();
    QCOMPARE(price.totalAmount.plainText(), QStringLiteral("80.5"));
    QCOMPARE(price.totalDaysHours, QStringLiteral("1 Day(s) / 0 Hour(s)"));
    QCOMPARE(price.extraHours, QStringLiteral("0 Hour(s)"));

    // Tomorrow is one day too; three days with 2 extra persons add 30.
    const Money hundred = Money::fromRinggit(100);
    QCOMPARE(priceCheckInDay(hundred, now.date().addDays(1), 0, now)->totalAmount, hundred);
    // Three days at 100, plus 2 × 3 × 5 = 30 for the extra persons, make 330.
    QCOMPARE(priceCheckInDay(hundred, now.date().addDays(3), 2, now)->totalAmount, Money::fromRinggit(330));
}

// With no room price, the room adds nothing, but extra persons still count: one person for two
// days is 1 × 2 × 5 = 10.
void TestChargeRules::checkInDay_unknownRoomType_pricesRoomAtZero()
{
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 30));
    const CheckInPrice price = priceCheckInDay(std::nullopt, now.date().addDays(2), 1, now).value();
    QCOMPARE(price.totalAmount, Money::fromRinggit(10));
}

// A departure typed before today prices the one night the check-in charges, never a negative stay.
void TestChargeRules::checkInDay_pastDate_pricesOneNight()
{
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 30));
    const CheckInPrice price = priceCheckInDay(Money::fromRinggit(80), now.date().addDays(-2), 0, now).value();
    QCOMPARE(price.totalDaysHours, QStringLiteral("1 Day(s) / 0 Hour(s)"));
    // One night at 80, not two nights counted backwards.
    QCOMPARE(price.totalAmount.plainText(), QStringLiteral("80"));
}

// Each row prices a room of 80 against what was paid. overHeads is the bill less the paid amount,
// negative when the guest is owed. At 13:30 the day after check-in there is one day and one late
// hour, which is free, so 80 − 80 = 0. Two days with four late hours cost 160 + (4 − 2) × 5 = 170,
// leaving 70 over the 100 paid. Three days to noon with two extra persons cost 240 + 30 = 270, so
// 300 paid leaves −30.
void TestChargeRules::checkOutDay_pricesDaysLateHoursAndExtraPersons_data()
{
    QTest::addColumn<QDate>("checkedInOn");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("extraPersons");
    QTest::addColumn<int>("paid");
    QTest::addColumn<QString>("daysText");
    QTest::addColumn<QString>("lateHoursText");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("overHeads");
    QTest::newRow("yesterday, out at 13:30")
        << QDate(2026, 12, 12) << QDateTime(QDate(2026, 12, 13), QTime(13, 30)) << 0.0 << 80 << "1 Day(s) / 1 Hour(s)"
        << "1 Hour(s)"
        << "80"
        << "0";
    // A guest leaving in the morning of the departure day pays for the nights alone.
    QTest::newRow("1st to 3rd at 10:30") << QDate(2026, 12, 1) << QDateTime(QDate(2026, 12, 3), QTime(10, 30)) << 0.0
                                         << 100 << "2 Day(s) / 0 Hour(s)"
                                         << "0 Hour(s)"
                                         << "160"
                                         << "60";
    QTest::newRow("1st to 3rd at 16:00") << QDate(2026, 12, 1) << QDateTime(QDate(2026, 12, 3), QTime(16, 0)) << 0.0
                                         << 100 << "2 Day(s) / 4 Hour(s)"
                                         << "4 Hour(s)"
                                         << "170"
                                         << "70";
    QTest::newRow("extra persons") << QDate(2026, 12, 10) << QDateTime(QDate(2026, 12, 13), QTime(12, 0)) << 2.0 << 300
                                   << "3 Day(s) / 0 Hour(s)"
                                   << "0 Hour(s)"
                                   << "270"
                                   << "-30";
}

void TestChargeRules::checkOutDay_pricesDaysLateHoursAndExtraPersons()
{
    QFETCH(QDate, checkedInOn);
    QFETCH(QDateTime, now);
    QFETCH(double, extraPersons);
    QFETCH(int, paid);
    QFETCH(QString, daysText);
    QFETCH(QString, lateHoursText);
    QFETCH(QString, bill);
    QFETCH(QString, overHeads);
    const CheckOutPrice price
        = priceCheckOutDay(Money::fromRinggit(80), checkedInOn, extraPersons, Money::fromRinggit(paid), now).value();
    // The hour figure in the day text is the late-hour count, as each row's two texts show.
    QCOMPARE(price.totalDaysHours, daysText);
    QCOMPARE(price.extraHours, lateHoursText);
    QCOMPARE(price.bill.plainText(), bill);
    QCOMPARE(price.overHeads.plainText(), overHeads);
}

void TestChargeRules::checkOutDay_bigBillIsHeldWhole()
{
    // 400 days of a 100.25 room: far above what a 16-bit total could hold.
    const QDateTime now(QDate(2026, 12, 13), QTime(12, 0));
    // 400 × 100.25 = 40100 must come back exact. It is compared as Money, not as text.
    const auto price = priceCheckOutDay(Money::fromSen(10025), now.date().addDays(-400), 0, Money(), now);
    QCOMPARE(price->bill, Money::fromRinggit(40100));
}

// In each row the stay checks out at 13:30 the day after check-in, with 30 paid. An empty bill
// means no price is expected, and reasonNames is text the reason must contain. The day stay is one
// day, one free late hour and one extra person at 5, so its 125 implies a stored Double Room price
// of 120. An hour stay needs no room price, so a room type without one still prices 4.5 hours at
// 37.5. A 20-digit room price, 1e19 persons or 1e308 hours must each give TooLarge, not a bill.
void TestChargeRules::checkOut_pricesTheStayOrSaysWhyNot_data()
{
    using Problem = CheckOutQuote::Problem;
    QTest::addColumn<QString>("stayType");
    QTest::addColumn<QString>("roomType");
    QTest::addColumn<double>("extraPersons");
    QTest::addColumn<double>("hours");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("reasonNames");
    QTest::newRow("day stay") << "Day"
                              << "Double Room" << 1.0 << 0.0 << int(Problem::None) << "125"
                              << "";
    QTest::newRow("hour stay, no room price needed") << "Hour"
                                                     << "Old Wing" << 0.0 << 4.5 << int(Problem::None) << "37.5"
                                                     << "";
    QTest::newRow("no stay type") << ""
                                  << "Single Room" << 0.0 << 0.0 << int(Problem::NotDayOrHour) << ""
                                  << "neither \"Day\" nor \"Hour\"";
    QTest::newRow("another stay type") << "Week"
                                       << "Single Room" << 0.0 << 0.0 << int(Problem::NotDayOrHour) << ""
                                       << "\"Week\"";
    QTest::newRow("room type without price") << "Day"
                                             << "Old Wing" << 0.0 << 0.0 << int(Problem::NoRoomPrice) << ""
                                             << "\"Old Wing\" of this stay has no price";
    QTest::newRow("20-digit price") << "Day"
                                    << "Palace" << 0.0 << 0.0 << int(Problem::TooLarge) << ""
                                    << "too large to be held";
    QTest::newRow("1e19 extra persons") << "Day"
                                        << "Single Room" << 1e19 << 0.0 << int(Problem::TooLarge) << ""
                                        << "too large to be held";
    QTest::newRow("hours beyond any bill") << "Hour"
                                           << "Single Room" << 0.0 << 1e308 << int(Problem::TooLarge) << ""
                                           << "too large to be held";
}

void TestChargeRules::checkOut_pricesTheStayOrSaysWhyNot()
{
    QFETCH(QString, stayType);
    QFETCH(QString, roomType);
    QFETCH(double, extraPersons);
    QFETCH(double, hours);
    QFETCH(int, problem);
    QFETCH(QString, bill);
    QFETCH(QString, reasonNames);
    TestDatabase db;
    // Adds a room type whose price has twenty digits, far beyond what Money holds, for the
    // TooLarge row. Only the Palace row refers to it.
    TestDatabase::exec(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES ('Palace', ?)"),
        { 12345678901234567890.0 });
    StayStore::Stay stay;
    stay.stayType = stayType;
    stay.roomType = roomType;
    stay.checkedInOn = QDate(2026, 12, 12);
    stay.extraPersons = extraPersons;
    stay.hours = hours;
    stay.advance = Money::fromRinggit(30);
    const CheckOutQuote quote = priceCheckOut(stay, QDateTime(QDate(2026, 12, 13), QTime(13, 30)));
    QCOMPARE(int(quote.problem), problem);
    // A price must be present exactly when the row expects a bill.
    QCOMPARE(quote.price.has_value(), bill != QString());
    if (quote.price)
        QCOMPARE(quote.price->bill.plainText(), bill);
    QVERIFY2(quote.reason.contains(reasonNames), qPrintable(quote.reason));
}

void TestChargeRules::checkOut_unreadablePrice_isReportedAsADatabaseError()
{
    TestDatabase db;
    // Renaming the price table as its owner makes the price read fail. The quote must then report
    // a read error that names the table, not the no-price wording used when a room type has no
    // row.
    TestDatabase::asOwner(QStringLiteral("ALTER TABLE RoomType_Table RENAME TO RoomType_Gone"));
    StayStore::Stay stay;
    stay.stayType = QStringLiteral("Day");
    stay.roomType = QStringLiteral("Single Room");
    const CheckOutQuote quote = priceCheckOut(stay);
    QCOMPARE(quote.problem, CheckOutQuote::Problem::PriceUnreadable);
    QVERIFY(!quote.price);
    QVERIFY2(quote.reason.contains(QStringLiteral("could not be read from the database")), qPrintable(quote.reason));
    QVERIFY2(quote.reason.contains(QStringLiteral("RoomType_Table")), qPrintable(quote.reason));
    QVERIFY(!quote.reason.contains(QStringLiteral("no price")));
}

// QTEST_MAIN creates the application object and runs each private slot in the order declared,
// including each data-driven slot once per row.
QTEST_MAIN(TestChargeRules)
#include "test_chargerules.moc"
