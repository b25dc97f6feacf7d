#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <functional>

// A fresh hotel database for one test, attached as the program's database, with the clock fixed and
// the settings in a file of the test's own. In screen tests (linking vantora_testsupport) also
// message boxes answered by the test, modal screens not blocking, printing and programs captured. The database is a
// file in a temporary folder, or, when VANTORA_TEST_ENGINE=postgresql, a new database of the throw-away PostgreSQL
// cluster (tests/support/pgcluster.sh), dropped again at the end. The CHIEF administrator's password is
// TestDatabase::kChiefPassword.
class TestDatabase
{
public:
    static constexpr auto kChiefPassword = "chief-secret";

    explicit TestDatabase(const QDateTime& now = QDateTime(QDate(2026, 12, 13), QTime(10, 30, 0)));
    ~TestDatabase();
    Q_DISABLE_COPY_MOVE(TestDatabase)

    // What screen tests add around every TestDatabase (see screentestmode.cpp): run after the
    // clock is set and before the database is detached.
    static void setScreenTestMode(std::function<void()> enter, std::function<void()> leave);

    // True when the tests of this run use the PostgreSQL cluster. A test that is about SQLite
    // files alone skips itself there.
    static bool onServer();
    // A new empty database of the run's engine that nobody has set up: a file path that does not
    // exist yet, or a new server database without tables. Removed with this TestDatabase.
    QString blankLocation();
    // Opens another connection of that name to the database (or to another location), as a
    // second desk would have.
    void openSecondConnection(const QString& connectionName, const QString& location = {}) const;

    // The database file, or the server database's address (the desks' role logs in).
    QString filePath() const;
    // The same database as its owner role opens it (on a file, the file).
    QString ownerLocation() const;
    QString folder() const;

    // Runs a statement with bound values; fails the test (QVERIFY-style message) when it fails.
    static void exec(const QString& sql, const QVariantList& values = {});
    // Runs a statement as the role owning the tables (on a file, as exec does): what changes the
    // layout, which the desks' role the program logs in as may not. The first value it gives, if any;
    // a failure fails the test, or with `error` given is said there.
    static QVariant asOwner(const QString& sql, const QVariantList& values = {}, QString* error = nullptr);
    // Gives the desks' role its rights on a table a fixture made as the owner (nothing on a file).
    static void giveToDesks(const QString& table);
    // The first column of the first row of a query, for checks.
    static QVariant scalar(const QString& sql, const QVariantList& values = {});
    static int count(const QString& table, const QString& where = {}, const QVariantList& values = {});
    // From now on every INSERT, UPDATE or DELETE (the operation) on the table fails with the message.
    static void refuseWrites(const QString& operation, const QString& table, const QString& message);
    // Empties a table keeping history (a fixture's own rows follow), its guards taken off for it.
    static void clearHistory(const QString& table);
    // Runs one statement on a table that keeps history, its guards taken off for it: how a test
    // makes the rows an earlier version, or another tool, left behind.
    static void changeHistory(const QString& table, const QString& sql, const QVariantList& values = {});
    static void allowWritesAgain(const QString& operation, const QString& table);

    static void addUser(
        const QString& fullName, const QString& userName, const QString& password, const QString& accessType);

private:
    // Where a new database of this test would be: a file path, or the address of a server database
    // (named, to be dropped at the end, but not made).
    QString newLocation();

    QTemporaryDir m_dir;
    QString m_location;
    QStringList m_serverDatabases; // made for this test, dropped at the end
};

// Another connection to the database file in the middle of a write, holding a lock that keeps
// every reader out until release(). The program's connection is given a short busy timeout, so
// a read gives up at once as it would after waiting out the real one.
class FileLock
{
public:
    explicit FileLock(const QString& filePath);
    ~FileLock();
    Q_DISABLE_COPY_MOVE(FileLock)

    void release();

private:
    QString m_connectionName;
};
