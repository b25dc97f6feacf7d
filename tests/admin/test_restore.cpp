/*
 * Tests the backup restore screen against a temporary test database. backUpThenChange makes a
 * backup that holds a user the live database will lack, then renames the hotel and deletes that
 * user. A restore must then replace the live file and end on the login screen. Each refusal must
 * leave the live file unchanged, which is shown by a SHA-256 fingerprint taken before and after
 * and by a directory holding only the live file. File dialog and message box answers are queued
 * before the click that asks for them, and modal runs act through a zero-delay timer that fires
 * inside showModal's loop.
 */
#include "admin/adminscreens.h"
#include "data/database.h"
#include "data/databasebackup.h"
#include "data/session.h"
#include "shell/mainwindow.h"
#include "shell/shellscreens.h"
#include "testdatabase.h"
#include "toolkit/busyindicator.h"
#include "toolkit/filedialogs.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// frmRestore: choosing a backup, the check that refuses a wrong file, and the restore that ends
// in a new login on the restored database.
namespace
{

// SHA-256 of the whole file; equal fingerprints before and after mean the live database was not
// touched, byte for byte.
QByteArray fingerprint(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Caption of a named QLabel on the screen.
QString labelText(QWidget* screen, const char* name)
{
    return screen->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

void click(QWidget* screen, const char* name) { screen->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }

// Counts successful 'Restore Backup' entries in the user log.
int restoreRows()
{
    return TestDatabase::count("userlog_Table", "Activity = 'Restore Backup' AND Status = 'Successful'");
}

// A backup of the database as it stands (with "pat", a user only it will have), after which the
// hotel is renamed and pat removed.
QString backUpThenChange(const QTemporaryDir& target)
{
    // Added before the copy, so the backup holds this account and the live database, after the
    // delete below, does not; finding it at the login proves the restore.
    TestDatabase::addUser("Pat Lee", "pat", "pat-pass", "Front Office");
    // A CHIEF log-in on the backup's day, which the restore screen later shows as the backup's
    // last activity.
    TestDatabase::exec("INSERT INTO userlog_Table VALUES ('CHIEF', 'Log In', '2026-12-10', '09:00:00', 'Successful')");
    // DatabaseBackup builds the file name for the given day, and the file is placed in the
    // temporary directory.
    const QString backup = target.filePath(DatabaseBackup::fileName(QDate(2026, 12, 10)));
    // qFatal stops the whole run, since every later step needs the backup file.
    if (!DatabaseBackup::copyTo(backup))
        qFatal("no backup");
    TestDatabase::exec("UPDATE Company_Table SET HotelName = 'Renamed Later'");
    TestDatabase::exec("DELETE FROM Password_Table WHERE UserName = 'pat'");
    // Reopening reloads cached values such as the company name, so the live side now reports the
    // renamed hotel.
    Database::OpenDatabase();
    return backup;
}

} // namespace

// Both shell and admin screens are registered, because the modal restore starts from the main
// window's menu and ends on the login screen.
class TestRestore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerShellScreens();
        registerAdminScreens();
    }

    // Through the menu's modal showing: the file is chosen, its details shown, the restore
    // confirmed; the screen closes, other screens with it, and the login is shown on the
    // restored database, where nothing more opens until someone logs in.
    void modal_chooseConfirmRestore_endsInTheLoginOnTheRestoredDatabase()
    {
        TestDatabase db;
        QTemporaryDir target;
        const QString backup = backUpThenChange(target);
        // The main window supplies the menu action that opens the restore screen; the About screen
        // is opened beside it to show that the restore closes other screens.
        auto* window = Forms::load<MainWindow>("frmMDI");
        QVERIFY(window);
        Forms::showModeless("frmAbout");
        QVERIFY(Forms::isLoaded("frmAbout"));

        // Clears the record of busy messages, so only those shown during this restore are counted.
        BusyIndicator::clearShown();
        Forms::setModalBlocking(true);
        bool wasModal = false;
        QString hotel;
        QString lastActivity;
        QTimer::singleShot(0, [&] {
            QWidget* screen = Forms::find("frmRestore");
            wasModal = screen && QApplication::activeModalWidget() == screen;
            // Restore stays disabled until a backup has been chosen and has passed its checks.
            QVERIFY(!screen->findChild<QPushButton*>("cmdRestore")->isEnabled());
            // The next file dialog answers with the backup path; Choose then checks the file and
            // fills the detail labels.
            FileDialogs::setNextAnswer(backup);
            click(screen, "cmdChoose");
            hotel = labelText(screen, "lblBackupHotel");
            lastActivity = labelText(screen, "lblBackupLastActivity");
            // Queued before the click, so the confirmation asked during the restore is answered
            // Yes.
            Messages::queueAnswer(QMessageBox::Yes);
            click(screen, "cmdRestore");
        });
        // The action shows the screen modally, the timer acts inside that loop, and the restore
        // closing the screen ends the loop.
        window->findChild<QAction*>("mnuRestore")->trigger();
        // Flushes deferred deletes, so screens closed during the restore are really gone before
        // isLoaded is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Forms::setModalBlocking(false);

        QVERIFY(wasModal);
        // The checks and the copy each said what was being done while the window waited.
        const QStringList busy = BusyIndicator::shown();
        // Exactly two busy messages: one while checking the chosen file and one while copying it
        // in.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy[0], QStringLiteral("Checking the backup %1...").arg(QDir::toNativeSeparators(backup)));
        QVERIFY2(busy[1].startsWith("Restoring the backup"), qPrintable(busy[1]));
        // The hotel name read from the backup, which was made before the rename.
        QCOMPARE(hotel, QStringLiteral("Test Hotel"));
        QCOMPARE(lastActivity, QStringLiteral("10/12/2026"));
        const QVector<Messages::Shown> shown = Messages::shown();
        // Two message boxes: the Yes/No confirmation and the notice that says where the previous
        // database was kept.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].text.startsWith("Replace the hotel database with the backup of Test Hotel (last activity "
                                          "10/12/2026)?"),
            qPrintable(shown[0].text));
        QCOMPARE(shown[0].title, QStringLiteral("Restore Backup"));
        QCOMPARE(shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY2(shown[1].text.startsWith("The backup is restored. The database as it stood is kept as "),
            qPrintable(shown[1].text));

        // The restore unloads its own screen and the About screen but keeps the main window, which
        // now shows the login.
        QVERIFY(!Forms::isLoaded("frmRestore"));
        QVERIFY(!Forms::isLoaded("frmAbout"));
        QVERIFY(Forms::isLoaded("frmMDI"));
        QWidget* login = Forms::find("fmLogin");
        QVERIFY(login && login->isVisible());
        // The login list is read from the restored database, so the user taken in the backup is
        // offered again.
        QVERIFY(login->findChild<QComboBox*>("cboUserName")->findText("pat") >= 0);
        QCOMPARE(Database::CompanyName(), QStringLiteral("Test Hotel"));
        QCOMPARE(restoreRows(), 1);
        // The previous database is kept beside the live file, under a name stamped with the test
        // clock's time.
        QVERIFY(QFile::exists(QFileInfo(db.filePath()).dir().filePath("Orvik-before-restore-2026-12-13-103000.mdb")));

        // Nothing opens before the next login, which then works on the restored accounts.
        window->findChild<QAction*>("backup")->trigger();
        QVERIFY(!Forms::isLoaded("frmBackup"));
        QCOMPARE(Messages::last().text, QStringLiteral("Access Restricted to Admin.."));
        auto* names = login->findChild<QComboBox*>("cboUserName");
        // Logging in as the restored user with that user's password sets the session and the main
        // window's caption from the restored data.
        names->setCurrentIndex(names->findText("pat"));
        login->findChild<QLineEdit*>("txtpassword")->setText("pat-pass");
        click(login, "cmdOK");
        QCOMPARE(Session::currentUser(), QStringLiteral("pat"));
        QCOMPARE(Session::currentAccessType(), QStringLiteral("Front Office"));
        QCOMPARE(window->findChild<QLabel*>("Label1")->text(), QStringLiteral("Test Hotel"));
    }

    void choose_fileThatIsNoHotelDatabase_refusedWithTheReason()
    {
        TestDatabase db;
        QTemporaryDir scratch;
        const QString foreign = scratch.filePath("foreign.mdb");
        {
            // A separate SQLite connection makes a well-formed database with an unrelated table,
            // so the refusal comes from its content and not from its format.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            other.setDatabaseName(foreign);
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec("CREATE TABLE notes (body TEXT)"));
            // Closed inside the inner scope so the QSqlDatabase handle is destroyed before
            // removeDatabase, which warns while a connection to it is still in use.
            other.close();
        }
        QSqlDatabase::removeDatabase("foreign");
        const QByteArray before = fingerprint(db.filePath());

        // With modal blocking off, showModal returns at once, so the screen can be driven directly
        // afterwards.
        Forms::showModal("frmRestore");
        QWidget* screen = Forms::find("frmRestore");
        FileDialogs::setNextAnswer(foreign);
        click(screen, "cmdChoose");

        // The reason names the required table that was not found; toNativeSeparators makes the
        // path match the way the screen prints it.
        QCOMPARE(Messages::last().text,
            QStringLiteral(
                "The file %1 cannot be restored: it is not a hotel database: the table CheckIn_Table is missing.")
                .arg(QDir::toNativeSeparators(foreign)));
        QCOMPARE(Messages::last().title, QStringLiteral("Restore Backup"));
        QCOMPARE(Messages::last().icon, QMessageBox::Critical);
        // The file label returns to its empty state and Restore stays disabled.
        QCOMPARE(labelText(screen, "lblBackupFile"), QStringLiteral("No backup chosen"));
        QVERIFY(!screen->findChild<QPushButton*>("cmdRestore")->isEnabled());
        QCOMPARE(fingerprint(db.filePath()), before);
    }

    // A backup carrying a trigger of its own is refused by name, before anything changes.
    void choose_craftedBackup_refusedNamingTheObject()
    {
        TestDatabase db;
        QTemporaryDir target;
        const QString backup = backUpThenChange(target);
        {
            QSqlDatabase crafted = QSqlDatabase::addDatabase("QSQLITE", "crafted");
            crafted.setDatabaseName(backup);
            QVERIFY(crafted.open());
            QVERIFY(QSqlQuery(crafted).exec("CREATE TRIGGER tr_x AFTER INSERT ON tbl_accounts BEGIN "
                                            "INSERT INTO tbl_accounts SELECT * FROM tbl_accounts; END"));
            crafted.close();
        }
        // Same scoping as above: the handle must be gone before the connection name is removed.
        QSqlDatabase::removeDatabase("crafted");
        const QByteArray before = fingerprint(db.filePath());

        Forms::showModal("frmRestore");
        QWidget* screen = Forms::find("frmRestore");
        FileDialogs::setNextAnswer(backup);
        click(screen, "cmdChoose");

        QCOMPARE(Messages::last().text,
            QStringLiteral(
                "The backup holds a trigger, tr_x, that Vantora does not make; it was not restored, and nothing was "
                "changed."));
        // The text is shown as plain text, so the object's name appears literally and is never
        // read as markup.
        QCOMPARE(Messages::last().format, Qt::PlainText);
        QVERIFY(!screen->findChild<QPushButton*>("cmdRestore")->isEnabled());
        QCOMPARE(fingerprint(db.filePath()), before);
        // Only the live file is left, with no copy of the previous database, so the refusal came
        // before any change was made.
        QCOMPARE(QDir(QFileInfo(db.filePath()).path()).entryList(QDir::Files), QStringList { "Orvik.mdb" });
    }

    void confirm_answeredNo_changesNothing()
    {
        TestDatabase db;
        QTemporaryDir target;
        const QString backup = backUpThenChange(target);
        Forms::showModal("frmRestore");
        QWidget* screen = Forms::find("frmRestore");
        FileDialogs::setNextAnswer(backup);
        click(screen, "cmdChoose");
        // No at the confirmation leaves the screen loaded, the renamed hotel in place, no restore
        // log entry, and no copy of the old file.
        Messages::queueAnswer(QMessageBox::No);
        click(screen, "cmdRestore");

        QVERIFY(Forms::isLoaded("frmRestore"));
        QCOMPARE(Database::CompanyName(), QStringLiteral("Renamed Later"));
        QCOMPARE(restoreRows(), 0);
        QCOMPARE(QDir(QFileInfo(db.filePath()).path()).entryList(QDir::Files), QStringList { "Orvik.mdb" });
    }
};

// Builds a main function that creates the application object and runs every private slot of
// TestRestore.
QTEST_MAIN(TestRestore)
#include "test_restore.moc"
