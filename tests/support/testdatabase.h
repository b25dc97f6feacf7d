#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

// A fresh hotel database in a temporary folder for one test, attached as the program's database,
// with the clock fixed, message boxes answered by the test and modal screens not blocking.
// The CHIEF administrator's password is TestDatabase::kChiefPassword.
class TestDatabase
{
public:
    static constexpr auto kChiefPassword = "chief-secret";

    explicit TestDatabase(const QDateTime& now = QDateTime(QDate(2026, 12, 13), QTime(10, 30, 0)));
    ~TestDatabase();
    Q_DISABLE_COPY_MOVE(TestDatabase)

    QString filePath() const;
    QString folder() const;

    // Runs a statement with bound values; fails the test (QVERIFY-style message) when it fails.
    static void exec(const QString& sql, const QVariantList& values = {});
    // The first column of the first row of a query, for checks.
    static QVariant scalar(const QString& sql, const QVariantList& values = {});
    static int count(const QString& table, const QString& where = {}, const QVariantList& values = {});

    static void addUser(
        const QString& fullName, const QString& userName, const QString& password, const QString& accessType);

private:
    QTemporaryDir m_dir;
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
