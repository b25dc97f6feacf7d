/*
 * Exercises PostgreSQL backup and restore against a live test server: a dump through
 * DatabaseBackup::copyTo, a restore into a blank database, and the refusals for restoring into a
 * database in use. allRows reads every schema table into sorted, pipe-joined strings so that two
 * databases can be compared row for row. init skips every test unless TestDatabase reports a
 * server. Each test builds its own TestDatabase, and a test that opens a second named connection
 * closes and removes it before it returns.
 */
#include "data/database.h"
#include "data/databasebackup.h"
#include "data/databaserestore.h"
#include "data/postgresbackup.h"
#include "data/schema.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace
{

// Every row of every table, each as its values joined, in a stable order.
QStringList allRows(const QSqlDatabase& db)
{
    QStringList rows;
    for (const Schema::Table& table : Schema::tables()) {
        QStringList columns;
        for (const Schema::Column& column : table.columns)
            columns << Schema::quoted(column.name);
        QSqlQuery query(db);
        // Ordering by every column makes the row order depend only on the data, so the original
        // and the restored database list identical rows in the same order.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(columns.join(", "), table.quotedName());
        if (!query.exec(sql))
            qFatal("%s failed", qPrintable(sql));
        while (query.next()) {
            QStringList values;
            for (int c = 0; c < columns.size(); ++c)
                values << query.value(c).toString();
            // Each entry starts with its table name, so equal values in different tables stay
            // distinct.
            rows << table.name + QLatin1Char('|') + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

} // namespace

class TestPostgresBackup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // init runs before each test function, so every test here is skipped when the test
        // database is not on a server.
        if (!TestDatabase::onServer())
            QSKIP("a backup of a server database: runs on the PostgreSQL test cluster");
    }

    void dumpThenRestoreIntoEmptyDatabase_holdsTheSameRows();
    void restoreIntoDatabaseInUse_isRefusedAndLeavesItAlone();
    void restoreFromAFile_isRefusedOnTheServer();
    void dumpThatFails_reportsWhyAndLeavesNoFile_data();
    void dumpThatFails_reportsWhyAndLeavesNoFile();
};

void TestPostgresBackup::dumpThenRestoreIntoEmptyDatabase_holdsTheSameRows()
{
    TestDatabase db;
    // The apostrophe in the name must survive the dump and the restore for the row comparison
    // below to pass.
    TestDatabase::exec(QStringLiteral("INSERT INTO tbl_accounts (type_of_tran, ref_no, dat_of_tran, name, purpose, "
                                      "amount) VALUES (?, ?, ?, ?, ?, ?)"),
        { "Income", "R1", QDate(2026, 12, 13), "Guest O'Neil", "Checked In", 120.5 });
    const QString archive = QDir(db.folder()).filePath(DatabaseBackup::fileName(QDate(2026, 12, 13)));

    QString error;
    // Through the backup every screen uses: the server database is dumped, not copied as a file.
    QVERIFY2(DatabaseBackup::copyTo(archive, &error), qPrintable(error));
    QVERIFY(QFile::exists(archive));
    // No hidden .partial file may remain in the folder after a successful backup.
    QCOMPARE(QDir(db.folder()).entryList({ QStringLiteral(".*.partial") }, QDir::Hidden | QDir::Files), {});

    // blankLocation gives an empty database to restore into; restore accepts only an empty target,
    // as the next test shows.
    const QString copy = db.blankLocation();
    QVERIFY2(PostgresBackup::restore(archive, copy, &error), qPrintable(error));
    db.openSecondConnection(QStringLiteral("restored"));
    {
        const QStringList original = allRows(Database::conn());
        // More than three rows keeps the comparison from passing merely because both sides are
        // nearly empty.
        QVERIFY(original.size() > 3);
        QCOMPARE(allRows(QSqlDatabase::database(QStringLiteral("restored"))), original);
    }
    // The block above has ended, so no QSqlDatabase copy of the connection is still alive here; Qt
    // warns when a connection still in use is removed.
    QSqlDatabase::database(QStringLiteral("restored")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("restored"));
}

void TestPostgresBackup::restoreIntoDatabaseInUse_isRefusedAndLeavesItAlone()
{
    TestDatabase db;
    const QString archive = QDir(db.folder()).filePath(QStringLiteral("hotel.dump"));
    QString error;
    QVERIFY2(PostgresBackup::dump(db.filePath(), archive, &error), qPrintable(error));
    const int accounts = TestDatabase::count(QStringLiteral("Password_Table"));

    // The archive is restored onto the very database it came from, which holds rows, so restore
    // refuses.
    QVERIFY(!PostgresBackup::restore(archive, db.filePath(), &error));
    QCOMPARE(error, QStringLiteral("the database is not empty; an archive is restored only into a new one"));
    // The Password_Table count is unchanged, so the refusal came before any write.
    QCOMPARE(TestDatabase::count(QStringLiteral("Password_Table")), accounts);
}

// The restore screen replaces a database file; on a server it says so before a file is chosen.
void TestPostgresBackup::restoreFromAFile_isRefusedOnTheServer()
{
    TestDatabase db;
    // The refusal is fetched before any file is chosen, and it names pg_restore as the way to
    // restore on a server.
    const QString refusal = DatabaseRestore::refusalForDatabaseInUse();
    QVERIFY2(refusal.contains(QLatin1String("pg_restore")), qPrintable(refusal));
    const int accounts = TestDatabase::count(QStringLiteral("Password_Table"));
    QString error;
    // The file named here is never created; the call must fail with exactly the refusal text and
    // change no rows.
    QVERIFY(!DatabaseRestore::restore(QDir(db.folder()).filePath(QStringLiteral("any.mdb")),
        QDateTime(QDate(2026, 12, 13), QTime(9, 0)), nullptr, &error));
    QCOMPARE(error, refusal);
    QCOMPARE(TestDatabase::count(QStringLiteral("Password_Table")), accounts);
}

void TestPostgresBackup::dumpThatFails_reportsWhyAndLeavesNoFile_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("reason");
    // The first row points the folder at a missing subfolder named gone and keeps the database.
    // The second keeps the test folder and swaps the database name in the URI for one that does
    // not exist.
    QTest::newRow("folder missing") << "gone"
                                    << ""
                                    << "the folder <folder> does not exist";
    QTest::newRow("no such database") << ""
                                      << "vantora_no_such_database"
                                      << "vantora_no_such_database";
}

void TestPostgresBackup::dumpThatFails_reportsWhyAndLeavesNoFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, database);
    QFETCH(QString, reason);
    TestDatabase db;
    const QString targetFolder = QDir(db.folder()).filePath(folder);
    QString uri = db.filePath();
    if (!database.isEmpty())
        uri.replace(QRegularExpression(QStringLiteral("/vantora_test_[0-9a-f]+")), QLatin1Char('/') + database);
    QString error;
    QVERIFY(!PostgresBackup::dump(uri, QDir(targetFolder).filePath(QStringLiteral("hotel.dump")), &error));
    // The <folder> placeholder in the expected reason becomes the full target path before the
    // search.
    QVERIFY2(error.contains(reason.replace(QStringLiteral("<folder>"), targetFolder)), qPrintable(error));
    // Neither a finished .dump file nor a hidden .partial file may be left in the test folder
    // after either kind of failure.
    QCOMPARE(QDir(db.folder())
                 .entryList({ QStringLiteral("*.dump"), QStringLiteral(".*.partial") }, QDir::Hidden | QDir::Files),
        {});
}

QTEST_GUILESS_MAIN(TestPostgresBackup)
#include "test_postgresbackup.moc"
