#include "data/csv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
};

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
    QTest::newRow("line break") << "line 1\nline 2"
                                << "\"line 1\nline 2\"";
    QTest::newRow("leading blank") << " 12"
                                   << "\" 12\"";
    QTest::newRow("non-Latin") << "أمير 明 😀"
                               << "أمير 明 😀";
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
    QCOMPARE(file.readAll(), QByteArray("1,\"a,b\"\r\n2,\"a,b\"\r\n"));
    file.close();

    QString error;
    QVERIFY(!Csv::writeFile(path, batches(true), &error));
    QCOMPARE(error, QStringLiteral("disk went away"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("1,\"a,b\"\r\n2,\"a,b\"\r\n"));
}

QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
