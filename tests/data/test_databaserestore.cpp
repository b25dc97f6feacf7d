#include "busywriter.h"
#include "data/database.h"
#include "data/databasebackup.h"
#include "data/databaserestore.h"
#include "data/session.h"
#include "testdatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sys/stat.h>

// Putting a backup back: the drill from a busy database to a sound restored one, the files that
// are refused with nothing changed, and a restore stopped before its last step.
namespace
{

QByteArray fingerprint(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void makeSqliteFile(const QString& path, const QStringList& statements)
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

// A sound backup with one page in the middle overwritten.
void makeCorruptFile(const QString& path, const QString& soundBackup)
{
    QVERIFY(QFile::copy(soundBackup, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.size() > 4 * 4096);
    file.seek(2 * 4096);
    file.write(QByteArray(4096, '\x5a'));
}

const QString kChildOption = QStringLiteral("--restore-until-killed");

// The child process of the kill drill: restores, and waits to be killed just before the rename.
int restoreUntilKilled(const QString& database, const QString& backup)
{
    if (!Database::attach(database).isEmpty())
        return 3;
    Session::setCurrentUser(QString::fromLatin1(Session::kChief));
    Session::setCurrentAccessType(QString::fromLatin1(Session::kAdministrator));
    DatabaseRestore::setBeforeRenameHook([] {
        std::puts("ready");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    });
    QString error;
    DatabaseRestore::restore(backup, QDateTime::currentDateTime(), nullptr, &error);
    return 4; // never reached while the hook waits
}

} // namespace

class TestDatabaseRestore : public QObject
{
    Q_OBJECT
private slots:
    void drill_backupWhileAnotherConnectionWrites_restoresExactlyTheCommittedRows();
    void restore_keepsTheDatabaseAsItStood_andReadsTheHotelDetailsAgain();
    void restore_refusedFile_changesNothing_data();
    void restore_refusedFile_changesNothing();
    void restore_killedBeforeTheRename_leavesTheOldDatabaseWhole();
    void inspect_readsTheHotelAndTheLastActivity();
    void inspect_acceptsSqlitesOwnObjects();
    void attach_fileWithAForeignTrigger_refusedAndUnchanged();
    void restore_filesReadableByTheirOwnerOnly();
};

// Another connection commits ten rows at a time while the backup is taken. The restored database
// passes the integrity check and holds whole transactions only: the first n, each complete.
void TestDatabaseRestore::drill_backupWhileAnotherConnectionWrites_restoresExactlyTheCommittedRows()
{
    TestDatabase db;
    QTemporaryDir target;
    const QString backup = target.filePath(DatabaseBackup::fileName(QDate(2026, 12, 13)));
    QString error;
    bool made = false;
    int committedBefore = 0;
    int committedAfter = 0;
    {
        BusyWriter writer(db.filePath());
        committedBefore = writer.commits();
        made = DatabaseBackup::copyTo(backup, &error);
        committedAfter = writer.commits();
        QThread::msleep(30);
        writer.stop();
        QVERIFY(!writer.failed());
    }
    QVERIFY2(made, qPrintable(error));
    const int rowsAtTheEnd = TestDatabase::count("tbl_accounts");

    QVERIFY2(DatabaseRestore::restore(backup, QDateTime(QDate(2026, 12, 13), QTime(11, 0)), nullptr, &error),
        qPrintable(error));
    QCOMPARE(TestDatabase::scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    const int rows = TestDatabase::count("tbl_accounts");
    QVERIFY(rows < rowsAtTheEnd);
    QCOMPARE(rows % 10, 0);
    const int batches = rows / 10;
    QVERIFY2(batches >= committedBefore && batches <= committedAfter + 1,
        qPrintable(
            QStringLiteral("%1 batches, %2 to %3 committed").arg(batches).arg(committedBefore).arg(committedAfter)));
    QSqlQuery perBatch = Database::select("SELECT purpose, count(*) FROM tbl_accounts GROUP BY purpose");
    QSet<int> seen;
    while (perBatch.next()) {
        QCOMPARE(perBatch.value(1).toInt(), 10);
        seen.insert(perBatch.value(0).toInt());
    }
    QCOMPARE(seen.size(), batches);
    for (int n = 1; n <= batches; ++n)
        QVERIFY(seen.contains(n));
}

void TestDatabaseRestore::restore_keepsTheDatabaseAsItStood_andReadsTheHotelDetailsAgain()
{
    TestDatabase db;
    QTemporaryDir target;
    const QString backup = target.filePath("backup.mdb");
    QVERIFY(DatabaseBackup::copyTo(backup));
    TestDatabase::exec("UPDATE Company_Table SET HotelName = 'Renamed Later'");
    TestDatabase::exec("INSERT INTO tbl_accounts VALUES ('Expense', 'E1', '2026-12-13', 'n', 'after the backup', 9)");
    QVERIFY(Database::OpenDatabase());
    QCOMPARE(Database::CompanyName(), QStringLiteral("Renamed Later"));

    QString kept;
    QString error;
    QVERIFY2(DatabaseRestore::restore(backup, QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)), &kept, &error),
        qPrintable(error));

    QCOMPARE(kept, QFileInfo(db.filePath()).dir().filePath("Orvik-before-restore-2026-12-13-090507.mdb"));
    QCOMPARE(Database::filePath(), QFileInfo(db.filePath()).absoluteFilePath());
    QCOMPARE(Database::CompanyName(), QStringLiteral("Test Hotel"));
    QCOMPARE(TestDatabase::count("tbl_accounts", "purpose = 'after the backup'"), 0);
    QCOMPARE(filesIn(QFileInfo(db.filePath()).path()),
        QStringList({ "Orvik-before-restore-2026-12-13-090507.mdb", "Orvik.mdb" }));

    QVERIFY(Database::attach(kept).isEmpty());
    QCOMPARE(TestDatabase::count("tbl_accounts", "purpose = 'after the backup'"), 1);
}

void TestDatabaseRestore::restore_refusedFile_changesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("corrupt") << "corrupt"
                             << "integrity check";
    QTest::newRow("foreign SQLite file") << "foreign"
                                         << "it is not a hotel database: the table CheckIn_Table is missing";
    QTest::newRow("a table lacking a column") << "lacking"
                                              << "lacks the column";
    QTest::newRow("not a database") << "text"
                                    << "cannot be read as a database";
    QTest::newRow("missing") << "missing"
                             << "does not exist";
    // Crafted backups: sound hotel databases carrying something the program never makes.
    QTest::newRow("a trigger doubling the ledger")
        << "CREATE TRIGGER tr_x AFTER INSERT ON tbl_accounts BEGIN "
           "INSERT INTO tbl_accounts SELECT * FROM tbl_accounts WHERE rowid = new.rowid; END"
        << "The backup holds a trigger, tr_x, that Vantora does not make; it was not restored, and nothing was "
           "changed.";
    QTest::newRow("a trigger on the accounts") << "CREATE TRIGGER grant_rights AFTER UPDATE ON Password_Table BEGIN "
                                                  "UPDATE Password_Table SET AccessType = 'Administrator'; END"
                                               << "The backup holds a trigger, grant_rights, that Vantora does not "
                                                  "make; it was not restored, and nothing was changed.";
    QTest::newRow("a view") << "CREATE VIEW guests_v AS SELECT Name FROM CheckIn_Table"
                            << "The backup holds a view, guests_v, that Vantora does not make; it was not restored, "
                               "and nothing was changed.";
    QTest::newRow("an extra table") << "CREATE TABLE extras (note TEXT)"
                                    << "The backup holds a table, extras, that Vantora does not make; it was not "
                                       "restored, and nothing was changed.";
    QTest::newRow("an index of its own") << "CREATE INDEX idx_mine ON tbl_accounts (name)"
                                         << "The backup holds an index, idx_mine, that Vantora does not make; it was "
                                            "not restored, and nothing was changed.";
    QTest::newRow("a text longer than ever written")
        << "INSERT INTO userlog_Table VALUES ('CHIEF', printf('%.20000c', 'x'), '2026-12-13', '09:00:00', 'Successful')"
        << "the table userlog_Table holds in its column Activity a text of 20000 characters";
    QTest::newRow("a trigger named sqlite_") << "PRAGMA writable_schema = ON\nINSERT INTO sqlite_master VALUES "
                                                "('trigger', 'sqlite_keep', 'userlog_Table', 0, 'CREATE TRIGGER "
                                                "sqlite_keep AFTER INSERT ON userlog_Table BEGIN INSERT INTO "
                                                "Password_Table VALUES (''x'', ''x'', ''x'', ''Administrator''); END')"
                                             << "The backup holds a trigger, sqlite_keep, that Vantora does not make";
    QTest::newRow("an extra column") << "ALTER TABLE tbl_accounts ADD COLUMN note TEXT"
                                     << "the table tbl_accounts has a column, note, that Vantora does not make";
}

void TestDatabaseRestore::restore_refusedFile_changesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestDatabase db;
    QTemporaryDir scratch;
    const QString chosen = scratch.filePath("chosen.mdb");
    if (kind == "corrupt") {
        QVERIFY(DatabaseBackup::copyTo(scratch.filePath("sound.mdb")));
        makeCorruptFile(chosen, scratch.filePath("sound.mdb"));
    } else if (kind == "foreign") {
        makeSqliteFile(chosen, { "CREATE TABLE notes (body TEXT)", "INSERT INTO notes VALUES ('hello')" });
    } else if (kind == "lacking") {
        QVERIFY(DatabaseBackup::copyTo(chosen));
        makeSqliteFile(chosen, { "ALTER TABLE tbl_accounts DROP COLUMN amount" });
    } else if (kind == "text") {
        QFile text(chosen);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(8192, 'x'));
    } else if (kind != "missing") { // statements crafting a backup, a line each
        QVERIFY(DatabaseBackup::copyTo(chosen));
        makeSqliteFile(chosen, kind.split(QLatin1Char('\n')));
    }
    TestDatabase::exec("INSERT INTO tbl_accounts VALUES ('Expense', 'E1', '2026-12-13', 'n', 'kept', 9)");
    const QString folder = QFileInfo(db.filePath()).path();
    const QByteArray before = fingerprint(db.filePath());
    const QByteArray chosenBefore = fingerprint(chosen);

    const DatabaseRestore::BackupDetails details = DatabaseRestore::inspect(chosen);
    QVERIFY2(DatabaseRestore::refusal(chosen, details).contains(reason), qPrintable(details.problem));
    QString error;
    QVERIFY(!DatabaseRestore::restore(chosen, QDateTime(QDate(2026, 12, 13), QTime(9, 0)), nullptr, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));

    QCOMPARE(fingerprint(db.filePath()), before);
    QCOMPARE(fingerprint(chosen), chosenBefore);
    QCOMPARE(filesIn(folder), QStringList { "Orvik.mdb" });
    QCOMPARE(TestDatabase::count("tbl_accounts", "purpose = 'kept'"), 1);
}

// A child process restores and is killed when the restored copy is ready beside the database,
// just before the rename. The database is the old one, byte for byte, and opens as before.
void TestDatabaseRestore::restore_killedBeforeTheRename_leavesTheOldDatabaseWhole()
{
    TestDatabase db;
    QTemporaryDir target;
    const QString backup = target.filePath("backup.mdb");
    QVERIFY(DatabaseBackup::copyTo(backup));
    TestDatabase::exec("INSERT INTO tbl_accounts VALUES ('Expense', 'E1', '2026-12-13', 'n', 'after the backup', 9)");
    Database::detach();
    const QByteArray before = fingerprint(db.filePath());

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), { kChildOption, db.filePath(), backup });
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(30000));
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("ready"));
    child.kill();
    QVERIFY(child.waitForFinished());

    // Stopped with the restored copy made beside the database, and the old one kept.
    const QStringList left = filesIn(QFileInfo(db.filePath()).path());
    QCOMPARE(left.filter(QRegularExpression("^\\.Orvik\\.mdb\\..*\\.partial$")).size(), 1);
    QCOMPARE(left.filter(QRegularExpression("^Orvik-before-restore-.*\\.mdb$")).size(), 1);
    QCOMPARE(fingerprint(db.filePath()), before);
    QCOMPARE(Database::attach(db.filePath()), QString());
    QCOMPARE(TestDatabase::scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    QCOMPARE(TestDatabase::count("tbl_accounts", "purpose = 'after the backup'"), 1);
}

void TestDatabaseRestore::inspect_readsTheHotelAndTheLastActivity()
{
    TestDatabase db;
    QTemporaryDir target;
    TestDatabase::exec("INSERT INTO userlog_Table VALUES ('CHIEF', 'Log In', '2026-11-30', '08:00:00', 'Successful')");
    TestDatabase::exec("INSERT INTO userlog_Table VALUES ('CHIEF', 'Log In', '2026-12-02', '08:00:00', 'Successful')");
    TestDatabase::exec("INSERT INTO userlog_Table VALUES ('CHIEF', 'Log In', '2026-12-01', '08:00:00', 'Successful')");
    QVERIFY(DatabaseBackup::copyTo(target.filePath("backup.mdb")));
    const DatabaseRestore::BackupDetails details = DatabaseRestore::inspect(target.filePath("backup.mdb"));
    QCOMPARE(details.problem, QString());
    QCOMPARE(details.hotelName, QStringLiteral("Test Hotel"));
    QCOMPARE(details.lastActivity, QDate(2026, 12, 2));
}

// ANALYZE's statistics tables and the AUTOINCREMENT counters are SQLite's own, not foreign.
void TestDatabaseRestore::inspect_acceptsSqlitesOwnObjects()
{
    TestDatabase db;
    QTemporaryDir target;
    const QString backup = target.filePath("backup.mdb");
    QVERIFY(DatabaseBackup::copyTo(backup));
    makeSqliteFile(backup, { "ANALYZE" });
    const DatabaseRestore::BackupDetails details = DatabaseRestore::inspect(backup);
    QCOMPARE(details.problem, QString());
    QCOMPARE(details.foreignObject, QString());
    QCOMPARE(details.hotelName, QStringLiteral("Test Hotel"));
}

// Not only a restore: every database file the program opens holds only its own objects.
void TestDatabaseRestore::attach_fileWithAForeignTrigger_refusedAndUnchanged()
{
    TestDatabase db;
    const QString path = db.filePath();
    Database::detach();
    makeSqliteFile(path, { "CREATE TRIGGER tr_x AFTER INSERT ON tbl_accounts BEGIN SELECT 1; END" });
    const QByteArray before = fingerprint(path);
    const QString message = Database::attach(path);
    QVERIFY2(message.contains("it holds a trigger, tr_x, that Vantora does not make"), qPrintable(message));
    QCOMPARE(fingerprint(path), before);
}

static int modeOf(const QString& path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// The database and every copy of it (kept, staged, restored) hold the guests and the accounts.
void TestDatabaseRestore::restore_filesReadableByTheirOwnerOnly()
{
    TestDatabase db;
    QTemporaryDir target;
    const QString backup = target.filePath("backup.mdb");
    QVERIFY(DatabaseBackup::copyTo(backup));
    QCOMPARE(modeOf(backup), 0600);
    QVERIFY(::chmod(QFile::encodeName(backup).constData(), 0644) == 0);
    QString kept;
    QString error;
    QVERIFY2(DatabaseRestore::restore(backup, QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)), &kept, &error),
        qPrintable(error));
    QCOMPARE(modeOf(kept), 0600);
    QCOMPARE(modeOf(db.filePath()), 0600);
}

int main(int argc, char* argv[])
{
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == kChildOption) {
        QCoreApplication app(argc, argv);
        return restoreUntilKilled(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestDatabaseRestore test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_databaserestore.moc"
