/*
 * Tests TypedAmount, which turns what a clerk types into a Money held in sen, that is, hundredths.
 * The accepted forms include thousands commas, an RM prefix in either case, a sign before or after
 * RM, and surrounding blanks. Refusals quote the box as typed, and readLeading takes an amount
 * from the start of a longer text. Each accepted amount must also read back from its own text().
 */
#include "toolkit/typedamount.h"

#include <QTest>

// A box takes an amount as clerks write it, and as the screens show it.
class TestTypedAmount : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void refusalQuotesTheBox_data();
    void refusalQuotesTheBox();
    void leadingAmount();
};

void TestTypedAmount::read_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("sen");
    // 1234.5 is 123450 sen, since amounts are held in hundredths.
    QTest::newRow("plain") << "1234.5" << qint64(123450);
    QTest::newRow("thousands") << "1,234.50" << qint64(123450);
    QTest::newRow("a million") << "1,000,000" << qint64(100000000);
    QTest::newRow("RM") << "RM 12" << qint64(1200);
    QTest::newRow("rm, no blank") << "rm12.5" << qint64(1250);
    QTest::newRow("as shown") << "RM 1,234.50" << qint64(123450);
    // The minus may come before RM, as shown amounts put it, or after it.
    QTest::newRow("shown negative") << "-RM 15.00" << qint64(-1500);
    QTest::newRow("sign after RM") << "RM -15" << qint64(-1500);
    QTest::newRow("blanks around") << "  RM  9.90 " << qint64(990);
    QTest::newRow("zero") << "RM 0.00" << qint64(0);
}

void TestTypedAmount::read()
{
    QFETCH(QString, typed);
    QFETCH(qint64, sen);
    QString refusal;
    const std::optional<Money> amount = TypedAmount::read(typed, &refusal);
    // On failure the refusal text becomes the test's failure message.
    QVERIFY2(amount, qPrintable(refusal));
    QCOMPARE(amount->sen(), sen);
    QCOMPARE(TypedAmount::read(amount->text()), amount); // what a box is filled with reads back
}

void TestTypedAmount::refusalQuotesTheBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    // Commas must split off groups of exactly three digits, so 1,23 and 1,2345 both fail.
    QTest::newRow("commas not in thousands") << "1,23"
                                             << "The amount \"1,23\" is not a number.";
    QTest::newRow("a group too long") << "1,2345"
                                      << "The amount \"1,2345\" is not a number.";
    QTest::newRow("RM twice") << "RM RM 5"
                              << "The amount \"RM RM 5\" is not a number.";
    QTest::newRow("currency alone") << "RM"
                                    << "The amount \"RM\" is not a number.";
    // Three decimals get their own message, even though the rest reads.
    QTest::newRow("too fine") << "RM 1,000.505"
                              << "The amount \"RM 1,000.505\" has more than 2 decimals.";
}

void TestTypedAmount::refusalQuotesTheBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QString said;
    QVERIFY(!TypedAmount::read(typed, &said));
    QCOMPARE(said, refusal);
}

void TestTypedAmount::leadingAmount()
{
    QCOMPARE(TypedAmount::readLeading(QStringLiteral("RM 1,500 deposit")), Money::fromRinggit(1500));
    // Reading stops at the first character that cannot continue the amount.
    QCOMPARE(TypedAmount::readLeading(QStringLiteral("12abc")), Money::fromRinggit(12));
    // An empty text reads as the default Money instead of failing.
    QCOMPARE(TypedAmount::readLeading(QString()), Money());
}

QTEST_MAIN(TestTypedAmount)
#include "test_typedamount.moc"
