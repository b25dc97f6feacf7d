/*
 * Tests the start-up path: the splash screen, the login form, the welcome window, the first-run
 * dialog and the choice and preparation of the database file. Screens are loaded by name through
 * Forms and driven through their child widgets. The splash is stepped with explicit advance()
 * calls, and logins use the name combo, password box and OK button. Results are read from
 * Messages, Session and the user log table of a TestDatabase that most tests create on the stack.
 * The class has no init or cleanup, so state left in Session or Forms carries into the next test
 * unless a test resets it.
 */
#include "data/database.h"
#include "data/passwordcipher.h"
#include "data/passwords.h"
#include "data/session.h"
#include "settings/appsettings.h"
#include "shell/firstrun.h"
#include "shell/mainwindow.h"
#include "shell/shellactions.h"
#include "shell/shellscreens.h"
#include "shell/splash.h"
#include "shell/startup.h"
#include "shell/welcome.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Start-up: splash, login and welcome, driven through their widgets.
class TestStartScreens : public QObject
{
    Q_OBJECT
private slots:
    // Registers the shell screens once, so Forms can load each of them by name in every test.
    void initTestCase() { registerShellScreens(); }

    void splash_showsHotelAndStatusWords();
    void splash_handsOverToLoginAfter66Ticks();

    void login_listsUsersSortedWithNoneChosen();
    void login_refusals_data();
    void login_refusals();
    void login_rightPassword_grantsAndLogsIn();
    void login_enterInPasswordBox_logsIn();
    void login_twoRowsOneName_grantsEachMatchingRow();
    void login_oldCipherForm_acceptedThenHashed();
    void login_newFormCannotBeStored_reportedAndLoginGoesOn();
    void startUp_lockedFile_reportedOnceThenUsersReadWhenFree();
    void login_lockedFileAtLogIn_reportedNotRefused();
    void login_cancelAtStartUp_endsProgram();
    void login_cancelAfterLogOff_keepsRunning();

    void welcome_namesUserAndRisesToFullHeight();
    void welcome_keyPressDuringRiseCloses();

    void firstRun_refusesIncompleteEntries_data();
    void firstRun_refusesIncompleteEntries();
    void startup_passwordFromEnvironment_createsDatabase();
    void startup_databaseSetForThisDesk_usedWithoutOption();

private:
    static QWidget* showLogin();
    static void chooseAndType(QWidget* login, const QString& user, const QString& password);
    static QStringList shownTexts();
};

// Shows the login form modeless, so the call returns and the test can drive it.
QWidget* TestStartScreens::showLogin()
{
    Forms::showModeless(QStringLiteral("fmLogin"));
    return Forms::find(QStringLiteral("fmLogin"));
}

// findText returns -1 for a name missing from the list, and setCurrentIndex(-1) leaves nothing
// chosen. The "no name chosen" row relies on this. The password is set directly, without key
// events.
void TestStartScreens::chooseAndType(QWidget* login, const QString& user, const QString& password)
{
    auto* names = login->findChild<QComboBox*>(QStringLiteral("cboUserName"));
    names->setCurrentIndex(names->findText(user));
    login->findChild<QLineEdit*>(QStringLiteral("txtpassword"))->setText(password);
}

// Collects the text of every recorded box in order, so a test can compare the whole sequence at
// once.
QStringList TestStartScreens::shownTexts()
{
    QStringList texts;
    for (const auto& box : Messages::shown())
        texts << box.text;
    return texts;
}

void TestStartScreens::splash_showsHotelAndStatusWords()
{
    TestDatabase db;
    Forms::showModeless(QStringLiteral("frmSplash"));
    auto* splash = Forms::load<Splash>(QStringLiteral("frmSplash"));
    QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("Test Hotel"));
    // The login form is already loaded but stays disabled while the splash runs.
    QVERIFY(!Forms::find(QStringLiteral("fmLogin"))->isEnabled());
    auto* progress = splash->findChild<QProgressBar*>(QStringLiteral("PB"));
    auto* status = splash->findChild<QLabel*>(QStringLiteral("Label2"));
    QCOMPARE(progress->value(), 1);

    // Only the listed ticks are checked; ticks 24 to 32 and 34 to 51 are not compared.
    const QMap<int, QString> expected { { 13, "Loading Personal Settings" }, { 22, "Loading Personal Settings" },
        { 23, "Applying Your Personal Settings" }, { 33, "Loading Database" }, { 52, "Loading Database" },
        { 53, "Please wait ...." } };
    for (int tick = 1; tick <= 53; ++tick) {
        splash->advance();
        // Each tick adds 3 to a start of 1, so tick 13 gives 40 and tick 53 gives 160.
        QCOMPARE(progress->value(), 1 + 3 * tick);
        if (tick < 13)
            QCOMPARE(status->text(), QString());
        if (expected.contains(tick))
            QCOMPARE(status->text(), expected.value(tick));
    }
}

void TestStartScreens::splash_handsOverToLoginAfter66Ticks()
{
    TestDatabase db;
    Forms::showModeless(QStringLiteral("frmSplash"));
    // QPointer turns null once the splash is deleted, which the final check waits for.
    QPointer<Splash> splash = Forms::load<Splash>(QStringLiteral("frmSplash"));
    // The loop stops at 65 ticks, one short of the hand-over.
    for (int tick = 1; tick < 66; ++tick)
        splash->advance();
    QVERIFY(!Forms::find(QStringLiteral("fmLogin"))->isVisible());
    splash->advance();
    // The 66th tick brings the bar to 1 + 3 × 66 = 199.
    QCOMPARE(splash->findChild<QProgressBar*>(QStringLiteral("PB"))->value(), 199);
    QWidget* login = Forms::find(QStringLiteral("fmLogin"));
    QVERIFY(login->isVisible());
    QVERIFY(login->isEnabled());
    // QTRY_VERIFY keeps processing events until the deferred deletion of the splash happens.
    QTRY_VERIFY(splash.isNull());
}

void TestStartScreens::login_listsUsersSortedWithNoneChosen()
{
    TestDatabase db;
    // The combo lists the second argument, the login name. The test expects the chief account,
    // then the two added names.
    TestDatabase::addUser(QStringLiteral("Mei Ling"), QStringLiteral("mei"), QStringLiteral("x"), "Front Office");
    TestDatabase::addUser(QStringLiteral("Arun"), QStringLiteral("arun"), QStringLiteral("x"), "Personnel");
    auto* names = showLogin()->findChild<QComboBox*>(QStringLiteral("cboUserName"));
    QCOMPARE(names->count(), 3);
    QCOMPARE(names->itemText(0), QStringLiteral("CHIEF"));
    // The chief account comes before the lowercase names, an order matching a case-sensitive
    // comparison where uppercase letters sort first.
    QCOMPARE(names->itemText(1), QStringLiteral("arun"));
    QCOMPARE(names->itemText(2), QStringLiteral("mei"));
    QCOMPARE(names->currentIndex(), -1);
}

// "case counts" differs from the right password only in letter case. "removed" names an account
// deleted after the list was read, so it is still offered.
void TestStartScreens::login_refusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("no name chosen") << QString() << "chief-secret"
                                    << "Select User Name"
                                    << "Error";
    QTest::newRow("wrong password") << "CHIEF"
                                    << "wrong"
                                    << "Incorrect Password"
                                    << "Error";
    QTest::newRow("case counts") << "CHIEF"
                                 << "CHIEF-SECRET"
                                 << "Incorrect Password"
                                 << "Error";
    QTest::newRow("removed since the list was read") << "gone"
                                                     << "x"
                                                     << "Incorrect Password"
                                                     << "Error";
}

void TestStartScreens::login_refusals()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, title);
    TestDatabase db;
    // Added before the login form reads its list, so the name is offered, then deleted before OK
    // is pressed.
    TestDatabase::addUser(QStringLiteral("Gone"), QStringLiteral("gone"), QStringLiteral("x"), "Administrator");
    QWidget* login = showLogin();
    TestDatabase::exec(QStringLiteral("DELETE FROM Password_Table WHERE UserName = 'gone'"));
    Database::OpenDatabase();
    Session::setCurrentAccessType(QStringLiteral("Administrator")); // left over from an earlier login
    chooseAndType(login, user, password);

    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);

    // Exactly one box appears: the refusal, with no grant before it.
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, message);
    QCOMPARE(Messages::last().title, title);
    QCOMPARE(Messages::last().icon, QMessageBox::Information);
    QVERIFY(login->isVisible());
    // A refusal leaves the login visible and keeps the typed password, opens no main window and
    // writes no log row.
    QCOMPARE(login->findChild<QLineEdit*>(QStringLiteral("txtpassword"))->text(), password);
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmMDI")));
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table")), 0);
}

void TestStartScreens::login_rightPassword_grantsAndLogsIn()
{
    TestDatabase db;
    QWidget* login = showLogin();
    chooseAndType(login, QStringLiteral("CHIEF"), QString::fromLatin1(TestDatabase::kChiefPassword));
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);

    QCOMPARE(shownTexts(), QStringList { QStringLiteral("Access Granted") });
    QCOMPARE(Messages::last().title, QStringLiteral("Correct"));
    QCOMPARE(Session::currentUser(), QStringLiteral("CHIEF"));
    QCOMPARE(Session::currentAccessType(), QStringLiteral("Administrator"));
    QVERIFY(!login->isVisible());
    auto* mainWindow = Forms::load<MainWindow>(QStringLiteral("frmMDI"));
    QVERIFY(mainWindow->isVisible());
    QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Vantora"));
    QCOMPARE(mainWindow->statusPanel(1)->text(), QStringLiteral("User Name :- CHIEF"));
    QVERIFY(Forms::find(QStringLiteral("frmWelcome"))->isVisible());
    // The condition matches every column of the row: user, activity, day, time and status.
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"),
                 QStringLiteral("UserName = 'CHIEF' AND Activity = 'Log In' AND LogDate = "
                                "'2026-12-13' AND LogTime = '10:30:00' AND Status = 'Successful'")),
        1);
}

void TestStartScreens::login_enterInPasswordBox_logsIn()
{
    TestDatabase db;
    QWidget* login = showLogin();
    chooseAndType(login, QStringLiteral("CHIEF"), QString::fromLatin1(TestDatabase::kChiefPassword));
    // Return in the password box logs in just as OK does, writing the same one log row.
    QTest::keyClick(login->findChild<QLineEdit*>(QStringLiteral("txtpassword")), Qt::Key_Return);
    QCOMPARE(shownTexts(), QStringList { QStringLiteral("Access Granted") });
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table")), 1);
}

// Both rows with the same login name and the same password are granted, so two boxes appear. The
// access type left in the session is that of the row added second.
void TestStartScreens::login_twoRowsOneName_grantsEachMatchingRow()
{
    TestDatabase db;
    TestDatabase::addUser(QStringLiteral("Desk A"), QStringLiteral("desk"), QStringLiteral("pw"), "Front Office");
    TestDatabase::addUser(QStringLiteral("Desk B"), QStringLiteral("desk"), QStringLiteral("pw"), "Personnel");
    QWidget* login = showLogin();
    chooseAndType(login, QStringLiteral("desk"), QStringLiteral("pw"));
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(shownTexts(), (QStringList { QStringLiteral("Access Granted"), QStringLiteral("Access Granted") }));
    QCOMPARE(Session::currentAccessType(), QStringLiteral("Personnel"));

    // A second row whose password differs stops the login.
    Forms::unloadAll();
    Messages::clearShown();
    // A third row under the same name with a different password makes the same attempt end in a
    // refusal after the two grants.
    TestDatabase::addUser(QStringLiteral("Desk C"), QStringLiteral("desk"), QStringLiteral("other"), "Administrator");
    Database::OpenDatabase();
    login = showLogin();
    chooseAndType(login, QStringLiteral("desk"), QStringLiteral("pw"));
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(shownTexts(),
        (QStringList { QStringLiteral("Access Granted"), QStringLiteral("Access Granted"),
            QStringLiteral("Incorrect Password") }));
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table")), 1); // only the first login
}

void TestStartScreens::login_oldCipherForm_acceptedThenHashed()
{
    TestDatabase db;
    // The password is stored in the older EncodePassword form. A successful login must replace it
    // with a hash that still matches.
    TestDatabase::exec(QStringLiteral("INSERT INTO Password_Table VALUES ('Old Hand', 'old', ?, 'Front Office')"),
        { EncodePassword(QStringLiteral("Sesame1")) });
    QWidget* login = showLogin();
    chooseAndType(login, QStringLiteral("old"), QStringLiteral("Sesame1"));
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(Messages::last().text, QStringLiteral("Access Granted"));
    const QString stored
        = TestDatabase::scalar(QStringLiteral("SELECT Pass FROM Password_Table WHERE UserName = 'old'")).toString();
    QVERIFY(Passwords::isHash(stored));
    QVERIFY(Passwords::matches(stored, QStringLiteral("Sesame1")));
}

void TestStartScreens::login_newFormCannotBeStored_reportedAndLoginGoesOn()
{
    TestDatabase db;
    const QString oldForm = EncodePassword(QStringLiteral("Sesame1"));
    TestDatabase::exec(
        QStringLiteral("INSERT INTO Password_Table VALUES ('Old Hand', 'old', ?, 'Front Office')"), { oldForm });
    QWidget* login = showLogin();
    chooseAndType(login, QStringLiteral("old"), QStringLiteral("Sesame1"));
    // Hashing is made to fail only around the click and is restored right after, so later tests
    // hash normally.
    Passwords::failHashingForTests(true);
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    Passwords::failHashingForTests(false);

    // The grant comes first. A warning naming the account follows, the old stored form stays
    // unchanged, and the login still completes with one log row.
    QCOMPARE(shownTexts().first(), QStringLiteral("Access Granted"));
    QVERIFY(
        shownTexts().at(1).startsWith(QStringLiteral("The password of old could not be stored in its safer form: ")));
    QCOMPARE(Messages::shown().at(1).icon, QMessageBox::Warning);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT Pass FROM Password_Table WHERE UserName = 'old'")).toString(),
        oldForm);
    QCOMPARE(Session::currentUser(), QStringLiteral("old"));
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table")), 1);
}

// Another program holds the file locked while the program starts: one message names the table
// and the reason, and no empty list of users stands in for the real one.
void TestStartScreens::startUp_lockedFile_reportedOnceThenUsersReadWhenFree()
{
    TestDatabase db;
    // The file is locked before the splash loads, so reading the users meets the lock.
    FileLock lock(db.filePath());
    Forms::showModeless(QStringLiteral("frmSplash"));
    QPointer<Splash> splash = Forms::load<Splash>(QStringLiteral("frmSplash"));
    QCOMPARE(Messages::shown().size(), 1);
    QVERIFY2(Messages::last().text.startsWith(QStringLiteral("The hotel database could not be read: table ")),
        qPrintable(Messages::last().text));
    QVERIFY(Messages::last().text.contains(QStringLiteral("locked")));
    QCOMPARE(Messages::last().icon, QMessageBox::Critical);
    // The hotel name stays empty while the file cannot be read.
    QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QString());

    // Once the lock is released, the 66 ticks lead to the login with the real user list, and no
    // second message appears.
    lock.release();
    for (int tick = 1; tick <= 66; ++tick)
        splash->advance();
    QWidget* login = Forms::find(QStringLiteral("fmLogin"));
    QVERIFY(login->isVisible());
    QCOMPARE(login->findChild<QComboBox*>(QStringLiteral("cboUserName"))->itemText(0), QStringLiteral("CHIEF"));
    QCOMPARE(Messages::shown().size(), 1);
}

// The account rows cannot be read when OK is pressed: the clerk is told so, not that the
// password is wrong, and nobody is logged in.
void TestStartScreens::login_lockedFileAtLogIn_reportedNotRefused()
{
    TestDatabase db;
    QWidget* login = showLogin();
    chooseAndType(login, QStringLiteral("CHIEF"), QString::fromLatin1(TestDatabase::kChiefPassword));
    // Cleared so the check inside the block shows that no login happened, rather than a value left
    // by an earlier test.
    Session::setCurrentUser(QString());
    {
        FileLock lock(db.filePath());
        QVERIFY(!Database::OpenDatabase()); // a screen opened meanwhile met the lock
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        // The only box is the read-error prefix followed by Database::lastError(). No "Incorrect
        // Password" appears.
        QVERIFY2(shownTexts()
                == QStringList { QStringLiteral("The hotel database could not be read: ") + Database::lastError() },
            qPrintable(shownTexts().join(QLatin1Char('|'))));
        QCOMPARE(Session::currentUser(), QString());
        QVERIFY(!Forms::isLoaded(QStringLiteral("frmMDI")));
    }
    // The lock ended with its scope. Pressing OK again grants access without an explicit reopen,
    // so the rows are read again when OK is pressed.
    Messages::clearShown();
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList { QStringLiteral("Access Granted") });
}

void TestStartScreens::login_cancelAtStartUp_endsProgram()
{
    TestDatabase db;
    int ended = 0;
    // The end handler is replaced by a counter, then cleared before the checks, so a failing
    // QCOMPARE cannot leave the counter installed.
    ShellActions::setEndHandler([&ended] { ++ended; });
    QPointer<QWidget> login = showLogin();
    // No main window is loaded, so this is a cancel at start-up, which must end the program once.
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    ShellActions::setEndHandler({});
    QCOMPARE(ended, 1);
    QTRY_VERIFY(login.isNull());
}

void TestStartScreens::login_cancelAfterLogOff_keepsRunning()
{
    TestDatabase db;
    int ended = 0;
    ShellActions::setEndHandler([&ended] { ++ended; });
    Forms::load(QStringLiteral("frmMDI")); // left loaded by a log-off from the side bar
    QWidget* login = showLogin();
    // Escape is pressed with the main window loaded; the handler must not be called.
    QTest::keyClick(login, Qt::Key_Escape);
    ShellActions::setEndHandler({});
    QCOMPARE(ended, 0);
}

void TestStartScreens::welcome_namesUserAndRisesToFullHeight()
{
    TestDatabase db;
    Session::setCurrentUser(QStringLiteral("mei"));
    Forms::showModal(QStringLiteral("frmWelcome"));
    auto* welcome = Forms::load<Welcome>(QStringLiteral("frmWelcome"));
    QCOMPARE(welcome->windowTitle(), QStringLiteral("mei"));
    QCOMPARE(welcome->findChild<QLabel*>(QStringLiteral("lbl_user"))->text(), QStringLiteral("mei"));
    QCOMPARE(welcome->findChild<QLabel*>(QStringLiteral("lbl_time"))->text(), QStringLiteral("Login at:10:30"));
    QCOMPARE(welcome->findChild<QLabel*>(QStringLiteral("lbl_day"))->text(), QStringLiteral("Today:13/12/2026"));
    QVERIFY(welcome->isRising());
    // The bottom edge is recorded while the window is still rising. It must stay within 1 pixel,
    // so the window grows upward.
    const int bottom = welcome->geometry().bottom();
    QTRY_VERIFY(!welcome->isRising());
    QVERIFY(welcome->height() >= 130);
    QVERIFY(welcome->findChild<QWidget*>(QStringLiteral("Picture1"))->isVisible());
    QVERIFY2(qAbs(welcome->geometry().bottom() - bottom) <= 1,
        qPrintable(QStringLiteral("%1 vs %2").arg(welcome->geometry().bottom()).arg(bottom)));
}

void TestStartScreens::welcome_keyPressDuringRiseCloses()
{
    TestDatabase db;
    Forms::showModal(QStringLiteral("frmWelcome"));
    QPointer<QWidget> welcome = Forms::find(QStringLiteral("frmWelcome"));
    // Any key pressed during the rise closes the welcome window and unloads it.
    QTest::keyClick(welcome.data(), Qt::Key_Space);
    QTRY_VERIFY(welcome.isNull());
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmWelcome")));
}

// An empty name and one of spaces only are both refused as missing. Passwords differing only in
// letter case count as different. The accepted row expects no message text and an accepted result.
void TestStartScreens::firstRun_refusesIncompleteEntries_data()
{
    QTest::addColumn<QString>("hotel");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << ""
                             << "pw"
                             << "pw"
                             << "Enter the hotel's name";
    QTest::newRow("blank name") << "   "
                                << "pw"
                                << "pw"
                                << "Enter the hotel's name";
    QTest::newRow("no password") << "Inn"
                                 << ""
                                 << ""
                                 << "Enter a password";
    QTest::newRow("differing") << "Inn"
                               << "pw"
                               << "pW"
                               << "The two passwords differ";
    QTest::newRow("accepted") << "Inn"
                              << "pw"
                              << "pw"
                              << "";
}

void TestStartScreens::firstRun_refusesIncompleteEntries()
{
    QFETCH(QString, hotel);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QString, message);
    // Test mode is switched on for this test only and off again at its end.
    Messages::setTestMode(true);
    FirstRun dialog;
    dialog.findChild<QLineEdit*>(QStringLiteral("txtHotelName"))->setText(hotel);
    dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(password);
    dialog.findChild<QLineEdit*>(QStringLiteral("txtConfirm"))->setText(again);
    // confirm() is called directly, without clicking a button.
    dialog.confirm();
    QCOMPARE(Messages::last().text, message);
    QCOMPARE(dialog.result() == QDialog::Accepted, message.isEmpty());
    Messages::setTestMode(false);
}

void TestStartScreens::startup_passwordFromEnvironment_createsDatabase()
{
    QTemporaryDir dir;
    // The file lies in a "database" folder that does not exist yet. An empty result from
    // prepareDatabase means success.
    const QString path = dir.filePath(QStringLiteral("database/Orvik.mdb"));
    qputenv("VANTORA_ADMIN_PASSWORD", "from-env");
    // Starts as true, so the check further down proves that prepareDatabase writes false.
    bool cancelled = true;
    QCOMPARE(Startup::prepareDatabase(path, &cancelled), QString());
    // Read once and gone: no program started later inherits it, not even for an existing file.
    QVERIFY(!qEnvironmentVariableIsSet("VANTORA_ADMIN_PASSWORD"));
    // A second value is set before preparing the now existing file. The stored password must still
    // match the first value only.
    qputenv("VANTORA_ADMIN_PASSWORD", "again");
    Database::detach();
    QCOMPARE(Startup::prepareDatabase(path, &cancelled), QString());
    QVERIFY(!qEnvironmentVariableIsSet("VANTORA_ADMIN_PASSWORD"));
    QVERIFY(!cancelled);
    QVERIFY(Database::OpenDatabase());
    QVERIFY(Passwords::matches(TestDatabase::scalar(QStringLiteral("SELECT Pass FROM Password_Table")).toString(),
        QStringLiteral("from-env")));
    // With --database given, the path that follows it is returned unchanged.
    QCOMPARE(Startup::databasePath({ QStringLiteral("vantora"), QStringLiteral("--database"), path }), path);
    Database::detach();
}

// A desk set once to the shared server database; --database still wins.
void TestStartScreens::startup_databaseSetForThisDesk_usedWithoutOption()
{
    QTemporaryDir dir;
    // Settings go to a file in the temporary folder. useFile({}) at the end undoes this for later
    // tests.
    AppSettings::useFile(dir.filePath(QStringLiteral("settings.ini")));
    const QString shared = QStringLiteral("postgresql://desk2@dbhost:5433/orvik");
    // With no option and no setting, the default file path is used. Storing a Database setting
    // replaces it, and --database wins over both.
    QCOMPARE(Startup::databasePath({ QStringLiteral("vantora") }), Database::defaultFilePath());
    AppSettings::setValue(QStringLiteral("Database"), shared);
    QCOMPARE(Startup::databasePath({ QStringLiteral("vantora") }), shared);
    const QString file = dir.filePath(QStringLiteral("Orvik.mdb"));
    QCOMPARE(Startup::databasePath({ QStringLiteral("vantora"), QStringLiteral("--database"), file }), file);
    AppSettings::useFile({});
}

QTEST_MAIN(TestStartScreens)
#include "test_startscreens.moc"
