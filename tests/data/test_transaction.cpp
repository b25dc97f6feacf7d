#include "data/database.h"
#include "data/transaction.h"
#include "testdatabase.h"

#include <QTest>

namespace
{

bool addTicker(const QString& title, QString* error)
{
    return Database::execute(
        QStringLiteral("INSERT INTO Ticker (msgTitle, msgText) VALUES (?, ?)"), { title, QStringLiteral("x") }, error);
}

// What PostgreSQL reports when a transaction lost to a concurrent one.
bool loseToAnotherDesk(QString* error)
{
    return Database::execute(QStringLiteral("DO $$ BEGIN RAISE EXCEPTION 'lost to another desk' "
                                            "USING ERRCODE = 'serialization_failure'; END $$"),
        {}, error);
}

} // namespace

class TestTransaction : public QObject
{
    Q_OBJECT

private slots:
    void unitLosingToAnotherDesk_isRunOnceMoreFromTheStart_data();
    void unitLosingToAnotherDesk_isRunOnceMoreFromTheStart();
    void unitFailingOtherwise_isNotRunAgainAndWritesNothing();
};

void TestTransaction::unitLosingToAnotherDesk_isRunOnceMoreFromTheStart_data()
{
    QTest::addColumn<int>("losses");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("attempts");
    QTest::newRow("no loss") << 0 << true << 1;
    QTest::newRow("lost once") << 1 << true << 2;
    QTest::newRow("lost twice: reported") << 2 << false << 2;
}

void TestTransaction::unitLosingToAnotherDesk_isRunOnceMoreFromTheStart()
{
    if (!TestDatabase::onServer())
        QSKIP("a serialization failure is a server's: runs on the PostgreSQL test cluster");
    QFETCH(int, losses);
    QFETCH(bool, stored);
    QFETCH(int, attempts);
    TestDatabase db;
    int ran = 0;
    QString error;
    const bool ok = Transaction::run(
        Database::conn(),
        [&](QString* reason) {
            ++ran;
            // Written before the loss: undone with it, so a second attempt writes it once.
            return addTicker(QStringLiteral("T"), reason) && (ran > losses || loseToAnotherDesk(reason));
        },
        &error);
    QCOMPARE(ok, stored);
    QCOMPARE(ran, attempts);
    QCOMPARE(TestDatabase::count(QStringLiteral("Ticker")), stored ? 1 : 0);
    if (!stored)
        QVERIFY2(error.contains(QLatin1String("lost to another desk")), qPrintable(error));
}

void TestTransaction::unitFailingOtherwise_isNotRunAgainAndWritesNothing()
{
    TestDatabase db;
    int ran = 0;
    QString error;
    const bool ok = Transaction::run(
        Database::conn(),
        [&](QString* reason) {
            ++ran;
            return addTicker(QStringLiteral("T"), reason)
                && Database::execute(QStringLiteral("INSERT INTO No_Such_Table VALUES (1)"), {}, reason);
        },
        &error);
    QVERIFY(!ok);
    QCOMPARE(ran, 1);
    QVERIFY2(error.contains(QLatin1String("no_such_table"), Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(TestDatabase::count(QStringLiteral("Ticker")), 0);
}

QTEST_GUILESS_MAIN(TestTransaction)
#include "test_transaction.moc"
