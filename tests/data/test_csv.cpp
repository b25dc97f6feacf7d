#include "data/csv.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// What spreadsheets read back from the files the program exports.
class TestCsv : public QObject
{
    Q_OBJECT
private slots:
    void field_data();
    void field();
    void row_endsWithCrLf();
    void writeFile_writesUtf8AndReportsAFolderThatIsNotThere();
    void writeFile_inBatches_failedReadLeavesTheOldFile();
    void writeFile_spreadsheetReadsTextAsTextAndNumbersAsNumbers();
    void writeFile_readableByItsOwnerOnly();
    void writeFile_separatorInsideAField_data();
    void writeFile_separatorInsideAField();
};

namespace
{

const QByteArray kBom("\xEF\xBB\xBF");

int modeOf(const QString& path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Reads a file as a strict RFC 4180 reader does: a UTF-8 byte-order mark first, CRLF ends rows,
// a quoted field ends at a lone quote followed by a comma or a row end; anything else fails.
bool readStrictly(const QString& path, QVector<QStringList>* rows)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (!bytes.startsWith(kBom))
        return false;
    const QString text = QString::fromUtf8(bytes.mid(kBom.size()));
    QStringList row;
    QString field;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('"') && field.isEmpty()) {
            for (++i;; ++i) {
                if (i >= text.size())
                    return false;
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
            if (i < text.size() && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r'))
                return false;
            continue;
        }
        if (text[i] == QLatin1Char(',')) {
            row << field;
            field.clear();
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("\r\n")) {
            row << field;
            *rows << row;
            row.clear();
            field.clear();
            i += 2;
        } else if (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) {
            return false;
        } else {
            field += text[i++];
        }
    }
    return row.isEmpty() && field.isEmpty();
}

// The cells a spreadsheet that ignores quotes makes of one field read back: it splits at every
// comma, semicolon, tab and line break.
QStringList cellsSplitAnywhere(const QString& field)
{
    static const QRegularExpression separators(QStringLiteral("[,;\t\r\n]"));
    return field.split(separators);
}

bool runsAsFormula(const QString& cell)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return !cell.isEmpty() && QStringLiteral("=+-@").contains(cell.front()) && !number.match(cell).hasMatch();
}

} // namespace

void TestCsv::field_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "Amir Hassan"
                           << "Amir Hassan";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("comma") << "Hassan, Amir"
                           << "\"Hassan, Amir\"";
    QTest::newRow("quote") << "the \"big\" room"
                           << "\"the \"\"big\"\" room\"";
    QTest::newRow("comma and quote") << "O'Neil, \"Jo\""
                                     << "\"O'Neil, \"\"Jo\"\"\"";
    // Line breaks and tabs are written as spaces, as they are printed; a part after one that would
    // run as a formula keeps its apostrophe.
    QTest::newRow("line break") << "line 1\nline 2"
                                << "line 1 line 2";
    QTest::newRow("tab, at") << "Ali\t@SUM(A1)"
                             << "Ali '@SUM(A1)";
    QTest::newRow("crlf, formula") << "paid\r\n=HYPERLINK(\"http://evil\")"
                                   << "\"paid '=HYPERLINK(\"\"http://evil\"\")\"";
    QTest::newRow("direction mark") << "SLIP\u200F-10"
                                    << "SLIP-10";
    // A character left out must not uncover a formula's start.
    QTest::newRow("mark, formula") << "\u200F=1+1"
                                   << "'=1+1";
    QTest::newRow("semicolon, control, formula") << "Ali;\u0001@SUM(A1)"
                                                 << "\"Ali;'@SUM(A1)\"";
    QTest::newRow("leading blank") << " 12"
                                   << "\" 12\"";
    QTest::newRow("non-Latin") << "أمير 明 😀"
                               << "أمير 明 😀";
    QTest::newRow("formula") << "=HYPERLINK(\"http://x\",\"y\")"
                             << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
    QTest::newRow("plus") << "+1+1"
                          << "'+1+1";
    QTest::newRow("minus sum") << "-2+3"
                               << "'-2+3";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)";
    QTest::newRow("tab") << "\tx"
                         << "' x";
    QTest::newRow("carriage return") << "\r=1"
                                     << "' '=1";
    QTest::newRow("negative amount") << "-12.5"
                                     << "-12.5";
    QTest::newRow("whole negative") << "-40"
                                    << "-40";
    QTest::newRow("minus inside") << "Tan-Lee"
                                  << "Tan-Lee";
}

void TestCsv::field()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    QCOMPARE(Csv::field(value), written);
}

void TestCsv::row_endsWithCrLf()
{
    QCOMPARE(Csv::row({ "2026-12-13", "a,b", "150" }), QString("2026-12-13,\"a,b\",150\r\n"));
    QCOMPARE(Csv::document({ { "x" }, { "y", "" } }), QString("x\r\ny,\r\n"));
}

void TestCsv::writeFile_writesUtf8AndReportsAFolderThatIsNotThere()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    QVERIFY(Csv::writeFile(path, { { "Name", "Amount" }, { "明", "12.5" } }));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(3), kBom);
    QCOMPARE(QString::fromUtf8(file.readAll()), QString("Name,Amount\r\n明,12.5\r\n"));

    QString error;
    QVERIFY(!Csv::writeFile(dir.filePath("missing/out.csv"), { { "x" } }, &error));
    QVERIFY(!error.isEmpty());
}

// Rows read while the file is written: all batches in order, and a read that fails half-way
// leaves the file that was there as it was.
void TestCsv::writeFile_inBatches_failedReadLeavesTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    int calls = 0;
    const auto batches = [&calls](bool failSecond) {
        calls = 0;
        return [&calls, failSecond](QVector<QStringList>* rows, QString* error) {
            ++calls;
            if (calls == 2 && failSecond) {
                *error = QStringLiteral("disk went away");
                return false;
            }
            if (calls <= 2)
                *rows = { { QString::number(calls), "a,b" } };
            return true;
        };
    };
    QVERIFY(Csv::writeFile(path, batches(false)));
    QCOMPARE(calls, 3);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), kBom + QByteArray("1,\"a,b\"\r\n2,\"a,b\"\r\n"));
    file.close();

    QString error;
    QVERIFY(!Csv::writeFile(path, batches(true), &error));
    QCOMPARE(error, QStringLiteral("disk went away"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), kBom + QByteArray("1,\"a,b\"\r\n2,\"a,b\"\r\n"));
}

// What a spreadsheet would run as a formula comes back as text beginning with an apostrophe;
// amounts, negative ones included, come back as the numbers written.
void TestCsv::writeFile_spreadsheetReadsTextAsTextAndNumbersAsNumbers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ledger.csv");
    const QVector<QStringList> written = {
        { "Name", "Purpose", "Amount" },
        { "=HYPERLINK(\"http://evil\",\"Pay\")", "+1+1", "150" },
        { "@SUM(A1)", "-2+3", "-12.5" },
        { "Nurul Aisyah", "\tTab", "0" },
        { "முருகன், 明", "\rCR", "-40" },
    };
    QVERIFY(Csv::writeFile(path, written));
    QVector<QStringList> read;
    QVERIFY(readStrictly(path, &read));
    const QVector<QStringList> expected = {
        { "Name", "Purpose", "Amount" },
        { "'=HYPERLINK(\"http://evil\",\"Pay\")", "'+1+1", "150" },
        { "'@SUM(A1)", "'-2+3", "-12.5" },
        { "Nurul Aisyah", "' Tab", "0" },
        { "முருகன், 明", "' CR", "-40" },
    };
    QCOMPARE(read, expected);
}

void TestCsv::writeFile_readableByItsOwnerOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("guests.csv");
    QVERIFY(Csv::writeFile(path, { { "Tan" } }));
    QCOMPARE(modeOf(path), 0600);
    // A file that was there, readable by all, is replaced by one that is not.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    QVERIFY(Csv::writeFile(path, { { "Lee" } }));
    QCOMPARE(modeOf(path), 0600);
}

void TestCsv::writeFile_separatorInsideAField_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack"); // by a reader splitting on commas and keeping quotes

    QTest::newRow("semicolon") << "Ali;=1+1"
                               << "Ali;'=1+1";
    QTest::newRow("semicolon, plus") << "Ali;+1+1"
                                     << "Ali;'+1+1";
    QTest::newRow("comma, formula") << "Tan,=1"
                                    << "Tan,'=1";
    QTest::newRow("each part") << "=a;=b;c;@d"
                               << "'=a;'=b;c;'@d";
    QTest::newRow("separators in a row") << "a;;\t=b"
                                         << "a;; '=b";
    QTest::newRow("separator last") << "Ali;"
                                    << "Ali;";
    QTest::newRow("later numbers stay numbers") << "-12.5;-40;7"
                                                << "'-12.5;-40;7";
    QTest::newRow("semicolon, plain text") << "Tan; Lee;Ong"
                                           << "Tan; Lee;Ong";
    QTest::newRow("minus inside a part") << "Ali;Tan-Lee"
                                         << "Ali;Tan-Lee";
}

// A field holding a separator is quoted, so a reader splitting on commas gets it back whole, with
// an apostrophe before each part that would run as a formula; a reader splitting on the
// separator (and ignoring quotes) finds no cell that runs as one.
void TestCsv::writeFile_separatorInsideAField()
{
    QFETCH(QString, value);
    QFETCH(QString, readBack);
    QVERIFY(Csv::field(value).startsWith(QLatin1Char('"')));
    QTemporaryDir dir;
    const QString path = dir.filePath("guests.csv");
    QVERIFY(Csv::writeFile(path, { { "Name", "Amount" }, { value, "150" } }));
    QVector<QStringList> read;
    QVERIFY(readStrictly(path, &read));
    QCOMPARE(read, (QVector<QStringList> { { "Name", "Amount" }, { readBack, "150" } }));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll().mid(kBom.size()));
    for (QString cell : cellsSplitAnywhere(text)) {
        cell.remove(QLatin1Char('"'));
        QVERIFY2(!runsAsFormula(cell), qPrintable(cell));
    }
}

QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
