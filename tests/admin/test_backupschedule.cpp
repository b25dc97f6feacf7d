#include "admin/backup.h"
#include "admin/backupschedule.h"
#include "admin/backupstore.h"
#include "admin/folderlist.h"
#include "data/clock.h"
#include "data/databasebackup.h"
#include "settings/appsettings.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/shellscreens.h"
#include "testdatabase.h"
#include "toolkit/busyindicator.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Backups made on their own at login: when one is due, what is kept in the folder, and a failure.
namespace
{

const QDateTime kMorning(QDate(2026, 12, 13), QTime(8, 15, 0));

QStringList entriesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

QString backupName(const QDate& date) { return DatabaseBackup::fileName(date); }

int logRows(const QString& status)
{
    return TestDatabase::count("userlog_Table", "Activity = 'Database Backup' AND Status = ?", { status });
}

} // namespace

class TestBackupSchedule : public QObject
{
    Q_OBJECT
private slots:
    void isDue_data()
    {
        QTest::addColumn<int>("everyDays");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<bool>("due");
        const QDate today(2026, 12, 13);
        QTest::newRow("off, never backed up") << 0 << QDate() << false;
        QTest::newRow("off, long ago") << 0 << today.addYears(-1) << false;
        QTest::newRow("on, never backed up") << 7 << QDate() << true;
        QTest::newRow("every day, backed up today") << 1 << today << false;
        QTest::newRow("every day, backed up yesterday") << 1 << today.addDays(-1) << true;
        QTest::newRow("every 3 days, 2 days ago") << 3 << today.addDays(-2) << false;
        QTest::newRow("every 3 days, 3 days ago") << 3 << today.addDays(-3) << true;
    }
    void isDue()
    {
        QFETCH(int, everyDays);
        QFETCH(QDate, last);
        QFETCH(bool, due);
        QCOMPARE(BackupSchedule::isDue({ everyDays, "/backups", 14 }, last, QDate(2026, 12, 13)), due);
    }

    void settings_offByDefault_keepFourteen()
    {
        TestDatabase db;
        const BackupSchedule::Settings stored = BackupSchedule::settings();
        QCOMPARE(stored.everyDays, 0);
        QCOMPARE(stored.keep, 14);
        QCOMPARE(stored.folder, QString());
        QCOMPARE(BackupSchedule::runIfDue(), QString());
    }

    // The schedule is set on the backup screen; its folder is the one chosen there.
    void backupScreen_savesTheSchedule_withThePickersFolder()
    {
        TestDatabase db;
        QTemporaryDir folder;
        {
            Backup screen;
            QVERIFY(!screen.findChild<QCheckBox*>("chkAutoBackup")->isChecked());
            QCOMPARE(screen.findChild<QSpinBox*>("spnKeepBackups")->value(), 14);
            QCOMPARE(screen.findChild<QLabel*>("lblAutoBackupFolder")->text(), QStringLiteral("No folder chosen"));
            QVERIFY(screen.findChild<FolderList*>("Dir1")->setPath(folder.path()));
            screen.findChild<QCheckBox*>("chkAutoBackup")->setChecked(true);
            screen.findChild<QSpinBox*>("spnAutoBackupDays")->setValue(3);
            screen.findChild<QSpinBox*>("spnKeepBackups")->setValue(5);
            screen.findChild<QPushButton*>("cmdSaveSchedule")->click();
            QCOMPARE(Messages::last().text, QStringLiteral("Schedule Saved"));
        }
        const BackupSchedule::Settings stored = BackupSchedule::settings();
        QCOMPARE(stored.everyDays, 3);
        QCOMPARE(stored.keep, 5);
        QCOMPARE(QDir(stored.folder).canonicalPath(), QDir(folder.path()).canonicalPath());

        Backup reopened;
        QVERIFY(reopened.findChild<QCheckBox*>("chkAutoBackup")->isChecked());
        QCOMPARE(reopened.findChild<QSpinBox*>("spnAutoBackupDays")->value(), 3);
        reopened.findChild<QCheckBox*>("chkAutoBackup")->setChecked(false);
        reopened.findChild<QPushButton*>("cmdSaveSchedule")->click();
        QCOMPARE(BackupSchedule::settings().everyDays, 0);
    }

    // Every two days: made on the first login, not again the next day, again the day after, each
    // recorded as the backup screen records it (the last-backup settings, a "Database Backup" row).
    void runIfDue_onAFakedClock_backsUpOnlyWhenDue()
    {
        TestDatabase db(kMorning);
        QTemporaryDir folder;
        BackupSchedule::save({ 2, folder.path(), 14 });

        QCOMPARE(BackupSchedule::runIfDue(), QString());
        QCOMPARE(entriesIn(folder.path()), QStringList { backupName(kMorning.date()) });
        QCOMPARE(AppSettings::value("BackupDate"), QStringLiteral("12 - 13 - 26"));
        QCOMPARE(BackupStore::lastBackupDate(), kMorning.date());

        Clock::setNow(kMorning.addDays(1));
        QCOMPARE(BackupSchedule::runIfDue(), QString());
        QCOMPARE(entriesIn(folder.path()).size(), 1);

        Clock::setNow(kMorning.addDays(2));
        QCOMPARE(BackupSchedule::runIfDue(), QString());
        QCOMPARE(entriesIn(folder.path()),
            QStringList({ backupName(kMorning.date()), backupName(kMorning.date().addDays(2)) }));
        QCOMPARE(AppSettings::value("BackupPath"),
            QDir::toNativeSeparators(QDir(folder.path()).filePath(backupName(kMorning.date().addDays(2)))));
        QCOMPARE(logRows("Successful"), 2);
        QCOMPARE(logRows("Failed"), 0);
    }

    // Sixteen backups of the program over a new year (so the order of the names is not the order
    // of the days) and files that only look like them: the oldest of the program's own go, until
    // fourteen are left with today's; nothing else is touched.
    void runIfDue_prunesTheOldestOwnBackupsBeyondKeep_sparesOtherFiles()
    {
        TestDatabase db(kMorning);
        QTemporaryDir folder;
        const QDir dir(folder.path());
        QStringList ours;
        for (int i = 1; i <= 16; ++i)
            ours << backupName(QDate(2025, 6, 1).addDays(i * 20)); // 21 June 2025 to 17 April 2026
        for (const QString& name : ours)
            touch(dir.filePath(name));
        const QStringList others = { "notes.txt", "Backup_Orvik-13-45-2025.mdb", "Backup_Orvik-01-01-2020.mdb.bak",
            "backup_orvik-01-01-2020.mdb", "Orvik-before-restore-2020-01-01-080000.mdb", "Backup_Orvik-1-1-2020.mdb" };
        for (const QString& name : others)
            touch(dir.filePath(name));
        QVERIFY(dir.mkdir("Backup_Orvik-01-01-2019.mdb"));
        QVERIFY(QFile::link(dir.filePath(ours.first()), dir.filePath("Backup_Orvik-02-02-2019.mdb")));
        BackupSchedule::save({ 1, folder.path(), 14 });

        QCOMPARE(BackupSchedule::runIfDue(), QString());

        // Seventeen of ours with today's: the three of the oldest days go.
        QStringList expected = others;
        expected << ours.mid(3) << backupName(kMorning.date()) << "Backup_Orvik-01-01-2019.mdb"
                 << "Backup_Orvik-02-02-2019.mdb";
        expected.sort();
        QCOMPARE(entriesIn(folder.path()), expected);
    }

    // A clock set wrong once left backups dated next year: they are neither removed nor allowed to
    // push out the backup just made.
    void runIfDue_prune_sparesTheNewBackupAndFilesDatedAfterToday()
    {
        TestDatabase db(kMorning);
        QTemporaryDir folder;
        const QDir dir(folder.path());
        const QStringList future = { backupName(QDate(2027, 1, 5)), backupName(QDate(2027, 2, 5)) };
        const QStringList past = { backupName(QDate(2026, 11, 1)), backupName(QDate(2026, 12, 1)) };
        for (const QString& name : future + past)
            touch(dir.filePath(name));
        BackupSchedule::save({ 1, folder.path(), 2 });

        QCOMPARE(BackupSchedule::runIfDue(), QString());

        QStringList expected = future;
        expected << past.last() << backupName(kMorning.date());
        expected.sort();
        QCOMPARE(entriesIn(folder.path()), expected);
    }

    // Tests run as root, who writes into any folder whatever its permissions. So the failing
    // backups here are ones no permission decides: today's name taken by a folder, a folder under a
    // regular file; a read-only folder only when not run as root.
    void runIfDue_failure_reportedLoggedAndNothingRemoved_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("today's name taken by a folder") << "taken";
        QTest::newRow("folder under a regular file") << "underFile";
        QTest::newRow("read-only folder") << "readOnly";
    }
    void runIfDue_failure_reportedLoggedAndNothingRemoved()
    {
        QFETCH(QString, how);
        if (how == "readOnly" && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        TestDatabase db(kMorning);
        QTemporaryDir scratch;
        QString folder = scratch.filePath("backups");
        QVERIFY(QDir().mkdir(folder));
        for (int i = 1; i <= 20; ++i)
            touch(QDir(folder).filePath(backupName(QDate(2026, 1, i))));
        if (how == "taken")
            QVERIFY(QDir(folder).mkdir(backupName(kMorning.date())));
        if (how == "underFile") {
            touch(scratch.filePath("plain.txt"));
            folder = scratch.filePath("plain.txt/backups");
        }
        if (how == "readOnly")
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const QStringList before = entriesIn(how == "underFile" ? scratch.filePath("backups") : folder);
        BackupSchedule::save({ 1, folder, 14 });

        const QString notice = BackupSchedule::runIfDue();
        if (how == "readOnly")
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY2(notice.startsWith("Scheduled backup failed: The backup "), qPrintable(notice));
        QCOMPARE(entriesIn(how == "underFile" ? scratch.filePath("backups") : folder), before);
        QCOMPARE(logRows("Failed"), 1);
        QCOMPARE(logRows("Successful"), 0);
        QCOMPARE(AppSettings::value("BackupPath"), QString());
        QVERIFY(Messages::shown().isEmpty());
    }

    // The program's hook: a failure at login is shown in the main window's status bar, not in a box.
    void logIn_failedScheduledBackup_shownInTheStatusBar()
    {
        registerShellScreens();
        Login::setAfterLogIn(&ScheduledBackup::runIfDue);
        TestDatabase db(kMorning);
        QTemporaryDir scratch;
        touch(scratch.filePath("plain.txt"));
        BackupSchedule::save({ 1, scratch.filePath("plain.txt/backups"), 14 });

        auto* login = Forms::load("fmLogin");
        auto* names = login->findChild<QComboBox*>("cboUserName");
        names->setCurrentIndex(names->findText("CHIEF"));
        login->findChild<QLineEdit*>("txtpassword")->setText(TestDatabase::kChiefPassword);
        BusyIndicator::clearShown();
        login->findChild<QPushButton*>("cmdOK")->click();
        Login::setAfterLogIn({});

        // The login is over before the backup starts, with the main window on screen.
        auto* window = qobject_cast<MainWindow*>(Forms::find("frmMDI"));
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(logRows("Failed"), 0);
        auto* notice = window->findChild<QLabel*>("StatusNotice");
        QTRY_VERIFY(notice->isVisibleTo(window));
        QCOMPARE(BusyIndicator::shown(),
            QStringList({ "Making the scheduled backup in " + scratch.filePath("plain.txt/backups") + "..." }));
        QVERIFY2(notice->text().startsWith("Scheduled backup failed: "), qPrintable(notice->text()));
        QCOMPARE(logRows("Failed"), 1);
        QCOMPARE(Messages::shown().size(), 1); // "Access Granted" alone
    }
};

QTEST_MAIN(TestBackupSchedule)
#include "test_backupschedule.moc"
