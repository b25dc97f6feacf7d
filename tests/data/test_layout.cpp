#include "data/database.h"
#include "data/databasebackup.h"
#include "data/databaserestore.h"
#include "data/engine.h"
#include "data/layout.h"
#include "data/layoutupgrade.h"
#include "data/schema.h"
#include "layoutone.h"
#include "testdatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <sys/stat.h>
#include <thread>

// The layout version a database records, the refusal of a database newer than the program, and
// the upgrade of an older one: step by step in one transaction after keeping a copy, with the
// adoptions of the layers above, once, whichever desk comes first.
class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void newDatabase_recordsItsLayoutAndTheProgramThatWroteIt();
    void olderDatabase_upgradedOnOpen_copyKeptBeside_adoptionsRunOnce();
    void olderDatabase_withoutTheTablesAddedLater_opensWithThemAll();
    void newerDatabase_refusedWithTheVersionToInstall_nothingWritten_data();
    void newerDatabase_refusedWithTheVersionToInstall_nothingWritten();
    void newerBackup_refusedBeforeAnythingChanges();
    void olderBackup_restoredAndUpgraded_anEarlierCopyKept();
    void failingAdoption_rollsTheWholeUpgradeBack_andSaysSo();
    void failingStep_leavesTheDatabaseAsItWas_andSaysSo();
    void twoDesksOpeningAnOlderDatabaseAtOnce_oneUpgrades_theOtherFindsItDone();

private:
    // What a second desk sees of the database, on a connection of its own.
    static QVariant peek(const TestDatabase& db, const QString& sql);
    static bool holdsTable(const TestDatabase& db, const QString& table);
    static QByteArray fingerprint(const QString& path);
    static QStringList keptCopies(const TestDatabase& db);
};

void TestLayout::cleanup()
{
    LayoutUpgrade::clearAdoptions();
    LayoutUpgrade::setBeforeStepHook({});
    Database::detach();
}

QVariant TestLayout::peek(const TestDatabase& db, const QString& sql)
{
    const QString name = QStringLiteral("peek-") + QUuid::createUuid().toString(QUuid::Id128);
    QVariant value;
    db.openSecondConnection(name);
    {
        QSqlQuery query(QSqlDatabase::database(name));
        if (query.exec(sql) && query.next())
            value = query.value(0);
    }
    QSqlDatabase::database(name).close();
    QSqlDatabase::removeDatabase(name);
    return value;
}

bool TestLayout::holdsTable(const TestDatabase& db, const QString& table)
{
    const QString name = QStringLiteral("peek-") + QUuid::createUuid().toString(QUuid::Id128);
    QStringList columns;
    db.openSecondConnection(name);
    {
        QSqlDatabase connection = QSqlDatabase::database(name);
        QString error;
        DatabaseEngine::of(connection).columnNames(connection, table, &columns, &error);
    }
    QSqlDatabase::database(name).close();
    QSqlDatabase::removeDatabase(name);
    return !columns.isEmpty();
}

QByteArray TestLayout::fingerprint(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList TestLayout::keptCopies(const TestDatabase& db)
{
    if (TestDatabase::onServer())
        return {};
    const QFileInfo file(db.filePath());
    return file.absoluteDir().entryList({ file.fileName() + QStringLiteral(".before-layout-*") }, QDir::Files);
}

static int modeOf(const QString& path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

void TestLayout::newDatabase_recordsItsLayoutAndTheProgramThatWroteIt()
{
    TestDatabase db;
    QCOMPARE(TestDatabase::count(QStringLiteral("Layout_Table")), 1);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT LayoutVersion FROM Layout_Table")).toInt(), Layout::kCurrent);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT ProgramVersion FROM Layout_Table")).toString(),
        Layout::programVersion());
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT FirstProgramVersion FROM Layout_Table")).toString(),
        Layout::firstProgramVersion(Layout::kCurrent));
    QVERIFY(!Layout::programVersion().isEmpty());
    // The layout of this program is the last one it knows, and each layout has its first version.
    QVERIFY(Layout::firstProgramVersion(Layout::kCurrent + 1).isEmpty());
    for (int layout = 1; layout <= Layout::kCurrent; ++layout)
        QVERIFY(!Layout::firstProgramVersion(layout).isEmpty());
    QCOMPARE(Schema::tablesOfLayout(Layout::kCurrent).size(), Schema::tables().size());
    // The first eighteen tables are the same in every layout.
    for (int layout = 1; layout <= Layout::kCurrent; ++layout) {
        const QVector<Schema::Table> held = Schema::tablesOfLayout(layout);
        for (const Schema::Table& t : Schema::tables()) {
            if (t.addedLater)
                continue;
            const auto same = std::find_if(held.cbegin(), held.cend(),
                [&](const Schema::Table& h) { return h.name == t.name && h.columns.size() == t.columns.size(); });
            QVERIFY2(same != held.cend(), qPrintable(t.name));
        }
    }
    // Opened again, nothing is upgraded and no copy is kept.
    Database::detach();
    QCOMPARE(Database::attach(db.filePath()), QString());
    QCOMPARE(keptCopies(db), QStringList());
}

// A database of layout 1 is upgraded as it is opened: its file is copied beside it first (mode
// 0600, a sound database of layout 1), the adoptions run in the same transaction, and the next
// opening finds nothing to do.
void TestLayout::olderDatabase_upgradedOnOpen_copyKeptBeside_adoptionsRunOnce()
{
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("INSERT INTO Ticker (msgTitle, msgText) VALUES ('before', 'x')"));
    LayoutOne::downgrade();
    Database::detach();

    int adopted = 0;
    LayoutUpgrade::addAdoption({ QStringLiteral("a dummy adoption"), [&](QString* error) {
                                    ++adopted;
                                    // Inside the upgrade: the new layout is in place already.
                                    return Database::execute(QStringLiteral("INSERT INTO Ticker (msgTitle, msgText) "
                                                                            "SELECT 'adopted', ProgramVersion FROM "
                                                                            "Layout_Table"),
                                        {}, error);
                                } });
    QCOMPARE(LayoutUpgrade::adoptionNames(), QStringList { QStringLiteral("a dummy adoption") });

    // On a server only the role owning the tables upgrades them; the desks' role is told so.
    if (TestDatabase::onServer()) {
        const QString refused = Database::attach(db.filePath());
        QVERIFY2(refused.contains(QStringLiteral("only the role owning its tables (vantora_owner) may upgrade it"))
                && refused.contains(QStringLiteral("nothing was changed")),
            qPrintable(refused));
        QCOMPARE(adopted, 0);
    }
    QCOMPARE(Database::attach(db.ownerLocation()), QString());
    QCOMPARE(adopted, 1);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT LayoutVersion FROM Layout_Table")).toInt(), Layout::kCurrent);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT msgText FROM Ticker WHERE msgTitle = 'adopted'")).toString(),
        Layout::programVersion());
    QCOMPARE(TestDatabase::count(QStringLiteral("Ticker"), QStringLiteral("msgTitle = 'before'")), 1);
    QVERIFY(Schema::checkLayout(Database::conn()).isEmpty());

    if (!TestDatabase::onServer()) {
        const QString kept = db.filePath() + QStringLiteral(".before-layout-2");
        QCOMPARE(keptCopies(db), QStringList { QFileInfo(kept).fileName() });
        QCOMPARE(LayoutUpgrade::keptCopyPath(db.filePath(), 2).left(kept.size() + 1), kept + QLatin1Char('-'));
        QCOMPARE(modeOf(kept), 0600);
        QCOMPARE(DatabaseBackup::checkFile(kept), QString());
        const QString name = QStringLiteral("kept");
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            copy.setDatabaseName(kept);
            QVERIFY(copy.open());
            Layout::Standing standing;
            QString error;
            QVERIFY2(Layout::read(copy, &standing, &error), qPrintable(error));
            QCOMPARE(standing.layout, 1);
            QSqlQuery ticker(copy);
            QVERIFY(ticker.exec(QStringLiteral("SELECT group_concat(msgTitle) FROM Ticker")) && ticker.next());
            QCOMPARE(ticker.value(0).toString(), QStringLiteral("before"));
            copy.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    Database::detach();
    QCOMPARE(Database::attach(db.filePath()), QString());
    QCOMPARE(adopted, 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("Ticker"), QStringLiteral("msgTitle = 'adopted'")), 1);
    // The table the upgrade made anew is the desks' to write as well.
    QVERIFY(Database::execute(QStringLiteral("DELETE FROM ReservationNo_Table WHERE 1 = 0")));
    QCOMPARE(keptCopies(db).size(), TestDatabase::onServer() ? 0 : 1);
}

// Existing databases made before layout versions keep opening, however old: the tables added later
// that they lack are made in the upgrade.
void TestLayout::olderDatabase_withoutTheTablesAddedLater_opensWithThemAll()
{
    TestDatabase db;
    LayoutOne::downgrade();
    for (const Schema::Table& t : Schema::tablesOfLayout(1))
        if (t.addedLater)
            TestDatabase::asOwner(QStringLiteral("DROP TABLE %1").arg(t.quotedName()));
    TestDatabase::exec(QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, RoomType, "
                                      "RoomNo, DOReserve) VALUES ('2026-12-20', '2026-12-22', '800101-14-5566', "
                                      "'Old Booking', 'Single Room', '101', '2026-11-01')"));
    Database::detach();
    QVERIFY(!holdsTable(db, QStringLiteral("Folio_Table")));

    QCOMPARE(Database::attach(db.ownerLocation()), QString());
    for (const Schema::Table& t : Schema::tables())
        QVERIFY2(holdsTable(db, t.name), qPrintable(t.name));
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT LayoutVersion FROM Layout_Table")).toInt(), Layout::kCurrent);
    QCOMPARE(TestDatabase::count(QStringLiteral("ReservationNo_Table")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("ChargeItem_Table")), 0); // a new hotel's items only
    QVERIFY(Database::OpenDatabase());
}

void TestLayout::newerDatabase_refusedWithTheVersionToInstall_nothingWritten_data()
{
    QTest::addColumn<bool>("withNewTable");
    QTest::newRow("a newer layout") << false;
    QTest::newRow("a newer layout with a table this program does not know") << true;
}

// A program older than the database neither writes to it nor shows it: the clerk is told which
// version to install, and the database stays as it was (not even the tables it lacks are made).
void TestLayout::newerDatabase_refusedWithTheVersionToInstall_nothingWritten()
{
    QFETCH(bool, withNewTable);
    TestDatabase db;
    TestDatabase::asOwner(QStringLiteral("DROP TABLE Housekeeping_Table"));
    TestDatabase::asOwner(QStringLiteral("UPDATE Layout_Table SET LayoutVersion = ?, ProgramVersion = '1.5.2', "
                                         "FirstProgramVersion = '1.5.0'"),
        { Layout::kCurrent + 1 });
    if (withNewTable)
        TestDatabase::asOwner(QStringLiteral("CREATE TABLE Spa_Table (Treatment TEXT, Price NUMERIC)"));
    Database::detach();
    const QByteArray before = fingerprint(db.filePath());

    const QString message = Database::attach(db.filePath());
    const QString shown = DatabaseEngine::forLocation(db.filePath()).displayName(db.filePath());
    QCOMPARE(message,
        QStringLiteral("This hotel database (%1) was upgraded by Vantora 1.5.2. Install Vantora 1.5.0 or later on "
                       "this desk: desks sharing one database upgrade together.")
            .arg(shown));
    QVERIFY(!Database::OpenDatabase());
    QVERIFY(!Database::conn().isOpen());
    QCOMPARE(fingerprint(db.filePath()), before);
    QVERIFY(!holdsTable(db, QStringLiteral("Housekeeping_Table")));
    QCOMPARE(peek(db, QStringLiteral("SELECT LayoutVersion FROM Layout_Table")).toInt(), Layout::kCurrent + 1);
    QCOMPARE(keptCopies(db), QStringList());
}

// Restoring a backup made by a newer program is refused before anything changes.
void TestLayout::newerBackup_refusedBeforeAnythingChanges()
{
    if (TestDatabase::onServer())
        QSKIP("a backup file: a server database is restored with pg_restore");
    TestDatabase db;
    const QString backup = QDir(db.folder()).filePath(QStringLiteral("Backup_Orvik-12-13-2026.mdb"));
    QString error;
    QVERIFY2(DatabaseBackup::copyTo(backup, &error), qPrintable(error));
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
        file.setDatabaseName(backup);
        QVERIFY(file.open());
        QVERIFY(QSqlQuery(file).exec(QStringLiteral("UPDATE Layout_Table SET LayoutVersion = 3, "
                                                    "ProgramVersion = '1.5.0', FirstProgramVersion = '1.5.0'")));
        file.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backup"));
    TestDatabase::exec(QStringLiteral("INSERT INTO Ticker (msgTitle, msgText) VALUES ('kept', 'x')"));

    const DatabaseRestore::BackupDetails details = DatabaseRestore::inspect(backup);
    QVERIFY2(details.problem.contains(QStringLiteral("upgraded by Vantora 1.5.0")), qPrintable(details.problem));
    QVERIFY2(details.problem.contains(QStringLiteral("install Vantora 1.5.0 or later")), qPrintable(details.problem));
    QString kept;
    QVERIFY(!DatabaseRestore::restore(backup, QDateTime(QDate(2026, 12, 13), QTime(11, 0)), &kept, &error));
    QVERIFY2(error.contains(QStringLiteral("Vantora 1.5.0")), qPrintable(error));
    QCOMPARE(TestDatabase::count(QStringLiteral("Ticker"), QStringLiteral("msgTitle = 'kept'")), 1);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT LayoutVersion FROM Layout_Table")).toInt(), Layout::kCurrent);
}

// A backup made before layout versions is restored, and upgraded as the restored file is opened;
// the copy kept before the first upgrade stays, the new one takes the moment in its name.
void TestLayout::olderBackup_restoredAndUpgraded_anEarlierCopyKept()
{
    if (TestDatabase::onServer())
        QSKIP("a backup file: a server database is restored with pg_restore");
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, RoomType, "
                                      "RoomNo, DOReserve) VALUES ('2026-12-20', '2026-12-22', '800101-14-5566', "
                                      "'Old Booking', 'Single Room', '101', '2026-11-01')"));
    LayoutOne::downgrade();
    const qint64 row = TestDatabase::scalar(QStringLiteral("SELECT rowid FROM Reservation_Table")).toLongLong();
    QCOMPARE(LayoutOne::numberRow(row), 1);
    Database::detach();
    const QString backup = QDir(db.folder()).filePath(QStringLiteral("Backup_Orvik-12-01-2026.mdb"));
    QVERIFY(QFile::copy(db.filePath(), backup));
    QCOMPARE(DatabaseRestore::inspect(backup).problem, QString());

    QCOMPARE(Database::attach(db.filePath()), QString());
    TestDatabase::exec(QStringLiteral("DELETE FROM Reservation_Table"));
    QString kept;
    QString error;
    QVERIFY2(DatabaseRestore::restore(backup, QDateTime(QDate(2026, 12, 13), QTime(11, 0)), &kept, &error),
        qPrintable(error));
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT LayoutVersion FROM Layout_Table")).toInt(), Layout::kCurrent);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT Name FROM ReservationNo_Table WHERE ConfNo = 1")).toString(),
        QStringLiteral("Old Booking"));
    const QStringList copies = keptCopies(db);
    QCOMPARE(copies.size(), 2);
    QVERIFY(copies.contains(QFileInfo(db.filePath()).fileName() + QStringLiteral(".before-layout-2")));
    QVERIFY(
        copies.contains(QFileInfo(db.filePath()).fileName() + QStringLiteral(".before-layout-2-2026-12-13-103000")));
}

// An adoption that fails undoes the whole upgrade, the layout steps and the adoptions before it:
// the database is as it was, layout 1 with its numbers, and the clerk is told what failed.
void TestLayout::failingAdoption_rollsTheWholeUpgradeBack_andSaysSo()
{
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, RoomType, "
                                      "RoomNo, DOReserve) VALUES ('2026-12-20', '2026-12-22', '800101-14-5566', "
                                      "'Old Booking', 'Single Room', '101', '2026-11-01')"));
    LayoutOne::downgrade();
    const qint64 row = TestDatabase::scalar(QStringLiteral("SELECT rowid FROM Reservation_Table")).toLongLong();
    QCOMPARE(LayoutOne::numberRow(row), 1);
    Database::detach();
    const QByteArray before = fingerprint(db.filePath());

    int ran = 0;
    LayoutUpgrade::addAdoption(
        { QStringLiteral("a first adoption"), [&](QString* error) {
             ++ran;
             return Database::execute(
                 QStringLiteral("INSERT INTO Ticker (msgTitle, msgText) VALUES ('adopted', 'x')"), {}, error);
         } });
    LayoutUpgrade::addAdoption({ QStringLiteral("folios of older stays"), [&](QString* error) {
                                    ++ran;
                                    *error = QStringLiteral("stay 12 has no room");
                                    return false;
                                } });
    const QString message = Database::attach(db.ownerLocation());
    QVERIFY2(message.contains(QStringLiteral("could not be upgraded to the layout of this Vantora (layout 2), and was "
                                             "left as it was: folios of older stays failed: stay 12 has no room")),
        qPrintable(message));
    QCOMPARE(ran, 2);
    QVERIFY(!Database::conn().isOpen());
    QVERIFY(!holdsTable(db, QStringLiteral("Layout_Table")));
    QCOMPARE(peek(db, QStringLiteral("SELECT ResRow FROM ReservationNo_Table WHERE ConfNo = 1")).toLongLong(), row);
    QCOMPARE(peek(db, QStringLiteral("SELECT count(*) FROM Ticker WHERE msgTitle = 'adopted'")).toInt(), 0);
    if (!TestDatabase::onServer())
        QCOMPARE(fingerprint(db.filePath()), before);
    QCOMPARE(keptCopies(db), QStringList());

    // Once the adoption is mended, the upgrade goes through and the number stays on its booking.
    LayoutUpgrade::clearAdoptions();
    QCOMPARE(Database::attach(db.ownerLocation()), QString());
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT ConfNo FROM ReservationNo_Table WHERE Name = 'Old Booking'"))
                 .toLongLong(),
        1);
    QCOMPARE(keptCopies(db).size(), TestDatabase::onServer() ? 0 : 1);
}

// A step that fails leaves the database as it was, whatever it had done, and says which step.
void TestLayout::failingStep_leavesTheDatabaseAsItWas_andSaysSo()
{
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, RoomType, "
                                      "RoomNo, DOReserve) VALUES ('2026-12-20', '2026-12-22', '800101-14-5566', "
                                      "'Old Booking', 'Single Room', '101', '2026-11-01')"));
    LayoutOne::downgrade();
    Database::detach();
    LayoutUpgrade::setBeforeStepHook([](int toLayout, QString* error) {
        // What a step half done leaves: a row gone, then the failure.
        Database::execute(QStringLiteral("DELETE FROM Reservation_Table"));
        *error = QStringLiteral("disk I/O error at layout %1").arg(toLayout);
        return false;
    });
    const QString message = Database::attach(db.ownerLocation());
    QVERIFY2(message.contains(QStringLiteral("left as it was: the step to layout 2 (confirmation numbers kept by "
                                             "their booking) failed: disk I/O error at layout 2")),
        qPrintable(message));
    QVERIFY2(message.contains(DatabaseEngine::forLocation(db.ownerLocation()).displayName(db.ownerLocation())),
        qPrintable(message));
    QCOMPARE(peek(db, QStringLiteral("SELECT count(*) FROM Reservation_Table")).toInt(), 1);
    QVERIFY(!holdsTable(db, QStringLiteral("Layout_Table")));
    QCOMPARE(keptCopies(db), QStringList());
}

// Two desks open a database of layout 1 at the same moment: the first upgrades it, the second waits
// for the write lock, reads the layout again and finds nothing to do. One copy, one adoption.
void TestLayout::twoDesksOpeningAnOlderDatabaseAtOnce_oneUpgrades_theOtherFindsItDone()
{
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, RoomType, "
                                      "RoomNo, DOReserve) VALUES ('2026-12-20', '2026-12-22', '800101-14-5566', "
                                      "'Old Booking', 'Single Room', '101', '2026-11-01')"));
    LayoutOne::downgrade();
    Database::detach();

    std::atomic<int> adopted = 0;
    std::atomic<int> inStep = 0;
    LayoutUpgrade::addAdoption({ QStringLiteral("counted"), [&](QString*) {
                                    ++adopted;
                                    return true;
                                } });
    // The first desk lingers in its step, so that the second arrives while it holds the lock.
    LayoutUpgrade::setBeforeStepHook([&](int, QString*) {
        ++inStep;
        QThread::msleep(400);
        return true;
    });
    struct Desk {
        bool ok = false;
        bool upgraded = false;
        QString error;
    };
    Desk desks[2];
    const QString location = db.ownerLocation();
    const auto open = [&](Desk* desk, int n) {
        const QString name = QStringLiteral("desk-%1").arg(n);
        {
            desk->error = DatabaseEngine::forLocation(location).open(name, location);
            if (desk->error.isEmpty())
                desk->ok = LayoutUpgrade::upgrade(QSqlDatabase::database(name, false), &desk->error, &desk->upgraded);
            QSqlDatabase::database(name, false).close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    std::thread first(open, &desks[0], 0);
    while (inStep == 0 && desks[0].error.isEmpty())
        QThread::msleep(5);
    std::thread second(open, &desks[1], 1);
    first.join();
    second.join();

    QVERIFY2(desks[0].ok, qPrintable(desks[0].error));
    QVERIFY2(desks[1].ok, qPrintable(desks[1].error));
    QVERIFY(desks[0].upgraded);
    QVERIFY(!desks[1].upgraded);
    QCOMPARE(inStep.load(), 1);
    QCOMPARE(adopted.load(), 1);
    QCOMPARE(keptCopies(db).size(), TestDatabase::onServer() ? 0 : 1);
    QCOMPARE(Database::attach(db.filePath()), QString());
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT LayoutVersion FROM Layout_Table")).toInt(), Layout::kCurrent);
    QCOMPARE(TestDatabase::count(QStringLiteral("Layout_Table")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("ReservationNo_Table")), 1);
    QCOMPARE(adopted.load(), 1);
}

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
