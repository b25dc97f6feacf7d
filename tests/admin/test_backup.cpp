/*
 * Drives the database backup screen and the backup store the way a user would, then checks every
 * place a backup leaves its mark. These places are the file in the chosen folder, the last-backup
 * settings, the user-log row, the screen's labels and the message box. Each test builds its own
 * TestDatabase, so settings and log rows start empty. The clock is fixed where names and
 * timestamps are compared. The screen writes the settings on a backup but reads them only when it
 * is built, so what was recorded is checked on a second instance.
 */
#include "admin/adminscreens.h"
#include "admin/backup.h"
#include "admin/backupstore.h"
#include "admin/folderlist.h"
#include "busywriter.h"
#include "data/database.h"
#include "data/databasebackup.h"
#include "settings/appsettings.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

// An afternoon time shows up differently in each place it is recorded. The settings keep "03:04:05
// PM" in 12-hour form, the reopened screen shows "15:04" in 24-hour form without seconds, and the
// log keeps "15:04:05".
const QDateTime kThirdOfJuly(QDate(2026, 7, 3), QTime(15, 4, 5));

// Finds a label by object name and returns its text; the label must exist, because the pointer is
// used without a check.
QString labelText(QWidget* screen, const char* name)
{
    return screen->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so a stray temporary or partial file would make an exact
    // file-list comparison fail.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Counts backup rows in the user log, whatever their status.
int logRows() { return TestDatabase::count("userlog_Table", "Activity = 'Database Backup'"); }

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    // The screens are registered once, so the modal test can open the backup form through Forms by
    // its name.
    void initTestCase() { registerAdminScreens(); }

    void fileName_isMonthDayYear()
    {
        // The file name puts the month first, then the day, then the four-digit year: month 7 and
        // day 3 give "07-03-".
        QCOMPARE(DatabaseBackup::fileName(QDate(2026, 7, 3)), "Backup_Orvik-07-03-2026.mdb");
    }

    void load_withNoBackupRecorded()
    {
        TestDatabase db;
        Backup screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral("Database Backup"));
        QCOMPARE(labelText(&screen, "Label1"), QStringLiteral("BACK UP DATABSE"));
        QCOMPARE(labelText(&screen, "lblLastPath"), QStringLiteral("No Backup made previously"));
        // With nothing recorded, the date and time labels hold a single space rather than an empty
        // string.
        QCOMPARE(labelText(&screen, "lblLastDate"), QStringLiteral(" "));
        QCOMPARE(labelText(&screen, "lblLastTime"), QStringLiteral(" "));
    }

    // The backup goes to the folder the picker holds; the next opening shows what was recorded.
    void backUp_fromTheScreen_recordsAndShowsItAtTheNextOpening()
    {
        TestDatabase db(kThirdOfJuly);
        QTemporaryDir target;
        QDir(target.path()).mkdir("backups");
        Backup screen;
        auto* folders = screen.findChild<FolderList*>("Dir1");
        QVERIFY(folders->setPath(target.path()));
        // The hidden File1 edit mirrors the picker's current folder in native separators; the save
        // button reads its folder from the picker state.
        QCOMPARE(screen.findChild<QLineEdit*>("File1")->text(), QDir::toNativeSeparators(target.path()));
        QVERIFY(screen.findChild<QLineEdit*>("File1")->isHidden());
        const auto found = folders->findItems("backups", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // Emitting itemActivated stands in for a double-click, which moves the picker into that
        // subfolder and updates File1.
        emit folders->itemActivated(found.first());
        const QString folder = target.filePath("backups");
        QCOMPARE(screen.findChild<QLineEdit*>("File1")->text(), QDir::toNativeSeparators(folder));

        screen.findChild<QPushButton*>("cmdSave")->click();

        QCOMPARE(Messages::last().text, QStringLiteral("BackUp Process Over"));
        QCOMPARE(Messages::last().title, QStringLiteral("Backup"));
        QCOMPARE(Messages::last().icon, QMessageBox::Information);
        QCOMPARE(filesIn(folder), QStringList { "Backup_Orvik-07-03-2026.mdb" });
        const QString expectedPath = QDir::toNativeSeparators(folder + "/Backup_Orvik-07-03-2026.mdb");
        QCOMPARE(AppSettings::value("BackupPath"), expectedPath);
        // The date setting is stored as month, day and two-digit year separated by " - ", which is
        // a different format from the one the label later shows.
        QCOMPARE(AppSettings::value("BackupDate"), QStringLiteral("07 - 03 - 26"));
        QCOMPARE(AppSettings::value("BackupTime"), QStringLiteral("03:04:05 PM"));
        QCOMPARE(TestDatabase::count("userlog_Table",
                     "UserName = 'CHIEF' AND Activity = 'Database Backup' AND LogDate = '2026-07-03' AND "
                     "LogTime = '15:04:05' AND Status = 'Successful'"),
            1);
        QVERIFY(screen.findChild<QPushButton*>("cmdSave")->isEnabled());
        const QPalette heading = screen.findChild<QLabel*>("Label1")->palette();
        // A successful backup recolours the heading green with yellow text.
        QCOMPARE(heading.color(QPalette::Window), QColor(0, 255, 0));
        QCOMPARE(heading.color(QPalette::WindowText), QColor(255, 255, 0));
        // The open screen keeps showing what it read at load time; only a new instance picks up
        // the new settings.
        QCOMPARE(labelText(&screen, "lblLastPath"), QStringLiteral("No Backup made previously"));

        Backup reopened;
        QCOMPARE(labelText(&reopened, "lblLastPath"), expectedPath);
        // The label reformats the stored "07 - 03 - 26" as day/month/four-digit year, giving
        // "03/07/2026".
        QCOMPARE(labelText(&reopened, "lblLastDate"), QStringLiteral("03/07/2026"));
        QCOMPARE(labelText(&reopened, "lblLastTime"), QStringLiteral("15:04"));
    }

    void backUp_twiceOnOneDay_leavesOneFile_theLaterCopy()
    {
        TestDatabase db(kThirdOfJuly);
        QTemporaryDir target;
        QString path;
        QVERIFY(BackupStore::backUp(target.path(), &path));
        TestDatabase::exec("INSERT INTO tbl_accounts VALUES ('Expense', 'E1', '2026-07-03', 'n', 'later', 9)");
        // Same day, same name: the second call replaces the first file instead of adding a second
        // one, yet both calls log a row.
        QVERIFY(BackupStore::backUp(target.path(), &path));

        QCOMPARE(filesIn(target.path()), QStringList { "Backup_Orvik-07-03-2026.mdb" });
        QCOMPARE(logRows(), 2);
        // attach returns an error text that is empty on success; after this the counts below read
        // from the backup copy.
        QVERIFY(Database::attach(path).isEmpty());
        // Finding the row inserted between the two backups proves the surviving file is the later
        // copy.
        QCOMPARE(TestDatabase::count("tbl_accounts", "purpose = 'later'"), 1);
    }

    // Another connection commits rows ten at a time while the copy is taken: the copy holds whole
    // transactions only, passes the integrity check and opens as the hotel's database.
    void backUp_whileAnotherConnectionWrites_restoresToASoundDatabase()
    {
        TestDatabase db;
        QTemporaryDir target;
        QString path;
        QString error;
        bool made = false;
        int commitsBefore = 0;
        {
            BusyWriter writer(db.filePath());
            QVERIFY(!writer.failed());
            // Commits counted before the backup starts set the lower bound on how many rows the
            // copy must hold.
            commitsBefore = writer.commits();
            made = BackupStore::backUp(target.path(), &path, &error);
            // The short pause lets the writer commit again after the copy, so the check that
            // commits grew shows the writes really overlapped the backup.
            QThread::msleep(50);
            writer.stop();
            QVERIFY(!writer.failed());
            // If the writer had stalled, the copy would trivially be consistent, so this check
            // guards the meaning of the test.
            QVERIFY(writer.commits() > commitsBefore);
        }
        QVERIFY2(made, qPrintable(error));

        // The copy is placed at the relative path and name the program expects of its live
        // database before it is attached.
        const QString restored = QDir(target.path()).filePath("database/Orvik.mdb");
        QVERIFY(QDir().mkpath(QFileInfo(restored).path()));
        QVERIFY(QFile::copy(path, restored));
        QCOMPARE(Database::attach(restored), QString());
        QCOMPARE(TestDatabase::scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        const int rows = TestDatabase::count("tbl_accounts");
        QVERIFY(rows >= commitsBefore * 10);
        // The writer commits ten rows at a time, so any total that is not a multiple of ten would
        // mean a transaction was split by the copy.
        QCOMPARE(rows % 10, 0);
    }

    // Tests run as root, who may write into any folder whatever its permissions: the folders here
    // cannot be written by anyone (a path under a regular file; /proc, where no file can be made).
    void backUp_intoAFolderThatCannotBeWritten_reportedAndNothingRecorded_data()
    {
        QTest::addColumn<bool>("underAFile");
        QTest::newRow("path under a regular file") << true;
        QTest::newRow("/proc") << false;
    }
    void backUp_intoAFolderThatCannotBeWritten_reportedAndNothingRecorded()
    {
        QFETCH(bool, underAFile);
        TestDatabase db(kThirdOfJuly);
        QTemporaryDir scratch;
        QFile plain(scratch.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // Two folders that cannot be written: a path under a regular file fails with "Not a
        // directory", and /proc refuses to create the file.
        const QString folder = underAFile ? scratch.filePath("plain.txt/backups") : QStringLiteral("/proc");

        QString path;
        QString error;
        QVERIFY(!BackupStore::backUp(folder, &path, &error));
        // The error begins with the target folder in native separators, and the operating system's
        // reason follows it.
        QVERIFY2(error.startsWith("The backup " + QDir::toNativeSeparators(folder)), qPrintable(error));
        QVERIFY2(error.contains(underAFile ? "Not a directory" : "No such file"), qPrintable(error));
        QCOMPARE(AppSettings::value("BackupPath"), QString());
        QCOMPARE(AppSettings::value("BackupDate"), QString());
        QCOMPARE(AppSettings::value("BackupTime"), QString());
        QCOMPARE(logRows(), 0);
        // Only the plain file remains in scratch, so a failed backup leaves no partial file or
        // folder behind.
        QCOMPARE(filesIn(scratch.path()), QStringList { "plain.txt" });
    }

    void backUp_failureOnTheScreen_isShownNotCalledOver()
    {
        TestDatabase db;
        Backup screen;
        QVERIFY(screen.findChild<FolderList*>("Dir1")->setPath("/proc"));
        screen.findChild<QPushButton*>("cmdSave")->click();
        // A failure shows the store's error text with a critical icon instead of the success text,
        // and leaves the button usable for another try.
        QVERIFY2(Messages::last().text.startsWith("The backup "), qPrintable(Messages::last().text));
        QCOMPARE(Messages::last().title, QStringLiteral("Backup"));
        QCOMPARE(Messages::last().icon, QMessageBox::Critical);
        QVERIFY(screen.findChild<QPushButton*>("cmdSave")->isEnabled());
        QCOMPARE(logRows(), 0);
    }

    // The lists start in the process's current folder. Choosing another volume moves them to its
    // root; a volume that cannot be read leaves everything as it was. (The volumes here are folders
    // put into the list, so the test does not depend on what this machine has mounted.)
    void picker_startsInTheCurrentFolder_volumeChangeMovesToItsRoot()
    {
        TestDatabase db;
        QTemporaryDir start;
        QTemporaryDir otherVolume;
        const QString previous = QDir::currentPath();
        // The screen reads the process's current folder while it is being built, so the folder is
        // switched only around construction and then restored.
        QVERIFY(QDir::setCurrent(start.path()));
        Backup screen;
        QDir::setCurrent(previous);
        auto* drives = screen.findChild<QComboBox*>("Drive1");
        auto* folders = screen.findChild<FolderList*>("Dir1");
        auto* chosen = screen.findChild<QLineEdit*>("File1");
        QCOMPARE(QDir(folders->path()).canonicalPath(), QDir(start.path()).canonicalPath());
        // Each combo entry carries the root path of a volume in its data; the initial choice is
        // the volume holding the start folder.
        QCOMPARE(drives->currentData().toString(), QStorageInfo(start.path()).rootPath());

        const QString root = QDir::cleanPath(otherVolume.path());
        // A folder added as a volume entry lets the test choose a "volume" whose root it controls.
        drives->addItem(root, root);
        drives->setCurrentIndex(drives->count() - 1);
        QCOMPARE(folders->path(), root);
        QCOMPARE(chosen->text(), QDir::toNativeSeparators(root));
        QCOMPARE(folders->currentItem()->data(FolderList::PathRole).toString(), root);

        // An entry whose path does not exist acts as a volume that is not ready.
        drives->addItem("not ready", otherVolume.filePath("missing"));
        drives->setCurrentIndex(drives->count() - 1);
        QCOMPARE(folders->path(), root);
        QCOMPARE(chosen->text(), QDir::toNativeSeparators(root));
        // After the refused change, the combo goes back to the entry for the volume that holds the
        // current folder, not to the entry selected before.
        QCOMPARE(drives->currentData().toString(), QStorageInfo(root).rootPath());
    }

    void modal_backUpThenCancel_unloadsTheScreen()
    {
        TestDatabase db(kThirdOfJuly);
        QTemporaryDir target;
        // With modal blocking on, showModal runs a nested loop; the zero-delay timer fires inside
        // that loop, while the form is the active modal window.
        Forms::setModalBlocking(true);
        bool wasModal = false;
        QTimer::singleShot(0, [&] {
            QWidget* screen = Forms::find("frmBackup");
            wasModal = screen && QApplication::activeModalWidget() == screen;
            // Because screen is dereferenced without a check, a form that failed to open would
            // crash here instead of failing the wasModal check.
            screen->findChild<FolderList*>("Dir1")->setPath(target.path());
            screen->findChild<QPushButton*>("cmdSave")->click();
            screen->findChild<QPushButton*>("cmdCancel")->click();
        });
        Forms::showModal("frmBackup");
        // Cancel unloads the form with a deferred delete, which must be delivered before isLoaded
        // can report it gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Forms::setModalBlocking(false);
        QVERIFY(wasModal);
        QCOMPARE(Messages::last().text, QStringLiteral("BackUp Process Over"));
        QCOMPARE(filesIn(target.path()), QStringList { "Backup_Orvik-07-03-2026.mdb" });
        QVERIFY(!Forms::isLoaded("frmBackup"));
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the modal loop need.
QTEST_MAIN(TestBackup)
#include "test_backup.moc"
