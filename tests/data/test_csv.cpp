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

QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
