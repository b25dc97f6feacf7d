/*
 * Checks appendUserLog against a fresh TestDatabase. The first test picks one of three overloads
 * depending on which data columns are filled, writes one row and reads it back. It joins user,
 * activity, date, time and status with '|', so one string comparison covers every stored field.
 * The second test makes the write fail in one of two ways: a refusal rule on the test database, or
 * a held lock on the database file. It then checks that the call returns false, that the error
 * names the reason, and that the table stays empty.
 */
#include "data/userlog.h"
#include "testdatabase.h"

#include <QTest>

#include <optional>

// The user log: one row per activity, written with bound values in the stored forms.
class TestUserLog : public QObject
{
    Q_OBJECT
private slots:
    void append_writesOneRowInTheStoredForms_data();
    void append_writesOneRowInTheStoredForms();
    void append_notWritten_reportedWithTheReason_data();
    void append_notWritten_reportedWithTheReason();
};

void TestUserLog::append_writesOneRowInTheStoredForms_data()
{
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QDateTime>("at"); // invalid: now, as the clock has it
    QTest::addColumn<QString>("status"); // empty: the default
    QTest::addColumn<QString>("stored");
    // The expected user, date and time are whatever a default TestDatabase leaves on the session
    // and clock, and an empty status is stored as Successful.
    QTest::newRow("now, successful") << "Log In" << QDateTime() << ""
                                     << "CHIEF|Log In|2026-12-13|10:30:00|Successful";
    // The quote and semicolon in the activity must come back verbatim. The 450 ms are dropped
    // because LogTime keeps whole seconds, and date and time parts are zero-padded.
    QTest::newRow("a moment and a status of the caller's")
        << "Room 201's note; DROP TABLE x" << QDateTime(QDate(2027, 1, 5), QTime(9, 5, 7, 450)) << "Failed"
        << "CHIEF|Room 201's note; DROP TABLE x|2027-01-05|09:05:07|Failed";
}

void TestUserLog::append_writesOneRowInTheStoredForms()
{
    QFETCH(QString, activity);
    QFETCH(QDateTime, at);
    QFETCH(QString, status);
    QFETCH(QString, stored);
    TestDatabase db;
    QString error;
    // An invalid moment selects the one-argument overload, an empty status the overload without a
    // status, and any other row passes all three.
    const bool written = !at.isValid() ? appendUserLog(activity, &error)
        : status.isEmpty()             ? appendUserLog(activity, at, &error)
                                       : appendUserLog(activity, at, status, &error);
    QVERIFY2(written, qPrintable(error));
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table")), 1);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT UserName || '|' || Activity || '|' || LogDate || '|' || "
                                                 "LogTime || '|' || Status FROM userlog_Table"))
                 .toString(),
        stored);
}

void TestUserLog::append_notWritten_reportedWithTheReason_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused by the database") << false << "log refused";
    QTest::newRow("file locked by another program") << true << "locked";
}

void TestUserLog::append_notWritten_reportedWithTheReason()
{
    QFETCH(bool, locked);
    QFETCH(QString, reason);
    // Holding a lock needs a database file, so that row is skipped when the tests run against a
    // server engine.
    if (locked && TestDatabase::onServer())
        QSKIP("a locked file is SQLite's own case");
    TestDatabase db;
    if (!locked)
        TestDatabase::refuseWrites(QStringLiteral("INSERT"), QStringLiteral("userlog_Table"), reason);
    // The lock sits in an optional so that only the locked row takes it. It is released by reset
    // before the row count below, which has to read the same file.
    std::optional<FileLock> lock;
    if (locked)
        lock.emplace(db.filePath());
    QString error;
    QVERIFY(!appendUserLog(QStringLiteral("Log In"), &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    lock.reset();
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table")), 0);
}

QTEST_MAIN(TestUserLog)
#include "test_userlog.moc"
