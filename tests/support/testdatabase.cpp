/*
 * Gives each test a fresh hotel database and resets the shared program state around it. A starter
 * hotel is made once per test program, either as a file in a temporary folder or, when
 * VANTORA_TEST_ENGINE is postgresql, as a database on a local test cluster. Every TestDatabase
 * copies the starter, by file copy or CREATE DATABASE ... TEMPLATE, and attaches the program to
 * the copy. On the cluster, an administrator role makes and drops databases, an owner role holds
 * the tables and the program logs in as the desk role, so writes needing the owner go through
 * asOwner. FileLock holds an exclusive transaction on a file until released.
 */
#include "testdatabase.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/deskrights.h"
#include "data/engine.h"
#include "data/formats.h"
#include "data/newdatabase.h"
#include "data/passwords.h"
#include "data/privatefiles.h"
#include "data/schema.h"
#include "data/session.h"
#include "settings/appsettings.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

#include <cstdio>
#include <cstdlib>

namespace
{

// Once opened it stays open, so every CREATE and DROP DATABASE reuses it.
const QString kClusterConnection = QStringLiteral("vantora-test-cluster");

// The socket folder of the test cluster. Where PostgreSQL is not installed the test program ends
// at once with the code CTest counts as skipped, after saying why.
QString clusterSocketFolder()
{
    const QString state = qEnvironmentVariable("VANTORA_TEST_PG_STATE");
    if (state.isEmpty())
        qFatal("VANTORA_TEST_ENGINE=postgresql needs VANTORA_TEST_PG_STATE, the state folder of "
               "tests/support/pgcluster.sh start (ctest sets both)");
    // An unavailable file in the state folder means skip: its trimmed text is printed as the
    // reason before exiting with 77.
    QFile unavailable(state + QStringLiteral("/unavailable"));
    if (unavailable.open(QIODevice::ReadOnly)) {
        std::fprintf(stdout, "SKIP: %s\n", unavailable.readAll().trimmed().constData());
        std::exit(77);
    }
    QFile socket(state + QStringLiteral("/socket"));
    if (!socket.open(QIODevice::ReadOnly))
        qFatal("The PostgreSQL test cluster is not running (no %s)", qPrintable(socket.fileName()));
    // The socket file holds the folder path; the trailing newline is trimmed.
    return QString::fromUtf8(socket.readAll().trimmed());
}

// The cluster's roles (see pgcluster.sh): its administrator, which makes and drops the tests'
// databases; the role owning a hotel's tables; and the role the desks, and so the tests' program,
// log in as.
constexpr auto kAdministratorRole = "vantora";
constexpr auto kOwnerRole = "vantora_owner";
constexpr auto kDeskRole = "vantora_desk";

const QString kOwnerConnection = QStringLiteral("vantora-test-owner");

QString clusterAddress(const QString& databaseName, const char* role = kDeskRole)
{
    return QStringLiteral("postgresql://%1@localhost/%2?host=%3")
        .arg(QLatin1String(role), databaseName, clusterSocketFolder());
}

// The test database as the role owning its tables sees it: on a file, the program's own connection.
QSqlDatabase ownerConnection()
{
    // On a file there is no separate owner, so the program's own connection is returned; on the
    // cluster an existing owner connection is reused.
    if (!TestDatabase::onServer() || QSqlDatabase::contains(kOwnerConnection))
        return TestDatabase::onServer() ? QSqlDatabase::database(kOwnerConnection) : Database::conn();
    // The owner's address is the test database's desk address with vantora_desk replaced by
    // vantora_owner.
    const QString location = Database::filePath().replace(QLatin1String(kDeskRole), QLatin1String(kOwnerRole));
    const QString failed = DatabaseEngine::forLocation(location).open(kOwnerConnection, location);
    if (!failed.isEmpty())
        qFatal("The test database cannot be reached as its owner: %s", qPrintable(failed));
    return QSqlDatabase::database(kOwnerConnection);
}

void closeOwnerConnection()
{
    if (!QSqlDatabase::contains(kOwnerConnection))
        return;
    // Passing false fetches the handle without opening it just to close it.
    QSqlDatabase::database(kOwnerConnection, false).close();
    QSqlDatabase::removeDatabase(kOwnerConnection);
}

// A connection to the cluster's own database, for making and dropping the tests' databases.
QSqlDatabase clusterConnection()
{
    if (QSqlDatabase::contains(kClusterConnection))
        return QSqlDatabase::database(kClusterConnection);
    // Connects as the administrator to the cluster's postgres database, not to any test database,
    // so those can be dropped.
    const QString address = clusterAddress(QStringLiteral("postgres"), kAdministratorRole);
    const QString failed = DatabaseEngine::forLocation(address).open(kClusterConnection, address);
    if (!failed.isEmpty())
        qFatal("The PostgreSQL test cluster cannot be reached: %s", qPrintable(failed));
    return QSqlDatabase::database(kClusterConnection);
}

void runOnCluster(const QString& sql)
{
    QSqlQuery query(clusterConnection());
    // Any failure ends the test program; none of its callers can go on without the statement.
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

QString starterName()
{
    // Made once per program, so every copy in this process uses the same template; the random part
    // keeps test programs sharing one cluster apart.
    static const QString name = QStringLiteral("vantora_starter_") + QUuid::createUuid().toString(QUuid::Id128);
    return name;
}

void dropStarterFromCluster() { runOnCluster(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(starterName())); }

// The starter hotel's name and CHIEF's password, which tests log in with as
// TestDatabase::kChiefPassword.
const NewDatabaseDetails kStarterDetails { QStringLiteral("Test Hotel"),
    QString::fromLatin1(TestDatabase::kChiefPassword) };

// The owner gives the desks' role its rights, as a hotel's set-up does.
void grantDesks(const QString& location)
{
    // A short-lived owner connection, closed and removed even when granting fails, before any
    // fatal stop.
    const QString connection = QStringLiteral("vantora-test-grant");
    QString failed = DatabaseEngine::forLocation(location).open(connection, location);
    if (failed.isEmpty())
        failed = DeskRights::grant(QSqlDatabase::database(connection), QLatin1String(kDeskRole));
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
    if (!failed.isEmpty())
        qFatal("The desks' role was not given its rights: %s", qPrintable(failed));
}

// The hotel every test starts from, made once per test program: a file, or a database of the
// cluster that each test's database is copied from. Making the tables and hashing CHIEF's password
// (Argon2id, made slow on purpose) for every test function and data row took most of the suite's time.
QString starterLocation()
{
    // Both statics live until the program ends, so a file starter goes with the temporary folder
    // at exit.
    static QTemporaryDir folder;
    static QString location;
    // Already made, so later TestDatabases reuse it.
    if (!location.isEmpty())
        return location;
    QString made;
    if (!TestDatabase::onServer()) {
        made = folder.filePath(QStringLiteral("starter.mdb"));
    } else {
        runOnCluster(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(starterName(), QLatin1String(kOwnerRole)));
        // Registered so the starter database is dropped when the application object is destroyed.
        qAddPostRoutine(dropStarterFromCluster);
        made = clusterAddress(starterName(), kOwnerRole);
    }
    const QString failed = createDatabase(made, kStarterDetails);
    if (!failed.isEmpty())
        qFatal("%s", qPrintable(failed));
    if (TestDatabase::onServer())
        grantDesks(made);
    // Set only on success, since any failure above has already ended the program.
    location = made;
    return location;
}

// A new database of the starter hotel: the file at `location`, or on the cluster the database
// `serverDatabase`.
void copyStarter(const QString& location, const QString& serverDatabase)
{
    if (!TestDatabase::onServer()) {
        const QFileInfo file(location);
        // The folder is made first, since locations sit in a database subfolder of the test's
        // directory.
        if (!PrivateFiles::makeFolder(file.absolutePath()) || !QFile::copy(starterLocation(), location))
            qFatal("The starter database cannot be copied to %s", qPrintable(location));
        return;
    }
    // The copy is owned by the owner role, like the starter.
    runOnCluster(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 OWNER %3")
                     .arg(serverDatabase, starterName(), QLatin1String(kOwnerRole)));
}

// The enter and leave steps a screen test registers; while empty, the constructor and destructor
// skip them.
struct ScreenTestMode {
    std::function<void()> enter;
    std::function<void()> leave;
};

ScreenTestMode& screenTestMode()
{
    // A function-local static, so it is built on first use even when registration runs from
    // another file's static initializer.
    static ScreenTestMode mode;
    return mode;
}

} // namespace

void TestDatabase::setScreenTestMode(std::function<void()> enter, std::function<void()> leave)
{
    screenTestMode() = { std::move(enter), std::move(leave) };
}

// The clock and screen-test mode are set before anything opens, settings point into this test's
// folder, and CHIEF becomes the current Administrator before the copy is attached and opened.
TestDatabase::TestDatabase(const QDateTime& now)
{
    Clock::setNow(now);
    if (screenTestMode().enter)
        screenTestMode().enter();
    AppSettings::useFile(m_dir.filePath(QStringLiteral("settings.ini")));
    Session::setCurrentUser(QStringLiteral("CHIEF"));
    Session::setCurrentAccessType(QStringLiteral("Administrator"));

    // On the cluster copyStarter uses only the starter's name, so the starter must be made here
    // first.
    starterLocation();
    m_location = newLocation();
    // On a file the second argument is empty and unused; on the cluster it is the name newLocation
    // just recorded.
    copyStarter(m_location, m_serverDatabases.value(0));
    const QString attached = Database::attach(filePath());
    if (!attached.isEmpty())
        qFatal("%s", qPrintable(attached));
    // As a hotel made today would say.
    exec(QStringLiteral("UPDATE Company_Table SET LastUpdated = ?"), { Formats::isoDate(Clock::today()) });
    Database::OpenDatabase();
}

TestDatabase::~TestDatabase()
{
    // Leave runs first, so screens are unloaded while the database is still attached.
    if (screenTestMode().leave)
        screenTestMode().leave();
    // Closed before the drops below, so this process keeps no owner connection to a database being
    // dropped.
    closeOwnerConnection();
    Database::detach();
    AppSettings::useFile({});
    Clock::reset();
    // FORCE ends any connections still open to a copy, such as second connections a test opened.
    for (const QString& name : std::as_const(m_serverDatabases))
        runOnCluster(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

bool TestDatabase::onServer() { return qEnvironmentVariable("VANTORA_TEST_ENGINE") == QLatin1String("postgresql"); }

QString TestDatabase::newLocation()
{
    // The test's first file is named Orvik; later ones get random names so they never clash.
    if (!onServer()) {
        const QString name
            = m_location.isEmpty() ? QStringLiteral("Orvik") : QUuid::createUuid().toString(QUuid::Id128);
        return m_dir.filePath(QStringLiteral("database/%1.mdb").arg(name));
    }
    const QString name = QStringLiteral("vantora_test_") + QUuid::createUuid().toString(QUuid::Id128);
    // Recorded so the destructor drops it.
    m_serverDatabases << name;
    return clusterAddress(name);
}

QString TestDatabase::blankLocation()
{
    // On a file nothing is made, and the caller creates the database at that path.
    QString location = newLocation();
    if (!onServer())
        return location;
    // Only the owner sets a hotel up.
    runOnCluster(
        QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(m_serverDatabases.last(), QLatin1String(kOwnerRole)));
    // The returned address logs in as the owner, the role that can make the tables.
    return location.replace(QLatin1String(kDeskRole), QLatin1String(kOwnerRole));
}

void TestDatabase::openSecondConnection(const QString& connectionName, const QString& location) const
{
    // An empty location opens the test's own database.
    const QString where = location.isEmpty() ? m_location : location;
    const QString failed = DatabaseEngine::forLocation(where).open(connectionName, where);
    if (!failed.isEmpty())
        qFatal("A second connection cannot be opened: %s", qPrintable(failed));
}

QString TestDatabase::filePath() const { return m_location; }
QString TestDatabase::folder() const { return m_dir.path(); }

void TestDatabase::exec(const QString& sql, const QVariantList& values)
{
    QString error;
    if (!Database::execute(sql, values, &error))
        qFatal("SQL failed: %s: %s", qPrintable(sql), qPrintable(error));
}

QVariant TestDatabase::asOwner(const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery query(ownerConnection());
    // The server prepares no statement that changes the layout: those go as they are.
    bool done = false;
    // Without values the text goes straight to exec, so layout statements are never prepared.
    if (values.isEmpty()) {
        done = query.exec(sql);
    } else {
        query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        done = query.exec();
    }
    // With an error pointer a failure is reported to the caller; without one the program ends.
    if (!done && error) {
        *error = query.lastError().text();
        return {};
    }
    if (!done)
        qFatal("SQL failed as the tables' owner: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    // Only the first column of the first row is returned; a statement without rows gives an empty
    // QVariant.
    return query.next() ? query.value(0) : QVariant();
}

void TestDatabase::giveToDesks(const QString& table)
{
    // On a file there are no roles, so there is nothing to grant.
    if (onServer())
        asOwner(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2")
                    .arg(Schema::quoted(table), QLatin1String(kDeskRole)));
}

QString TestDatabase::ownerLocation() const
{
    // Copied before replace, so m_location keeps the desk role.
    return onServer() ? QString(m_location).replace(QLatin1String(kDeskRole), QLatin1String(kOwnerRole)) : m_location;
}

QVariant TestDatabase::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = Database::select(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

int TestDatabase::count(const QString& table, const QString& where, const QVariantList& values)
{
    // The where text is pasted as written and only the values are bound, e.g. where "UserName = ?"
    // with one value.
    const QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(Schema::quoted(table))
        + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    return scalar(sql, values).toInt();
}

namespace
{

QString refusalName(const QString& operation, const QString& table)
{
    // Lower-cased so an operation and table always give one trigger name, e.g. INSERT on
    // Password_Table gives refuse_insert_password_table.
    return QStringLiteral("refuse_%1_%2").arg(operation, table).toLower();
}

} // namespace

void TestDatabase::allowWritesAgain(const QString& operation, const QString& table)
{
    const QString name = refusalName(operation, table);
    if (!onServer()) {
        // On a file only the trigger exists; on the server the trigger and its function are
        // separate objects, and both are dropped.
        asOwner(QStringLiteral("DROP TRIGGER %1").arg(name));
        return;
    }
    asOwner(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    asOwner(QStringLiteral("DROP FUNCTION %1()").arg(name));
}

void TestDatabase::refuseWrites(const QString& operation, const QString& table, const QString& message)
{
    const QString name = refusalName(operation, table);
    if (!onServer()) {
        // The message is pasted inside a quoted SQL string, so it must hold no single quote.
        asOwner(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                    .arg(name, operation, table, message));
        return;
    }
    asOwner(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION '%2'; END $$")
                .arg(name, message));
    // The trigger fires before each row, so a refused write changes nothing.
    asOwner(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                .arg(name, operation, table));
}

void TestDatabase::clearHistory(const QString& table)
{
    changeHistory(table, QStringLiteral("DELETE FROM %1").arg(Schema::quoted(table)));
}

void TestDatabase::changeHistory(const QString& table, const QString& sql, const QVariantList& values)
{
    const DatabaseEngine& engine = DatabaseEngine::of(Database::conn());
    // Trigger guards on the table are dropped first so the history can be changed; guards of other
    // kinds are left in place.
    for (const DatabaseEngine::Made& guard : engine.guardObjects(Schema::table(table)))
        if (guard.kind == QLatin1String("trigger"))
            asOwner(onServer() ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(guard.name, guard.table)
                               : QStringLiteral("DROP TRIGGER %1").arg(guard.name));
    asOwner(sql, values);
    // Afterwards every missing guard is put back, and any that cannot be restored fails the test.
    const QString notGuarded = Schema::addMissingGuards(ownerConnection());
    QVERIFY2(notGuarded.isEmpty(), qPrintable(notGuarded));
}

void TestDatabase::addUser(
    const QString& fullName, const QString& userName, const QString& password, const QString& accessType)
{
    // The password is hashed before storing, and values fill the columns in table order.
    exec(QStringLiteral("INSERT INTO Password_Table VALUES (?, ?, ?, ?)"),
        { fullName, userName, Passwords::hash(password), accessType });
}

FileLock::FileLock(const QString& filePath)
    : m_connectionName(QStringLiteral("file-lock-") + QUuid::createUuid().toString(QUuid::Id128))
{
    // The program's own connection waits only 50 ms on a busy file, so a test sees the lock
    // quickly.
    TestDatabase::exec(QStringLiteral("PRAGMA busy_timeout = 50"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(filePath);
    // The locking connection itself never waits.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    QSqlQuery lock(db);
    // BEGIN EXCLUSIVE takes the exclusive lock at once instead of at the first write.
    if (!db.open() || !lock.exec(QStringLiteral("BEGIN EXCLUSIVE")))
        qFatal("The test could not lock the database file: %s", qPrintable(lock.lastError().text()));
}

FileLock::~FileLock() { release(); }

void FileLock::release()
{
    // An empty name marks a released lock, so a second release, such as the destructor's, does
    // nothing.
    if (m_connectionName.isEmpty())
        return;
    {
        // The inner scope ends db and its query before removeDatabase, so no handle to the
        // connection is left open.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        // Rolling back ends the exclusive transaction and frees the file.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}
