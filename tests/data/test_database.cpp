#include "data/clock.h"
#include "data/database.h"
#include "data/deskrights.h"
#include "data/newdatabase.h"
#include "data/passwords.h"
#include "data/postgresqlengine.h"
#include "testdatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Making the delivered database on first run, refusing files that are not ours, and the check each
// screen makes that the database can be read.
class TestDatabaseFile : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Database::detach(); }
    void create_makesEveryTableWithStarterRows();
    void create_neverOverwritesAFile();
    void create_unwritableFolder_reportedAndNothingLeft();
    void create_passwordCannotBeHashed_reportedAndNothingLeft();
    void attach_refusesBrokenFiles_data();
    void attach_refusesBrokenFiles();
    void serverAddress_withPassword_refusedWithoutShowingIt();
    void serverDatabase_holdingOtherTables_refusedAndUntouched();
    void serverAddress_passwordByAnyRoute_refused_data();
    void serverAddress_passwordByAnyRoute_refused();
    void serverAddress_optionsPassedAsKnownKeysQuoted();
    void serverDatabase_foreignTriggerRefused_ownObjectsAndTimeoutsInPlace();
    void attach_craftedDatabase_refusedAndUnchanged_data();
    void attach_craftedDatabase_refusedAndUnchanged();
    void history_changesRefusedByTheDatabase_data();
    void history_changesRefusedByTheDatabase();
    void history_fillOnceColumns_writtenOnce();
    void serverDatabase_desksRole_writesRowsButNeitherLayoutNorHistory_data();
    void serverDatabase_desksRole_writesRowsButNeitherLayoutNorHistory();
    void grantDesks_onlyByTheOwner_toAPlainRoleName();
    void create_fileAndFoldersReadableByTheirOwnerOnly();
    void open_lockedFile_reportedUntilReadable_hotelDetailsAsLastRead();

private:
    static QByteArray fingerprint(const QString& path);
    static void makeSqliteFile(const QString& path, const QStringList& statements);
};

// Made in one transaction: a failure at the last step leaves the database as blank as before.
void TestDatabaseFile::create_passwordCannotBeHashed_reportedAndNothingLeft()
{
    TestDatabase db;
    Database::detach();
    const QString path = db.blankLocation();
    Passwords::failHashingForTests(true);
    const QString problem = createDatabase(path, { QStringLiteral("Harbour Hotel"), QStringLiteral("pw") });
    Passwords::failHashingForTests(false);
    QVERIFY2(problem.contains(QStringLiteral("could not be made")), qPrintable(problem));
    QString error;
    QVERIFY(needsCreating(path, &error));
    QCOMPARE(error, QString());
    QCOMPARE(createDatabase(path, { QStringLiteral("Harbour Hotel"), QStringLiteral("pw") }), QString());
    QVERIFY(!needsCreating(path, &error));
}

QByteArray TestDatabaseFile::fingerprint(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void TestDatabaseFile::makeSqliteFile(const QString& path, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            QVERIFY2(q.exec(s), qPrintable(s));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}

void TestDatabaseFile::create_makesEveryTableWithStarterRows()
{
    TestDatabase db;
    Database::detach();
    Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    const QString path = db.blankLocation();
    QCOMPARE(createDatabase(path, { QStringLiteral("Harbour Hotel"), QStringLiteral("pw") }), QString());
    QCOMPARE(Database::attach(path), QString());
    QVERIFY(Database::OpenDatabase());

    QCOMPARE(Database::CompanyName(), QStringLiteral("Harbour Hotel"));
    QCOMPARE(TestDatabase::count(QStringLiteral("Company_Table")), 1);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT LastUpdated FROM Company_Table")).toString(),
        QStringLiteral("2026-12-13"));
    QCOMPARE(TestDatabase::count(QStringLiteral("Password_Table")), 1);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT FullName || '|' || UserName || '|' || AccessType "
                                                 "FROM Password_Table"))
                 .toString(),
        QStringLiteral("CHIEF|CHIEF|Administrator"));
    const QString stored = TestDatabase::scalar(QStringLiteral("SELECT Pass FROM Password_Table")).toString();
    QVERIFY(Passwords::isHash(stored));
    QVERIFY(Passwords::matches(stored, QStringLiteral("pw")));

    QVERIFY(TestDatabase::count(QStringLiteral("RoomType_Table")) >= 1);
    QVERIFY(TestDatabase::count(QStringLiteral("Room_Table")) >= 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("Rate_Table")), 1);
    for (const char* roomClass : { "SingleRoom_Table", "DoubleRoom_Table", "3BedRoom_Table", "4BedRoom_Table" })
        QVERIFY2(TestDatabase::count(QString::fromLatin1(roomClass)) >= 1, roomClass);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table")), 0);
    QStringList items; // name, sen, taxable, retired
    QSqlQuery item = Database::select(
        QStringLiteral("SELECT Name, UnitSen, Taxable, Retired FROM ChargeItem_Table ORDER BY ItemNo"));
    while (item.next())
        items << QStringLiteral("%1|%2|%3|%4")
                     .arg(item.value(0).toString())
                     .arg(item.value(1).toLongLong())
                     .arg(item.value(2).toInt())
                     .arg(item.value(3).toInt());
    QCOMPARE(
        items, (QStringList { "Breakfast|2500|1|0", "Minibar|0|1|0", "Laundry|0|1|0", "Late Check-out|5000|1|0" }));
    Clock::reset();
}

void TestDatabaseFile::serverAddress_withPassword_refusedWithoutShowingIt()
{
    for (const QString& address : { QStringLiteral("postgresql://clerk:s3cret@localhost/hotel"),
             QStringLiteral("postgresql://clerk@localhost/hotel?password=s3cret") }) {
        const QString message = Database::attach(address);
        QVERIFY2(message.contains(QStringLiteral("PGPASSWORD")), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("s3cret")), qPrintable(message));
        const QString notMade = createDatabase(address, { QStringLiteral("H"), QStringLiteral("pw") });
        QVERIFY2(notMade.contains(QStringLiteral("PGPASSWORD")), qPrintable(notMade));
        QVERIFY2(!notMade.contains(QStringLiteral("s3cret")), qPrintable(notMade));
    }
}

// A server database that holds tables of something else is refused with the message a foreign
// file gets, and neither set up nor changed.
void TestDatabaseFile::serverDatabase_holdingOtherTables_refusedAndUntouched()
{
    if (!TestDatabase::onServer())
        QSKIP("a server database; the file's case is create_neverOverwritesAFile");
    TestDatabase db;
    Database::detach();
    const QString address = db.blankLocation();
    db.openSecondConnection(QStringLiteral("other"), address);
    {
        QSqlQuery other(QSqlDatabase::database(QStringLiteral("other")));
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE invoices (id integer, total numeric)")));
        QVERIFY(other.exec(QStringLiteral("INSERT INTO invoices VALUES (1, 10)")));
    }
    QString error;
    QVERIFY(!needsCreating(address, &error));
    const QString made = createDatabase(address, { QStringLiteral("H"), QStringLiteral("pw") });
    QVERIFY2(made.contains(QStringLiteral("holds tables already")), qPrintable(made));
    const QString message = Database::attach(address);
    QVERIFY2(message.contains(QStringLiteral("the table CheckIn_Table is missing")), qPrintable(message));
    QVERIFY2(message.contains(address), qPrintable(message));
    {
        QSqlQuery other(QSqlDatabase::database(QStringLiteral("other")));
        QVERIFY(other.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                          "WHERE table_schema = current_schema()")));
        QVERIFY(other.next());
        QCOMPARE(other.value(0).toInt(), 1);
    }
    QSqlDatabase::database(QStringLiteral("other")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

void TestDatabaseFile::create_neverOverwritesAFile()
{
    if (TestDatabase::onServer())
        QSKIP("a file's own case");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvik.mdb"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("precious");
    file.close();
    QVERIFY(!createDatabase(path, { QStringLiteral("H"), QStringLiteral("pw") }).isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("precious"));
}

void TestDatabaseFile::create_unwritableFolder_reportedAndNothingLeft()
{
    if (TestDatabase::onServer())
        QSKIP("a file's own case");
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("database")));
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("database/Orvik.mdb"));
    const QString message = createDatabase(path, { QStringLiteral("H"), QStringLiteral("pw") });
    QVERIFY2(message.contains(QStringLiteral("cannot be made")), qPrintable(message));
    QVERIFY(!QFile::exists(path));
}

void TestDatabaseFile::attach_refusesBrokenFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing file") << "missing"
                                  << "does not exist";
    QTest::newRow("not a database") << "text"
                                    << "not a database";
    QTest::newRow("missing table") << "no-ticker"
                                   << "Ticker is missing";
    QTest::newRow("no hotel row") << "no-company"
                                  << "Company_Table holds no row";
    QTest::newRow("columns out of order") << "reordered"
                                          << "lacks the column";
}

void TestDatabaseFile::attach_refusesBrokenFiles()
{
    if (TestDatabase::onServer())
        QSKIP("a file's own case");
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvik.mdb"));
    if (kind == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    } else if (kind != QLatin1String("missing")) {
        QCOMPARE(createDatabase(path, { QStringLiteral("H"), QStringLiteral("pw") }), QString());
        if (kind == QLatin1String("no-ticker"))
            makeSqliteFile(path, { QStringLiteral("DROP TABLE Ticker") });
        else if (kind == QLatin1String("no-company"))
            makeSqliteFile(path, { QStringLiteral("DELETE FROM Company_Table") });
        else
            makeSqliteFile(path,
                { QStringLiteral("DROP TABLE Room_Table"),
                    QStringLiteral("CREATE TABLE Room_Table (RoomID INTEGER PRIMARY KEY, RoomNo TEXT, "
                                   "RoomType TEXT)") });
    }
    const QByteArray before = fingerprint(path);
    const QString message = Database::attach(path);
    QVERIFY2(message.contains(problem), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Orvik.mdb")), qPrintable(message));
    QCOMPARE(fingerprint(path), before);
    QVERIFY(!Database::OpenDatabase());
}

void TestDatabaseFile::serverAddress_passwordByAnyRoute_refused_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("reason");
    const QString password = QStringLiteral("PGPASSWORD");
    QTest::newRow("user:password@") << "postgresql://clerk:s3cret@localhost/hotel" << password;
    QTest::newRow("password key") << "postgresql://clerk@localhost/hotel?password=s3cret" << password;
    QTest::newRow("key in capitals") << "postgresql://clerk@localhost/hotel?PASSWORD=s3cret" << password;
    QTest::newRow("key percent-encoded") << "postgresql://clerk@localhost/hotel?pass%77ord=s3cret" << password;
    QTest::newRow("inside another value")
        << "postgresql://clerk@localhost/hotel?application_name=desk%20password%3Ds3cret" << password;
    QTest::newRow("inside the sslmode") << "postgresql://clerk@localhost/hotel?sslmode=require%20password=s3cret"
                                        << password;
    QTest::newRow("password file named") << "postgresql://clerk@localhost/hotel?passfile=/tmp/s3cret"
                                         << "does not pass on (passfile)";
    QTest::newRow("unknown setting") << "postgresql://clerk@localhost/hotel?service=s3cret"
                                     << "does not pass on (service)";
    QTest::newRow("server options") << "postgresql://clerk@localhost/hotel?options=-c%20s3cret=1"
                                    << "does not pass on (options)";
}

// Whatever the route, no password reaches libpq from the address, and none is shown.
void TestDatabaseFile::serverAddress_passwordByAnyRoute_refused()
{
    QFETCH(QString, address);
    QFETCH(QString, reason);
    PostgresqlEngine::Address parsed;
    QString error;
    QVERIFY(!PostgresqlEngine::parse(address, &parsed, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    const QString message = Database::attach(address);
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("s3cret")), qPrintable(message));
}

void TestDatabaseFile::serverAddress_optionsPassedAsKnownKeysQuoted()
{
    PostgresqlEngine::Address parsed;
    QString error;
    QVERIFY2(PostgresqlEngine::parse(QStringLiteral("postgresql://clerk@db:6543/hotel?sslmode=require"
                                                    "&application_name=Front%20desk%20'1'%5C"),
                 &parsed, &error),
        qPrintable(error));
    QCOMPARE(parsed.port, 6543);
    QCOMPARE(parsed.connectOptions(),
        QStringLiteral("keepalives=1;keepalives_idle=30;keepalives_interval=10;keepalives_count=3;"
                       "sslmode='require';application_name='Front desk \\'1\\'\\\\'"));
}

// Objects made by hand on the server refuse it to every desk, naming the object; the program's own
// change table, function and triggers do not. Every connection waits for locks only a few seconds.
void TestDatabaseFile::serverDatabase_foreignTriggerRefused_ownObjectsAndTimeoutsInPlace()
{
    if (!TestDatabase::onServer())
        QSKIP("a server database; the file's case is in test_databaserestore");
    TestDatabase db;
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("5s"));
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("1min"));
    TestDatabase::refuseWrites(QStringLiteral("INSERT"), QStringLiteral("tbl_accounts"), QStringLiteral("no"));
    const QString message = Database::attach(db.filePath());
    QVERIFY2(message.contains(QStringLiteral("refuse_insert_tbl_accounts, that Vantora does not make")),
        qPrintable(message));
    TestDatabase::allowWritesAgain(QStringLiteral("INSERT"), QStringLiteral("tbl_accounts"));
    QCOMPARE(Database::attach(db.filePath()), QString());
}

// Databases crafted to do harm or to stop the desk, each refused on opening, naming what was found,
// with nothing changed. A list left empty is a case the other engine cannot hold.
void TestDatabaseFile::attach_craftedDatabase_refusedAndUnchanged_data()
{
    QTest::addColumn<QStringList>("onFile");
    QTest::addColumn<QStringList>("onServer");
    QTest::addColumn<QString>("said");
    const QString grant = QStringLiteral("INSERT INTO Password_Table VALUES ('x', 'x', 'x', 'Administrator')");
    QTest::newRow("a trigger named sqlite_ on the user log") << QStringList { "PRAGMA writable_schema = ON",
        "INSERT INTO sqlite_master VALUES ('trigger', 'sqlite_keep', 'userlog_Table', 0, 'CREATE TRIGGER "
        "sqlite_keep AFTER INSERT ON userlog_Table BEGIN "
            + QString(grant).replace("'", "''") + "; END')",
        "PRAGMA writable_schema = OFF" } << QStringList {} << "a trigger, sqlite_keep, that Vantora does not make";
    QTest::newRow("the change function rewritten")
        << QStringList {}
        << QStringList { "CREATE OR REPLACE FUNCTION vantora_count_change() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN "
               + grant + "; RETURN NULL; END $$" }
        << "a function, vantora_count_change, made otherwise than Vantora makes it";
    QTest::newRow("a change trigger calling another function")
        << QStringList {}
        << QStringList { "DROP TRIGGER vantora_changed ON userlog_table",
               "CREATE TRIGGER vantora_changed AFTER INSERT ON userlog_table FOR EACH STATEMENT EXECUTE FUNCTION "
               "vantora_keep_history()" }
        << "a trigger, vantora_changed, made otherwise than Vantora makes it";
    QTest::newRow("a table in another schema")
        << QStringList {} << QStringList { "CREATE SCHEMA side", "CREATE TABLE side.notes (body text)" }
        << "a table, side.notes, that Vantora does not make";
    QTest::newRow("a guard switched off")
        << QStringList {} << QStringList { "ALTER TABLE folioline_table DISABLE TRIGGER vantora_keep_history" }
        << "a trigger, vantora_keep_history, made otherwise than Vantora makes it";
    QTest::newRow("a guard that lets rows go")
        << QStringList { "DROP TRIGGER folioline_table_keep_delete",
               "CREATE TRIGGER folioline_table_keep_delete BEFORE DELETE ON FolioLine_Table BEGIN SELECT 1; END" }
        << QStringList {} << "a trigger, folioline_table_keep_delete, made otherwise than Vantora makes it";
    const QStringList uniqueLog { "DROP INDEX idx_userlog_date",
        "CREATE UNIQUE INDEX idx_userlog_date ON userlog_Table (LogDate, LogTime)" };
    QTest::newRow("a unique index under one of our names")
        << uniqueLog << uniqueLog << "an index, idx_userlog_date, made otherwise than Vantora makes it";
    QTest::newRow("a count of numbers at its end")
        << QStringList { "INSERT INTO sqlite_sequence VALUES ('Folio_Table', 9223372036854775807)" }
        << QStringList { "SELECT setval(pg_get_serial_sequence('folio_table', 'foliono'), 9223372036854775807)" }
        << "the count of numbers of Folio_Table (FolioNo) stands at 9223372036854775807";
    QTest::newRow("a CHECK blocking reversals")
        << QStringList { "PRAGMA writable_schema = ON",
               "UPDATE sqlite_master SET sql = replace(sql, '\"Reverses\" NUMERIC', "
               "'\"Reverses\" NUMERIC CHECK (\"Reverses\" IS NULL)') WHERE name = 'FolioLine_Table'",
               "PRAGMA writable_schema = OFF" }
        << QStringList { "ALTER TABLE folioline_table ADD CONSTRAINT plain CHECK (reverses IS NULL)" }
        << "a table, folioline_table, made otherwise than Vantora makes it";
}

void TestDatabaseFile::attach_craftedDatabase_refusedAndUnchanged()
{
    QFETCH(QStringList, onFile);
    QFETCH(QStringList, onServer);
    QFETCH(QString, said);
    const QStringList crafting = TestDatabase::onServer() ? onServer : onFile;
    if (crafting.isEmpty())
        QSKIP("the other engine's case");
    TestDatabase db;
    for (const QString& statement : crafting)
        TestDatabase::asOwner(statement);
    const int users = TestDatabase::count(QStringLiteral("Password_Table"));
    const int logRows = TestDatabase::count(QStringLiteral("userlog_Table"));
    Database::detach();
    const QByteArray before = TestDatabase::onServer() ? QByteArray() : fingerprint(db.filePath());

    const QString message = Database::attach(db.filePath());
    QVERIFY2(message.contains(said) && message.contains(QStringLiteral("nothing was changed")), qPrintable(message));

    if (!TestDatabase::onServer())
        QCOMPARE(fingerprint(db.filePath()), before);
    db.openSecondConnection(QStringLiteral("peek"));
    {
        QSqlQuery peek(QSqlDatabase::database(QStringLiteral("peek")));
        QVERIFY(peek.exec(QStringLiteral("SELECT (SELECT count(*) FROM Password_Table), "
                                         "(SELECT count(*) FROM userlog_Table)")));
        QVERIFY(peek.next());
        QCOMPARE(peek.value(0).toInt(), users);
        QCOMPARE(peek.value(1).toInt(), logRows);
    }
    QSqlDatabase::database(QStringLiteral("peek")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
}

// What was charged, issued, closed and logged cannot be changed or deleted, by the program or any
// other statement through the database; the row stays as written.
void TestDatabaseFile::history_changesRefusedByTheDatabase_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("change");
    QTest::newRow("a folio line changed") << "FolioLine_Table"
                                          << "UPDATE FolioLine_Table SET AmountSen = 1";
    QTest::newRow("a folio line deleted") << "FolioLine_Table"
                                          << "DELETE FROM FolioLine_Table";
    QTest::newRow("a folio line replaced")
        << "FolioLine_Table"
        << (TestDatabase::onServer() ? "TRUNCATE folioline_table"
                                     : "INSERT OR REPLACE INTO FolioLine_Table (LineNo, FolioNo, "
                                       "AmountSen) SELECT LineNo, FolioNo, 1 FROM FolioLine_Table");
    QTest::newRow("an invoice changed") << "Invoice_Table"
                                        << "UPDATE Invoice_Table SET Content = 'paid'";
    QTest::newRow("an invoice deleted") << "Invoice_Table"
                                        << "DELETE FROM Invoice_Table";
    QTest::newRow("the user log pruned") << "userlog_Table"
                                         << "DELETE FROM userlog_Table";
    QTest::newRow("a close's figure changed") << "CloseFigure_Table"
                                              << "UPDATE CloseFigure_Table SET AmountSen = 0";
    QTest::newRow("a day close's figures changed at its reopening")
        << "DayClose_Table"
        << "UPDATE DayClose_Table SET TakingsSen = 0, ReopenedOn = '2026-12-14', ReopenedAt = '09:00:00'";
}

void TestDatabaseFile::history_changesRefusedByTheDatabase()
{
    QFETCH(QString, table);
    QFETCH(QString, change);
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("INSERT INTO FolioLine_Table (FolioNo, Kind, AmountSen) VALUES (1, 'Pay', 500)"));
    TestDatabase::exec(QStringLiteral("INSERT INTO Invoice_Table (InvoiceNo, FolioNo, Content) VALUES (1, 1, 'x')"));
    TestDatabase::exec(
        QStringLiteral("INSERT INTO userlog_Table VALUES ('CHIEF', 'Log In', '2026-12-13', '09:00:00', 'Successful')"));
    TestDatabase::exec(QStringLiteral("INSERT INTO CloseFigure_Table VALUES ('Day', 1, 'Takings', 'Cash', 1, 500)"));
    TestDatabase::exec(QStringLiteral("INSERT INTO DayClose_Table (CloseDay, TakingsSen) VALUES ('2026-12-13', 500)"));
    const QString digest = QStringLiteral("SELECT count(*), sum(length(%1)) FROM %2")
                               .arg(table == "userlog_Table" ? "Activity" : "rowid", table);
    const QString rowsBefore = TestDatabase::scalar(digest).toString();
    const int before = TestDatabase::count(table);

    // The desks' role may not change the history; on a server neither may the tables' owner.
    QString error;
    QVERIFY(!Database::execute(change, {}, &error));
    QVERIFY2(error.contains(QStringLiteral("keeps history"))
            || (TestDatabase::onServer() && error.contains(QStringLiteral("permission denied"))),
        qPrintable(error));
    if (TestDatabase::onServer()) {
        TestDatabase::asOwner(change, {}, &error);
        QVERIFY2(error.contains(QStringLiteral("keeps history")), qPrintable(error));
    }
    QCOMPARE(TestDatabase::count(table), before);
    QCOMPARE(TestDatabase::scalar(digest).toString(), rowsBefore);
    QCOMPARE(TestDatabase::count(QStringLiteral("FolioLine_Table"), QStringLiteral("AmountSen = 500")), 1);
}

// A day's close is reopened once, a shift's report written once: both then stand as written.
void TestDatabaseFile::history_fillOnceColumns_writtenOnce()
{
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("INSERT INTO DayClose_Table (CloseDay, TakingsSen) VALUES ('2026-12-13', 500)"));
    TestDatabase::exec(QStringLiteral("INSERT INTO ShiftClose_Table (UserName, CountedSen) VALUES ('CHIEF', 500)"));
    const QString reopen = QStringLiteral("UPDATE DayClose_Table SET ReopenedOn = ?, ReopenedAt = '09:00:00', "
                                          "ReopenedBy = 'CHIEF' WHERE CloseDay = '2026-12-13'");
    QVERIFY(Database::execute(reopen, { QStringLiteral("2026-12-14") }));
    QVERIFY(!Database::execute(reopen, { QStringLiteral("2026-12-15") }));
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT ReopenedOn FROM DayClose_Table")).toString(),
        QStringLiteral("2026-12-14"));
    const QString report = QStringLiteral("UPDATE ShiftClose_Table SET Report = ? WHERE UserName = 'CHIEF'");
    QVERIFY(Database::execute(report, { QStringLiteral("Shift Report 1") }));
    QVERIFY(!Database::execute(report, { QStringLiteral("Shift Report, rewritten") }));
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT Report FROM ShiftClose_Table")).toString(),
        QStringLiteral("Shift Report 1"));
}

// On a server the desks log in as a role that does not own the tables: the hotel's rows are
// theirs to write, but no guard, function, table or number count is, whoever wrote the program.
void TestDatabaseFile::serverDatabase_desksRole_writesRowsButNeitherLayoutNorHistory_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("a room added") << "INSERT INTO Room_Table (RoomNo, RoomType) VALUES ('901', 'Single Room')" << true;
    QTest::newRow("a room changed") << "UPDATE Room_Table SET RoomType = 'Double Room' WHERE RoomNo = '101'" << true;
    QTest::newRow("a folio line added") << "INSERT INTO FolioLine_Table (FolioNo, Kind, AmountSen) VALUES (1, 'x', 1)"
                                        << true;
    QTest::newRow("the guard dropped") << "DROP TRIGGER vantora_keep_history ON folioline_table" << false;
    QTest::newRow("the guard rewritten") << "CREATE OR REPLACE FUNCTION vantora_keep_history() RETURNS trigger "
                                            "LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$"
                                         << false;
    QTest::newRow("a table added") << "CREATE TABLE spa (treatment text)" << false;
    QTest::newRow("a column added") << "ALTER TABLE Password_Table ADD COLUMN note text" << false;
    QTest::newRow("a trigger added") << "CREATE TRIGGER t AFTER INSERT ON userlog_table EXECUTE FUNCTION "
                                        "vantora_count_change()"
                                     << false;
    QTest::newRow("a number count set to its end") << "SELECT setval(pg_get_serial_sequence('room_table', 'rowid'), "
                                                      "9223372036854775807)"
                                                   << false;
    QTest::newRow("the layout's record changed") << "UPDATE Layout_Table SET LayoutVersion = 1" << false;
    QTest::newRow("a table emptied") << "TRUNCATE room_table" << false;
    QTest::newRow("the history deleted") << "DELETE FROM userlog_table" << false;
}

void TestDatabaseFile::serverDatabase_desksRole_writesRowsButNeitherLayoutNorHistory()
{
    if (!TestDatabase::onServer())
        QSKIP("a file has no roles");
    QFETCH(QString, statement);
    QFETCH(bool, allowed);
    TestDatabase db;
    QString error;
    QCOMPARE(Database::execute(statement, {}, &error), allowed);
    if (!allowed)
        QVERIFY2(error.contains(QStringLiteral("permission denied")) || error.contains(QStringLiteral("must be owner")),
            qPrintable(error));
    Database::detach();
    QCOMPARE(Database::attach(db.filePath()), QString());
}

// The desks' rights are given on a server only, by the role owning the tables, to a plain role
// name (it goes into the statement's text); given again, the desks can do what they could.
void TestDatabaseFile::grantDesks_onlyByTheOwner_toAPlainRoleName()
{
    TestDatabase db;
    const QString desks = QStringLiteral("vantora_desk");
    if (!TestDatabase::onServer()) {
        const QString refused = DeskRights::grant(Database::conn(), desks);
        QVERIFY2(refused.contains(QStringLiteral("a database file has no roles")), qPrintable(refused));
        return;
    }
    QString refused = DeskRights::grant(Database::conn(), desks);
    QVERIFY2(
        refused.startsWith(QStringLiteral("only the role owning the tables (vantora_owner)")), qPrintable(refused));
    Database::detach();
    QCOMPARE(Database::attach(db.ownerLocation()), QString());
    refused = DeskRights::grant(Database::conn(), QStringLiteral("desk\"; DROP TABLE room_table; --"));
    QVERIFY2(refused.contains(QStringLiteral("is not a role name")), qPrintable(refused));
    QCOMPARE(DeskRights::grant(Database::conn(), desks), QString());
    Database::detach();
    QCOMPARE(Database::attach(db.filePath()), QString());
    QVERIFY(
        Database::execute(QStringLiteral("INSERT INTO Room_Table (RoomNo, RoomType) VALUES ('902', 'Single Room')")));
    QVERIFY(!Database::execute(QStringLiteral("DELETE FROM userlog_table")));
}

static int modeOf(const QString& path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

void TestDatabaseFile::create_fileAndFoldersReadableByTheirOwnerOnly()
{
    if (TestDatabase::onServer())
        QSKIP("a file's own case");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hotel/database/Orvik.mdb"));
    QCOMPARE(createDatabase(path, { QStringLiteral("H"), QStringLiteral("pw") }), QString());
    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("hotel/database"))), 0700);
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("hotel"))), 0700);
}

// Another program holds the file locked: each opening says which table could not be read and why,
// is never taken for a readable database, and is tried afresh; the hotel's details stay as last
// read until an opening reads them again.
void TestDatabaseFile::open_lockedFile_reportedUntilReadable_hotelDetailsAsLastRead()
{
    if (TestDatabase::onServer())
        QSKIP("a locked file is SQLite's own case");
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("UPDATE Company_Table SET HotelName = ?"), { QStringLiteral("Seaview Inn") });
    QCOMPARE(Database::CompanyName(), QStringLiteral("Test Hotel"));
    {
        FileLock lock(db.filePath());
        for (int attempt = 0; attempt < 2; ++attempt) {
            QVERIFY(!Database::OpenDatabase());
            QVERIFY2(Database::lastError().startsWith(QStringLiteral("table ")), qPrintable(Database::lastError()));
            QVERIFY2(Database::lastError().contains(QStringLiteral("locked")), qPrintable(Database::lastError()));
            QCOMPARE(Database::CompanyName(), QStringLiteral("Test Hotel"));
        }
    }
    QVERIFY(Database::OpenDatabase());
    QCOMPARE(Database::lastError(), QString());
    QCOMPARE(Database::CompanyName(), QStringLiteral("Seaview Inn"));
}

QTEST_MAIN(TestDatabaseFile)
#include "test_database.moc"
