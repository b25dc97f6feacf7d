/*
 * Tests TextRules, which turns stored text into a one-line printable form, refuses typed text that
 * is too long or holds unprintable characters, and cuts text to a width. printable turns line
 * breaks and tabs into blanks, drops direction marks and other control characters, and leaves
 * other scripts alone. refusal builds the message for one field, check reports the first refused
 * field among several, and cut shortens text with a trailing ellipsis without splitting a
 * character.
 */
#include "data/textrules.h"

#include <QTest>

class TestTextRules : public QObject
{
    Q_OBJECT

private slots:
    void printable_data();
    void printable();
    void refusal_data();
    void refusal();
    void check_namesTheFirstFieldRefused();
    void cut_keepsWholeCharactersAndMarksTheCut();
};

void TestTextRules::printable_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("printed");
    QTest::newRow("plain") << "Aisha Rahman"
                           << "Aisha Rahman";
    QTest::newRow("line break") << "Ali\nTotal paid RM 9999.00"
                                << "Ali Total paid RM 9999.00";
    // CR and LF together give one blank, not two.
    QTest::newRow("CRLF is one break") << "Ali\r\nBaba"
                                       << "Ali Baba";
    QTest::newRow("tab") << "Ali\tBaba"
                         << "Ali Baba";
    QTest::newRow("line and paragraph separators") << QString::fromUtf8("a\u2028b\u2029c") << "a b c";
    QTest::newRow("right-to-left mark") << QString::fromUtf8("SLIP\u200F-10") << "SLIP-10";
    QTest::newRow("overrides and isolates")
        << QString::fromUtf8("\u202Ea\u202Ab\u202Bc\u202Cd\u202De\u2066f\u2067g\u2068h\u2069i\u200Ej\u061Ck")
        << "abcdefghijk";
    QTest::newRow("other C0 and C1 controls") << QString::fromUtf8("a\x01"
                                                                   "b\x1b"
                                                                   "c\x7f"
                                                                   "d\u0085e\u009bf")
                                              << "abcd ef"; // NEL is a line break
    QTest::newRow("other scripts kept") << QString::fromUtf8("محمد 李 😀") << QString::fromUtf8("محمد 李 😀");
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextRules::printable()
{
    QFETCH(QString, stored);
    QFETCH(QString, printed);
    QCOMPARE(TextRules::printable(stored), printed);
    // Whatever printable returns, unprintable finds nothing left in it.
    QVERIFY(TextRules::unprintable(TextRules::printable(stored)).isEmpty());
}

void TestTextRules::refusal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("message");
    // %1 is filled with the kind of character found, for example "a tab".
    const QString cannot
        = QStringLiteral("The guest's name holds a character that cannot be printed (%1): type it again.");
    QTest::newRow("accepted") << "Aisha" << 200 << "";
    // 200 characters pass at a bound of 200, while 201 are refused.
    QTest::newRow("at the bound") << QString(200, QLatin1Char('x')) << 200 << "";
    QTest::newRow("past the bound") << QString(201, QLatin1Char('x')) << 200
                                    << "The guest's name is longer than 200 characters: shorten it.";
    QTest::newRow("line break") << "Ali\nBaba" << 200 << cannot.arg("a line break");
    QTest::newRow("carriage return") << "Ali\rBaba" << 200 << cannot.arg("a line break");
    QTest::newRow("tab") << "Ali\tBaba" << 200 << cannot.arg("a tab");
    QTest::newRow("RLM") << QString::fromUtf8("Ali\u200F") << 200 << cannot.arg("a right-to-left mark");
    QTest::newRow("Arabic letter mark") << QString::fromUtf8("Ali\u061C") << 200 << cannot.arg("a right-to-left mark");
    QTest::newRow("LRM") << QString::fromUtf8("Ali\u200E") << 200 << cannot.arg("a left-to-right mark");
    QTest::newRow("override") << QString::fromUtf8("Ali\u202E") << 200
                              << cannot.arg("a mark that turns the direction of the text");
    QTest::newRow("isolate") << QString::fromUtf8("Ali\u2066") << 200
                             << cannot.arg("a mark that turns the direction of the text");
    QTest::newRow("bell") << "Ali\a" << 200 << cannot.arg("a control character");
    QTest::newRow("C1 control") << QString::fromUtf8("Ali\u009b") << 200 << cannot.arg("a control character");
    // A 301-character text with a line break is refused for the break, not for its length, because
    // the character check comes first.
    QTest::newRow("unprintable counts before length")
        << QString(300, QLatin1Char('x')) + QLatin1Char('\n') << 200 << cannot.arg("a line break");
}

void TestTextRules::refusal()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QString, message);
    // The field's name starts the message, with its first letter capitalized.
    QCOMPARE(TextRules::refusal({ QStringLiteral("the guest's name"), text, maxLength }), message);
}

void TestTextRules::check_namesTheFirstFieldRefused()
{
    // When no field is refused, the result is empty.
    QVERIFY(!TextRules::check({ { "the name", "Ali" }, { "the address", "1 Jalan" } }));
    const auto fault = TextRules::check({ { "the name", "Ali" }, { "the address", "1\nJalan" }, { "the city", "\t" } });
    QVERIFY(fault);
    // field is the zero-based index: the address, second of three, is reported, and the tab in the
    // third field is not.
    QCOMPARE(fault->field, 1);
    QCOMPARE(fault->message,
        QStringLiteral("The address holds a character that cannot be printed (a line break): type it again."));
}

void TestTextRules::cut_keepsWholeCharactersAndMarksTheCut()
{
    QCOMPARE(TextRules::cut(QStringLiteral("Orvik"), 5), QStringLiteral("Orvik"));
    // At most five characters with the ellipsis included: four letters and the ellipsis.
    QCOMPARE(TextRules::cut(QStringLiteral("Orvik Hotel"), 5), QString::fromUtf8("Orvi…"));
    // A character outside the basic plane is not split in two.
    QCOMPARE(TextRules::cut(QString::fromUtf8("abc😀def"), 5), QString::fromUtf8("abc…"));
    // A long text is cut to exactly the width given.
    QCOMPARE(TextRules::cut(QString(1000, QLatin1Char('x')), 200).size(), 200);
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "test_textrules.moc"
