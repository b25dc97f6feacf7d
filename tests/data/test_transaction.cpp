/*
 * Tests Transaction::run, which runs a unit of work in a transaction on a connection. A unit that
 * loses to a concurrent transaction is run once more from the start, any other failure is reported
 * without a retry, and a lock held by another connection leads to giving up with a short message.
 * addTicker writes one Ticker row through Database::execute, and loseToAnotherDesk raises
 * PostgreSQL's serialization_failure code so that a loss can be provoked on demand. Tests that
 * need the server skip themselves elsewhere.
 */
#include "data/database.h"
#include "data/engine.h"
#include "data/transaction.h"
#include "testdatabase.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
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
    // The DO block raises an exception with the serialization_failure SQLSTATE, so the caller sees
    // it as a real conflict.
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
    void deskHangingInATransaction_othersWaitAFewSecondsAndSayWhy();
};

void TestTransaction::unitLosingToAnotherDesk_isRunOnceMoreFromTheStart_data()
{
    QTest::addColumn<int>("losses");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("attempts");
    // losses is how many attempts call loseToAnotherDesk. Two losses use up the single retry, so
    // nothing is stored after two attempts.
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
            // ran counts attempts, and an attempt loses while ran is at most losses: with losses 1
            // the first attempt loses and the second stores.
            ++ran;
            // Written before the loss: undone with it, so a second attempt writes it once.
            return addTicker(QStringLiteral("T"), reason) && (ran > losses || loseToAnotherDesk(reason));
        },
        &error);
    QCOMPARE(ok, stored);
    QCOMPARE(ran, attempts);
    // At most one Ticker row: the row written before a loss is rolled back with it.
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
            // The second statement fails on a missing table, which is not a loss to another desk,
            // so run stops after one attempt.
            return addTicker(QStringLiteral("T"), reason)
                && Database::execute(QStringLiteral("INSERT INTO No_Such_Table VALUES (1)"), {}, reason);
        },
        &error);
    QVERIFY(!ok);
    QCOMPARE(ran, 1);
    QVERIFY2(error.contains(QLatin1String("no_such_table"), Qt::CaseInsensitive), qPrintable(error));
    // The first insert was rolled back with the failed unit.
    QCOMPARE(TestDatabase::count(QStringLiteral("Ticker")), 0);
}

// Another desk began writing and hangs there, holding the writers' lock: this desk gives up after
// the server's lock timeout, a few seconds, and says why instead of waiting for ever.
void TestTransaction::deskHangingInATransaction_othersWaitAFewSecondsAndSayWhy()
{
    if (!TestDatabase::onServer())
        QSKIP("the server's lock timeout: runs on the PostgreSQL test cluster");
    TestDatabase db;
    const QString other = QStringLiteral("hanging-desk");
    db.openSecondConnection(other);
    {
        QSqlDatabase hanging = QSqlDatabase::database(other, false);
        QSqlError failure;
        // begin goes through the engine for this connection and leaves the transaction open until
        // the rollback below.
        QVERIFY(DatabaseEngine::of(hanging).begin(hanging, &failure));
        QElapsedTimer waited;
        waited.start();
        QString error;
        QVERIFY(!Transaction::run(
            Database::conn(), [](QString* reason) { return addTicker("T", reason); }, &error));
        QCOMPARE(error, QStringLiteral("Another desk is holding the database; try again."));
        // Twenty seconds bounds the wait, so a hang fails the test instead of blocking it.
        QVERIFY2(waited.elapsed() < 20000, qPrintable(QString::number(waited.elapsed())));
        // Rolling back ends the hanging transaction before the connection is closed.
        hanging.rollback();
    }
    QSqlDatabase::database(other, false).close();
    QSqlDatabase::removeDatabase(other);
    QString error;
    // With the other desk gone, the same unit now succeeds.
    QVERIFY2(Transaction::run(
                 Database::conn(), [](QString* reason) { return addTicker("T", reason); }, &error),
        qPrintable(error));
}

QTEST_GUILESS_MAIN(TestTransaction)
#include "test_transaction.moc"
