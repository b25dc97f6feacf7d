#include "data/amounts.h"
#include "data/formats.h"
#include "data/money.h"

#include <QTest>

#include <cmath>

// Every number a clerk types goes through one reader: it is held exactly, or refused with a
// message that quotes what was typed.
class TestAmounts : public QObject
{
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void figuresWorkedOut_fitOrNot();
    void money_texts_data();
    void money_texts();
    void money_readsTypedAndStoredAmounts();
    void money_roundsHalfToEven_data();
    void money_roundsHalfToEven();
};

namespace
{

const QString k30Digits = QStringLiteral("123456789012345678901234567890");

// What a reading comes to: the number as the program prints it, or the refusal.
QString outcome(const Amounts::Reading& reading)
{
    return reading.held() ? Formats::numberText(reading.value) : Amounts::refusal(reading);
}

QString notANumber(const QString& typed) { return QStringLiteral("The amount \"%1\" is not a number.").arg(typed); }

QString tooLarge(const QString& typed)
{
    return QStringLiteral("The amount \"%1\" is too large: at most 13 digits before the decimal point.").arg(typed);
}

QString tooFine(const QString& typed)
{
    return QStringLiteral("The amount \"%1\" has more than 2 decimals.").arg(typed);
}

} // namespace

void TestAmounts::reading_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whole"); // the whole text read as a number (amounts, prices)
    QTest::addColumn<QString>("leading"); // the number it starts with (TextNumber)

    const auto row = [](const char* name, const QString& typed, const QString& whole, const QString& leading) {
        QTest::newRow(name) << typed << whole << leading;
    };
    const auto same
        = [&row](const char* name, const QString& typed, const QString& value) { row(name, typed, value, value); };
    same("plain", "150", "150");
    same("decimals", "80.50", "80.5");
    same("negative", "-1", "-1");
    same("plus sign", "+7", "7");
    same("blanks inside", "1 500", "1500");
    same("blanks everywhere", " 2 0", "20");
    same("blanks of every kind", "\t1\u00a0000\n", "1000");
    same("blank after the sign", "- 5", "-5");
    same("point without fraction", "5.", "5");
    same("fraction without whole", ".5", "0.5");
    same("minus zero", "-0", "0");
    same("leading zeros do not count", "00000000000000012.50", "12.5");
    same("trailing zeros do not count", "12.5000000000", "12.5");
    same("exponent", "1e3", "1000");
    same("exponent to hundredths", "125e-2", "1.25");
    same("the limit", "9999999999999.99", "9999999999999.99");
    same("the limit, negative", "-9999999999999.99", "-9999999999999.99");
    same("the limit by exponent", "9.99999999999999e12", "9999999999999.99");
    same("one past the limit", "10000000000000", tooLarge("10000000000000"));
    same("a hundredth past it", "9999999999999.999", tooFine("9999999999999.999"));
    same("30 digits", k30Digits, tooLarge(k30Digits));
    same("1e19", "1e19", tooLarge("1e19"));
    same("-1e19", "-1e19", tooLarge("-1e19"));
    same("exponent beyond any double", "1e999999999999999999", tooLarge("1e999999999999999999"));
    same("three decimals", "80.505", tooFine("80.505"));
    same("tiny", "1e-999999999", tooFine("1e-999999999"));
    same("zero with any exponent", "0e999999", "0");
    row("trailing text", "12abc", notANumber("12abc"), "12");
    row("trailing text after blanks", "12 ringgit", notANumber("12 ringgit"), "12");
    row("NaN", "NaN", notANumber("NaN"), "0");
    row("infinity", "inf", notANumber("inf"), "0");
    row("empty", "", notANumber(""), "0");
    row("blanks only", "   ", notANumber("   "), "0");
    row("words", "two hundred", notANumber("two hundred"), "0");
    row("sign only", "-", notANumber("-"), "0");
    row("point only", ".", notANumber("."), "0");
    row("two signs", "--5", notANumber("--5"), "0");
    row("thousands comma", "1,500", notANumber("1,500"), "1");
    row("exponent without digits", "12e", notANumber("12e"), "12");
    row("second point", "1.2.3", notANumber("1.2.3"), "1.2");
    row("hex", "0x10", notANumber("0x10"), "0");
    row("Arabic-Indic digits", "\u0661\u0662", notANumber("\u0661\u0662"), "0");
    row("text past the limit", "1e19abc", notANumber("1e19abc"), tooLarge("1e19abc"));
}

void TestAmounts::reading()
{
    QFETCH(QString, typed);
    QFETCH(QString, whole);
    QFETCH(QString, leading);
    const Amounts::Reading wholeReading = Amounts::read(typed);
    const Amounts::Reading leadingReading = Amounts::readLeading(typed);
    QCOMPARE(outcome(wholeReading), whole);
    QCOMPARE(outcome(leadingReading), leading);
    for (const Amounts::Reading& reading : { wholeReading, leadingReading }) {
        QCOMPARE(reading.typed, typed);
        if (!reading.held())
            continue;
        QVERIFY(std::isfinite(reading.value));
        // What the program prints of a number it holds reads back as the very same number.
        const Amounts::Reading again = Amounts::read(Formats::numberText(reading.value));
        QVERIFY(again.held());
        QCOMPARE(again.value, reading.value);
    }
}

void TestAmounts::figuresWorkedOut_fitOrNot()
{
    QVERIFY(Amounts::fits(0));
    QVERIFY(Amounts::fits(-9999999999999.99));
    QVERIFY(!Amounts::fits(1e13));
    QVERIFY(!Amounts::fits(1.2345678901234568e+29));
    QVERIFY(!Amounts::fits(std::nan("")));
    QVERIFY(!Amounts::fits(INFINITY));
}

void TestAmounts::money_texts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << "0"
                       << "0"
                       << "RM 0.00";
    QTest::newRow("0.5") << "0.5"
                         << "0.5"
                         << "RM 0.50";
    QTest::newRow("89.9") << "89.9"
                          << "89.9"
                          << "RM 89.90";
    QTest::newRow("80.1") << "80.10"
                          << "80.1"
                          << "RM 80.10";
    QTest::newRow("0.05") << ".05"
                          << "0.05"
                          << "RM 0.05";
    QTest::newRow("999, no separator yet") << "999"
                                           << "999"
                                           << "RM 999.00";
    QTest::newRow("thousands") << "1234.5"
                               << "1234.5"
                               << "RM 1,234.50";
    QTest::newRow("12000") << "12000"
                           << "12000"
                           << "RM 12,000.00";
    QTest::newRow("a million") << "1000000"
                               << "1000000"
                               << "RM 1,000,000.00";
    QTest::newRow("negative: the sign before RM") << "-15"
                                                  << "-15"
                                                  << "-RM 15.00";
    QTest::newRow("negative sen") << "-0.05"
                                  << "-0.05"
                                  << "-RM 0.05";
    QTest::newRow("negative thousands") << "-123456.7"
                                        << "-123456.7"
                                        << "-RM 123,456.70";
    QTest::newRow("the limit") << "9999999999999.99"
                               << "9999999999999.99"
                               << "RM 9,999,999,999,999.99";
    QTest::newRow("the limit, negative") << "-9999999999999.99"
                                         << "-9999999999999.99"
                                         << "-RM 9,999,999,999,999.99";
}

void TestAmounts::money_texts()
{
    QFETCH(QString, typed);
    QFETCH(QString, plain);
    QFETCH(QString, shown);
    const std::optional<Money> amount = Money::read(typed);
    QVERIFY(amount);
    QCOMPARE(amount->plainText(), plain);
    QCOMPARE(amount->text(), shown);
    QCOMPARE(Money::fromStored(amount->stored()), *amount); // the stored number reads back exactly
    QVERIFY(amount->withinLimit());
}

void TestAmounts::money_readsTypedAndStoredAmounts()
{
    QString refusal;
    QVERIFY(!Money::read(QStringLiteral("12abc"), &refusal));
    QCOMPARE(refusal, QStringLiteral("The amount \"12abc\" is not a number."));
    QVERIFY(!Money::read(QStringLiteral("80.505"), &refusal));
    QCOMPARE(refusal, QStringLiteral("The amount \"80.505\" has more than 2 decimals."));
    QVERIFY(!Money::read(QStringLiteral("1e19"), &refusal));
    QCOMPARE(Money::readLeading(QStringLiteral("12abc")), Money::fromRinggit(12));
    QCOMPARE(Money::readLeading(QString()), Money());
    QCOMPARE(Money::readLeading(QStringLiteral("1 500")), Money::fromRinggit(1500));

    QCOMPARE(Money::fromStored(QVariant()), Money());
    QCOMPARE(Money::fromStored(QVariant(89.9)), Money::fromSen(8990));
    QCOMPARE(Money::fromStored(QVariant(qlonglong(150))), Money::fromRinggit(150));
    QCOMPARE(Money::fromStored(QVariant(QStringLiteral("37.5 paid"))), Money::fromSen(3750));
    // A number no count of sen holds is never taken for a small one.
    QVERIFY(!Money::fromStored(QVariant(1e300)).withinLimit());
    QVERIFY(!Money::fromStored(QVariant(-1e300)).withinLimit());
    QVERIFY(!Money::fromStored(QVariant(QStringLiteral("1e19"))).withinLimit());
}

void TestAmounts::money_roundsHalfToEven_data()
{
    QTest::addColumn<qint64>("sen");
    QTest::addColumn<QString>("ringgit");
    QTest::newRow("37.50") << qint64(3750) << "38";
    QTest::newRow("36.50") << qint64(3650) << "36";
    QTest::newRow("80.50") << qint64(8050) << "80";
    QTest::newRow("80.51") << qint64(8051) << "81";
    QTest::newRow("-2.50") << qint64(-250) << "-2";
    QTest::newRow("-3.50") << qint64(-350) << "-4";
    QTest::newRow("-3.49") << qint64(-349) << "-3";
}

void TestAmounts::money_roundsHalfToEven()
{
    QFETCH(qint64, sen);
    QFETCH(QString, ringgit);
    QCOMPARE(Money::fromSen(sen).roundedToRinggit().plainText(), ringgit);
    // Shares to the sen round the same way: 0.05 in two is 0.02, 0.15 in two 0.08.
    QCOMPARE(Money::fromSen(5).dividedBy(2), Money::fromSen(2));
    QCOMPARE(Money::fromSen(15).dividedBy(2), Money::fromSen(8));
    QCOMPARE(Money::fromSen(100).dividedBy(0), Money());
}

QTEST_MAIN(TestAmounts)
#include "test_amounts.moc"
