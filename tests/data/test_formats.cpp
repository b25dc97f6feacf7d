/*
 * Checks that Formats shows a day as day/month/year and a time of day as 24-hour hours:minutes,
 * joins them with one space, and writes ISO dates for files. It also checks that parseDate reads a
 * shown day back, and that invalid values show as empty strings.
 */
#include "data/formats.h"

#include <QTest>

// Every screen and paper writes a day and a time of day one way; files keep ISO.
class TestFormats : public QObject
{
    Q_OBJECT
private slots:
    void shownForms_data();
    void shownForms();
    void invalidShowsNothing();
};

void TestFormats::shownForms_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("both");
    QTest::addColumn<QString>("iso");
    QTest::newRow("midnight") << QDateTime(QDate(2026, 3, 9), QTime(0, 0)) << "09/03/2026"
                              << "00:00"
                              << "09/03/2026 00:00"
                              << "2026-03-09";
    // 23:59:59 must show as 23:59, not 00:00, so seconds are cut off rather than rounded.
    QTest::newRow("a minute to midnight, seconds dropped")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << "31/12/2026"
        << "23:59"
        << "31/12/2026 23:59"
        << "2026-12-31";
    QTest::newRow("afternoon on the 24-hour clock") << QDateTime(QDate(2026, 7, 3), QTime(15, 4, 5)) << "03/07/2026"
                                                    << "15:04"
                                                    << "03/07/2026 15:04"
                                                    << "2026-07-03";
    // 29 February exists only in leap years, so parseDate must accept it for 2028.
    QTest::newRow("leap day") << QDateTime(QDate(2028, 2, 29), QTime(9, 5)) << "29/02/2028"
                              << "09:05"
                              << "29/02/2028 09:05"
                              << "2028-02-29";
}

void TestFormats::shownForms()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, both);
    QFETCH(QString, iso);
    // The time columns come from the same moment as the date, so every row checks all four forms
    // on one value.
    QCOMPARE(Formats::date(moment.date()), date);
    QCOMPARE(Formats::time(moment.time()), time);
    QCOMPARE(Formats::moment(moment), both);
    QCOMPARE(Formats::isoDate(moment.date()), iso);
    QCOMPARE(Formats::parseDate(date), moment.date()); // what a screen shows reads back as the day
}

// Default-constructed QDate, QTime and QDateTime are invalid, and each must give an empty string,
// not a placeholder.
void TestFormats::invalidShowsNothing()
{
    QCOMPARE(Formats::date(QDate()), QString());
    QCOMPARE(Formats::time(QTime()), QString());
    QCOMPARE(Formats::moment(QDateTime()), QString());
}

QTEST_MAIN(TestFormats)
#include "test_formats.moc"
