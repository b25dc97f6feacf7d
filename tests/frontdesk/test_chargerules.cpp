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
    void roundHalfEven_data();
    void roundHalfEven();
    void texts();
    void references_data();
    void references();
    void checkInDay_priceOf80point5_showsUnroundedTotalAndRoundedStoredTotal();
    void checkInDay_unknownRoomType_pricesRoomAtZero();
    void checkInDay_pastDate_givesNegativeAmounts();
    void discount_isTakenFromTheStoredTotal();
    void checkOutDay_pricesDaysLateHoursAndExtraPersons_data();
    void checkOutDay_pricesDaysLateHoursAndExtraPersons();
    void checkOutDay_bigBillIsHeldWhole();
    void overHeads_editRecomputesBillAndBalance();
    void checkOut_pricesTheStayOrSaysWhyNot_data();
    void checkOut_pricesTheStayOrSaysWhyNot();
    void checkOut_unreadablePrice_isReportedAsADatabaseError();
};

void TestChargeRules::hourStay_data()
{
    // The balance is what is left to pay after 30 paid at check-in.
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("atCheckOut");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("atCheckIn");
    QTest::newRow("3 hours") << "3"
                             << "30"
                             << "0"
                             << "30";
    QTest::newRow("2 hours") << "2"
                             << "30"
                             << "0"
                             << "30";
    QTest::newRow("0 hours") << "0"
                             << "30"
                             << "0"
                             << "30";
    QTest::newRow("negative") << "-4"
                              << "30"
                              << "0"
                              << "30";
    QTest::newRow("4 hours") << "4"
                             << "35"
                             << "5"
                             << "35";
    QTest::newRow("4.5 hours") << "4.5"
                               << "37.5"
                               << "7.5"
                               << "38";
    QTest::newRow("5.5 hours") << "5.5"
                               << "42.5"
                               << "12.5"
                               << "42";
    QTest::newRow("10 hours") << "10"
                              << "65"
                              << "35"
                              << "65";
    QTest::newRow("not a number") << "abc"
                                  << "30"
                                  << "0"
                                  << "30";
}

void TestChargeRules::hourStay()
{
    QFETCH(QString, hours);
    QFETCH(QString, atCheckOut);
    QFETCH(QString, balance);
    QFETCH(QString, atCheckIn);
    QCOMPARE(numberText(HourStayCharge(TextNumber(hours))), atCheckOut);

    const CheckOutPrice out = priceCheckOutHour(hours, QStringLiteral("30")).value();
    QCOMPARE(out.billAmount, atCheckOut);
    QCOMPARE(out.totalDaysHours, hours + QStringLiteral(" Hours"));
    QCOMPARE(out.balance, balance);

    const CheckInPrice in = priceCheckInHour(hours).value();
    QCOMPARE(in.afterDeduction, atCheckIn);
    QCOMPARE(in.totalAmount, atCheckIn);
    QCOMPARE(in.totalDaysHours, hours + QStringLiteral(" Hours"));
    QVERIFY(in.extraHours.isEmpty());
    QVERIFY(in.extraPersons.isEmpty());
}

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

void TestChargeRules::lateHours_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("charge");
    QTest::newRow("11:59") << QTime(11, 59) << 23 << "105";
    QTest::newRow("12:00") << QTime(12, 0) << 0 << "0";
    QTest::newRow("12:59") << QTime(12, 59, 59) << 0 << "0";
    QTest::newRow("13:00") << QTime(13, 0) << 1 << "0";
    QTest::newRow("14:59") << QTime(14, 59) << 2 << "0";
    QTest::newRow("15:00") << QTime(15, 0) << 3 << "5";
    QTest::newRow("10:30") << QTime(10, 30) << 22 << "100";
    QTest::newRow("midnight") << QTime(0, 0) << 12 << "50";
}

void TestChargeRules::lateHours()
{
    QFETCH(QTime, now);
    QFETCH(int, hours);
    QFETCH(QString, charge);
    QCOMPARE(LateHours(QDateTime(QDate(2026, 12, 13), now)), hours);
    QCOMPARE(numberText(ExtraHoursCharge(hours)), charge);
}

void TestChargeRules::extraPersons_data()
{
    QTest::addColumn<QString>("persons");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("charge");
    QTest::newRow("2 for 3 days") << "2" << 3 << "30";
    QTest::newRow("empty") << "" << 3 << "0";
    QTest::newRow("not a number") << "two" << 3 << "0";
    QTest::newRow("a fraction counts") << "1.5" << 2 << "15";
    QTest::newRow("leading number") << " 2 adults" << 1 << "10";
}

void TestChargeRules::extraPersons()
{
    QFETCH(QString, persons);
    QFETCH(int, days);
    QFETCH(QString, charge);
    QCOMPARE(numberText(ExtraPersonsCharge(TextNumber(persons), days)), charge);
}

void TestChargeRules::roundHalfEven_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("held");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("37.5") << 37.5 << true << qint64(38);
    QTest::newRow("36.5") << 36.5 << true << qint64(36);
    QTest::newRow("80.5") << 80.5 << true << qint64(80);
    QTest::newRow("42.5") << 42.5 << true << qint64(42);
    QTest::newRow("80.6") << 80.6 << true << qint64(81);
    QTest::newRow("-2.5") << -2.5 << true << qint64(-2);
    QTest::newRow("-3.5") << -3.5 << true << qint64(-4);
    QTest::newRow("beyond 16 bits") << 40000.5 << true << qint64(40000);
    QTest::newRow("largest below 2^63") << 9223372036854774784.0 << true << qint64(9223372036854774784);
    QTest::newRow("2^63") << 9223372036854775808.0 << false << qint64(0);
    QTest::newRow("-2^63 - 2048") << -9223372036854777856.0 << false << qint64(0);
    QTest::newRow("20 digits") << 12345678901234567890.0 << false << qint64(0);
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false << qint64(0);
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << qint64(0);
}

void TestChargeRules::roundHalfEven()
{
    QFETCH(double, amount);
    QFETCH(bool, held);
    QFETCH(qint64, rounded);
    const std::optional<qint64> result = ChargeRules::roundHalfEven(amount);
    QCOMPARE(result.has_value(), held);
    if (held)
        QCOMPARE(*result, rounded);
}

void TestChargeRules::texts()
{
    QCOMPARE(numberText(150), QStringLiteral("150"));
    QCOMPARE(numberText(37.5), QStringLiteral("37.5"));
    QCOMPARE(numberText(-12), QStringLiteral("-12"));
    QCOMPARE(numberText(1234567), QStringLiteral("1234567"));
    QCOMPARE(moneyText(37.5), QStringLiteral("RM 37.5.00"));
    QCOMPARE(moneyText(150), QStringLiteral("RM 150.00"));
    QCOMPARE(moneyText(QString()), QStringLiteral("RM .00"));
    QCOMPARE(dayStayText(3, 0), QStringLiteral("3 Day(s) / 0 Hour(s)"));
    QCOMPARE(hoursText(22), QStringLiteral("22 Hour(s)"));
    QCOMPARE(hourStayText(QStringLiteral("5")), QStringLiteral("5 Hours"));
    QCOMPARE(TextNumber(QStringLiteral("  12abc")), 12.0);
    QCOMPARE(TextNumber(QString()), 0.0);
}

void TestChargeRules::references_data()
{
    QTest::addColumn<QString>("guestId");
    QTest::addColumn<QString>("checkIn");
    QTest::addColumn<QString>("checkOut");
    QTest::addColumn<QString>("receipt");
    QTest::newRow("long ID") << "A1234567"
                             << "A123050326"
                             << "050326A123"
                             << "4567050326";
    QTest::newRow("3-character ID") << "X9Z"
                                    << "X9Z050326"
                                    << "050326X9Z"
                                    << "X9Z050326";
    QTest::newRow("4-character ID") << "1234"
                                    << "1234050326"
                                    << "0503261234"
                                    << "1234050326";
}

void TestChargeRules::references()
{
    QFETCH(QString, guestId);
    QFETCH(QString, checkIn);
    QFETCH(QString, checkOut);
    QFETCH(QString, receipt);
    const QDate day(2026, 3, 5);
    QCOMPARE(checkInReference(guestId, day), checkIn);
    QCOMPARE(checkOutReference(guestId, day), checkOut);
    QCOMPARE(receiptNumber(guestId, day), receipt);

    TestDatabase db(QDateTime(day, QTime(9, 0)));
    QCOMPARE(receiptNumber(guestId), receipt); // today comes from the program's clock
}

void TestChargeRules::checkInDay_priceOf80point5_showsUnroundedTotalAndRoundedStoredTotal()
{
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 30));
    const CheckInPrice price = priceCheckInDay(80.5, now.date(), QString(), now).value();
    QCOMPARE(price.totalAmount, QStringLiteral("80.5"));
    QCOMPARE(price.afterDeduction, QStringLiteral("80"));
    QCOMPARE(price.storedTotal, qint64(80));
    QCOMPARE(price.totalDaysHours, QStringLiteral("1 Day(s) / 0 Hour(s)"));
    QCOMPARE(price.extraHours, QStringLiteral("0 Hour(s)"));

    // Tomorrow is one day too; three days with 2 extra persons add 30.
    QCOMPARE(priceCheckInDay(100, now.date().addDays(1), QString(), now)->totalAmount, QStringLiteral("100"));
    const CheckInPrice three = priceCheckInDay(100, now.date().addDays(3), QStringLiteral("2"), now).value();
    QCOMPARE(three.totalAmount, QStringLiteral("330"));
    QCOMPARE(three.extraPersons, QStringLiteral("2"));
}

void TestChargeRules::checkInDay_unknownRoomType_pricesRoomAtZero()
{
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 30));
    const CheckInPrice price = priceCheckInDay(std::nullopt, now.date().addDays(2), QStringLiteral("1"), now).value();
    QCOMPARE(price.totalAmount, QStringLiteral("10"));
    QCOMPARE(price.storedTotal, qint64(10));
}

void TestChargeRules::checkInDay_pastDate_givesNegativeAmounts()
{
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 30));
    const CheckInPrice price = priceCheckInDay(80, now.date().addDays(-2), QString(), now).value();
    QCOMPARE(price.totalDaysHours, QStringLiteral("-2 Day(s) / 0 Hour(s)"));
    QCOMPARE(price.totalAmount, QStringLiteral("-160"));
}

void TestChargeRules::discount_isTakenFromTheStoredTotal()
{
    QCOMPARE(afterDiscount(150, QStringLiteral("10.5")), QStringLiteral("139.5"));
    QCOMPARE(afterDiscount(150, QString()), QStringLiteral("150"));
    QCOMPARE(afterDiscount(150, QStringLiteral("ten")), QStringLiteral("150"));
}

void TestChargeRules::checkOutDay_pricesDaysLateHoursAndExtraPersons_data()
{
    QTest::addColumn<QDate>("checkedInOn");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("extraPersons");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("daysText");
    QTest::addColumn<QString>("lateHoursText");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("overHeads");
    QTest::newRow("yesterday, out at 13:30")
        << QDate(2026, 12, 12) << QDateTime(QDate(2026, 12, 13), QTime(13, 30)) << "0"
        << "80"
        << "1 Day(s) / 1 Hour(s)"
        << "1 Hour(s)"
        << "80"
        << "0";
    QTest::newRow("1st to 3rd at 10:30") << QDate(2026, 12, 1) << QDateTime(QDate(2026, 12, 3), QTime(10, 30)) << "0"
                                         << "100"
                                         << "2 Day(s) / 22 Hour(s)"
                                         << "22 Hour(s)"
                                         << "260"
                                         << "160";
    QTest::newRow("extra persons") << QDate(2026, 12, 10) << QDateTime(QDate(2026, 12, 13), QTime(12, 0)) << "2"
                                   << "300"
                                   << "3 Day(s) / 0 Hour(s)"
                                   << "0 Hour(s)"
                                   << "270"
                                   << "-30";
}

void TestChargeRules::checkOutDay_pricesDaysLateHoursAndExtraPersons()
{
    QFETCH(QDate, checkedInOn);
    QFETCH(QDateTime, now);
    QFETCH(QString, extraPersons);
    QFETCH(QString, paid);
    QFETCH(QString, daysText);
    QFETCH(QString, lateHoursText);
    QFETCH(QString, bill);
    QFETCH(QString, overHeads);
    const CheckOutPrice price = priceCheckOutDay(80, checkedInOn, extraPersons, paid, now).value();
    QCOMPARE(price.totalDaysHours, daysText);
    QCOMPARE(price.extraHours, lateHoursText);
    QCOMPARE(price.extraPersons, extraPersons);
    QCOMPARE(price.billAmount, bill);
    QCOMPARE(price.overHeads, overHeads);
    QCOMPARE(price.balance, overHeads);
}

void TestChargeRules::checkOutDay_bigBillIsHeldWhole()
{
    // 400 days of a 100.25 room: far above what a 16-bit total could hold.
    const QDateTime now(QDate(2026, 12, 13), QTime(12, 0));
    const auto price = priceCheckOutDay(100.25, now.date().addDays(-400), QString(), QStringLiteral("0"), now);
    QCOMPARE(price->billAmount, QStringLiteral("40100"));
}

void TestChargeRules::overHeads_editRecomputesBillAndBalance()
{
    const OverHeadsResult edited = applyOverHeads(QStringLiteral("50"), QStringLiteral("100"));
    QCOMPARE(edited.billAmount, QStringLiteral("150"));
    QCOMPARE(edited.balance, QStringLiteral("50"));
    // At loading the over heads are bill - paid, which gives the bill back.
    const OverHeadsResult loaded = applyOverHeads(QStringLiteral("-2.5"), QStringLiteral("40"));
    QCOMPARE(loaded.billAmount, QStringLiteral("37.5"));
    QCOMPARE(loaded.balance, QStringLiteral("-2.5"));
}

void TestChargeRules::checkOut_pricesTheStayOrSaysWhyNot_data()
{
    using Problem = CheckOutQuote::Problem;
    QTest::addColumn<QString>("stayType");
    QTest::addColumn<QString>("roomType");
    QTest::addColumn<QString>("extraPersons");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("reasonNames");
    QTest::newRow("day stay") << "Day"
                              << "Double Room"
                              << "1"
                              << "0" << int(Problem::None) << "125"
                              << "";
    QTest::newRow("hour stay, no room price needed") << "Hour"
                                                     << "Old Wing"
                                                     << "0"
                                                     << "4.5" << int(Problem::None) << "37.5"
                                                     << "";
    QTest::newRow("no stay type") << ""
                                  << "Single Room"
                                  << "0"
                                  << "0" << int(Problem::NotDayOrHour) << ""
                                  << "neither \"Day\" nor \"Hour\"";
    QTest::newRow("another stay type") << "Week"
                                       << "Single Room"
                                       << "0"
                                       << "0" << int(Problem::NotDayOrHour) << ""
                                       << "\"Week\"";
    QTest::newRow("room type without price") << "Day"
                                             << "Old Wing"
                                             << "0"
                                             << "0" << int(Problem::NoRoomPrice) << ""
                                             << "\"Old Wing\" of this stay has no price";
    QTest::newRow("20-digit price") << "Day"
                                    << "Palace"
                                    << "0"
                                    << "0" << int(Problem::TooLarge) << ""
                                    << "too large to be held";
    QTest::newRow("1e19 extra persons") << "Day"
                                        << "Single Room"
                                        << "1e19"
                                        << "0" << int(Problem::TooLarge) << ""
                                        << "too large to be held";
    QTest::newRow("hours beyond any bill") << "Hour"
                                           << "Single Room"
                                           << "0"
                                           << "1e308" << int(Problem::TooLarge) << ""
                                           << "too large to be held";
}

void TestChargeRules::checkOut_pricesTheStayOrSaysWhyNot()
{
    QFETCH(QString, stayType);
    QFETCH(QString, roomType);
    QFETCH(QString, extraPersons);
    QFETCH(QString, hours);
    QFETCH(int, problem);
    QFETCH(QString, bill);
    QFETCH(QString, reasonNames);
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES ('Palace', ?)"),
        { 12345678901234567890.0 });
    StayStore::Stay stay;
    stay.stayType = stayType;
    stay.roomType = roomType;
    stay.checkedInOn = QDate(2026, 12, 12);
    stay.extraPersons = extraPersons;
    stay.hours = hours;
    stay.advance = QStringLiteral("30");
    const CheckOutQuote quote = priceCheckOut(stay, QDateTime(QDate(2026, 12, 13), QTime(13, 30)));
    QCOMPARE(int(quote.problem), problem);
    QCOMPARE(quote.price.has_value(), bill != QString());
    if (quote.price)
        QCOMPARE(quote.price->billAmount, bill);
    QVERIFY2(quote.reason.contains(reasonNames), qPrintable(quote.reason));
}

void TestChargeRules::checkOut_unreadablePrice_isReportedAsADatabaseError()
{
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("ALTER TABLE RoomType_Table RENAME TO RoomType_Gone"));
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

QTEST_MAIN(TestChargeRules)
#include "test_chargerules.moc"
