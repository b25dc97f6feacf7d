#include "data/amounts.h"
#include "data/formats.h"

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

QTEST_MAIN(TestAmounts)
#include "test_amounts.moc"
