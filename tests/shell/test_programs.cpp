/*
 * Starts a shell script that writes its own environment to a file and reads the lines back. One
 * row starts it as a plain program through Programs::start, the other as a database tool through
 * ToolRunner::run with PGAPPNAME added. Given variables must appear exactly as NAME=value, and no
 * line may begin with a withheld name followed by '='. init runs before each row, so the script,
 * PATH and variables are set afresh each time.
 */
#include "data/toolrunner.h"
#include "toolkit/programs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// What the programs the desk starts find in their environment.
class TestPrograms : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void started_getNoSettingsOfTheDeskUnlessADatabaseToolNeedsThem_data();
    void started_getNoSettingsOfTheDeskUnlessADatabaseToolNeedsThem();

private:
    QTemporaryDir m_dir;
    QString m_written;
};

void TestPrograms::init()
{
    // A program that writes down its environment, found on the PATH as any installed one is.
    m_written = m_dir.filePath("environment.txt");
    // A file left by the last row would let the wait below pass before this row's script has run.
    QFile::remove(m_written);
    QFile script(m_dir.filePath("vantora-test-env"));
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // env writes under a ".part" name and mv renames it when done, so the file the test waits for
    // never appears half written.
    script.write("#!/bin/sh\nenv > '" + QFile::encodeName(m_written) + ".part' && mv '" + QFile::encodeName(m_written)
        + ".part' '" + QFile::encodeName(m_written) + "'\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // Prepended only once, since init runs for every row; first on PATH, the script is found by
    // its bare name.
    if (!path.startsWith(QFile::encodeName(m_dir.path())))
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + path);

    qputenv("PGPASSWORD", "desk-secret");
    qputenv("PGHOST", "dbserver");
    qputenv("VANTORA_ADMIN_PASSWORD", "first-run-secret");
    qputenv("VANTORA_HOTEL_NAME", "Orvik");
    qputenv("LANG_OF_THE_DESK", "kept");
    qputenv("MY_PGHOST", "kept too"); // not libpq's
}

void TestPrograms::started_getNoSettingsOfTheDeskUnlessADatabaseToolNeedsThem_data()
{
    QTest::addColumn<bool>("databaseTool");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("withheld");

    QTest::newRow("calculator, notepad...")
        << false << QStringList { "LANG_OF_THE_DESK=kept", "MY_PGHOST=kept too" }
        << QStringList { "PGPASSWORD", "PGHOST", "VANTORA_ADMIN_PASSWORD", "VANTORA_HOTEL_NAME" };
    QTest::newRow("pg_dump, pg_restore, psql")
        << true
        << QStringList { "LANG_OF_THE_DESK=kept", "PGPASSWORD=desk-secret", "PGHOST=dbserver", "PGAPPNAME=backup" }
        << QStringList { "VANTORA_ADMIN_PASSWORD", "VANTORA_HOTEL_NAME" };
}

void TestPrograms::started_getNoSettingsOfTheDeskUnlessADatabaseToolNeedsThem()
{
    QFETCH(bool, databaseTool);
    QFETCH(QStringList, given);
    QFETCH(QStringList, withheld);
    if (databaseTool) {
        QProcessEnvironment added;
        added.insert("PGAPPNAME", "backup");
        // No arguments are passed; the row expects PGAPPNAME=backup from added to reach the script
        // along with the PG variables.
        const ToolRunner::Outcome outcome = ToolRunner::run("vantora-test-env", {}, added);
        QVERIFY2(outcome.ok, qPrintable(outcome.problem));
    } else {
        QVERIFY(Programs::start("vantora-test-env"));
    }
    // The script may finish after the start call returns, so the renamed file is polled for up to
    // ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_written), 10000);
    QFile file(m_written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
    for (const QString& line : given)
        QVERIFY2(lines.contains(line), qPrintable(line));
    for (const QString& name : withheld) {
        // Matching "NAME=" only at a line's start keeps MY_PGHOST=... from counting against
        // PGHOST.
        for (const QString& line : lines)
            QVERIFY2(!line.startsWith(name + '='), qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(TestPrograms)
#include "test_programs.moc"
