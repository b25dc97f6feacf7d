/*
 * Tests the main window and everything around it: which entries each access type gets at login,
 * logging off by the menu, the side bar or the tray, the entries kept for CHIEF, exiting, skins,
 * the background picture, and a session ended at another desk. Program screens are declared once
 * before any test. Each test gets a fresh database with four users of different access types, and
 * cleanup drops it and runs pending unloads. Answers to questions are queued through Messages. The
 * private helpers look the main window and its actions up through Forms on every call, so each
 * check sees the window as it is at that moment.
 */
#include "folio/taxes.h"
#include "programscreens.h"
#include "shell/mainwindow.h"
#include "shell/shellscreens.h"
#include "shell/sidebar.h"
#include "shell/skins.h"
#include "shell/systrayicon.h"
#include "shelltesting.h"
#include "toolkit/messages.h"
#include "toolkit/modalloops.h"
#include "toolkit/programs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace ShellTesting;

namespace
{

// Another part's screen as a log-off meets it: it asks a question or offers a menu, and goes on
// with its own widgets once the answer is back.
class AskingScreen : public QDialog
{
public:
    // Counts destroyed instances, so a log-off can be checked to close the screen exactly once.
    // The test resets it before use.
    static inline int destroyedCount = 0;
    static inline QStringList answers; // written by each handler that went on after its answer

    // The Ask button waits on a yes/no question and the Menu button on a popup menu run through
    // ModalLoops. Each handler records its outcome only after that wait returns, so an entry in
    // answers shows that the handler went on after the log-off ended the wait.
    AskingScreen()
    {
        setObjectName(QStringLiteral("frmAsking"));
        m_said = new QLabel(this);
        auto* ask = new QPushButton(QStringLiteral("Ask"), this);
        ask->setObjectName(QStringLiteral("cmdAsk"));
        auto* offer = new QPushButton(QStringLiteral("Menu"), this);
        offer->setObjectName(QStringLiteral("cmdMenu"));
        // Without a layout both buttons would start at the same corner, so this one is moved below
        // Ask and a click at either button's centre lands on the right one.
        offer->move(0, 40);
        connect(ask, &QPushButton::clicked, this, [this] {
            // A log-off ends this box without a Yes, so the outcome the test expects is not kept.
            const bool kept = Messages::askYesNo(QStringLiteral("Keep the changes?"));
            said(kept ? QStringLiteral("kept") : QStringLiteral("not kept"));
        });
        connect(offer, &QPushButton::clicked, this, [this] {
            QMenu menu(this);
            menu.setObjectName(QStringLiteral("mnuAsking"));
            menu.addAction(QStringLiteral("Keep"));
            // The test expects a menu ended by the log-off to yield no action, which is recorded
            // as nothing chosen.
            QAction* chosen = ModalLoops::execMenu(menu, mapToGlobal(QPoint(5, 5)));
            said(chosen ? chosen->text() : QStringLiteral("nothing chosen"));
        });
    }
    ~AskingScreen() override { ++destroyedCount; }

private:
    // Goes through the screen's own label before recording, so a recorded answer shows the handler
    // still had its widgets when it went on.
    void said(const QString& answer)
    {
        m_said->setText(answer);
        answers << m_said->text();
    }

    QLabel* m_said = nullptr;
};

// Calls `action` from the event loop as soon as `shown` finds what it waits for.
void whenShown(const std::function<QWidget*()>& shown, const std::function<void(QWidget*)>& action)
{
    // Parented to the application, so the poll outlives the test step that started it. It checks
    // every 10 ms.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, shown, action] {
        // Acts only once the widget found is visible, not merely created.
        if (QWidget* found = shown(); found && found->isVisible()) {
            // Stopped before the action runs, because the action may start its own event loop, for
            // example by clicking a modal box or starting a log-off, and a second timeout must not
            // fire the action again. deleteLater frees the timer once control is back in the event
            // loop.
            poll->deleteLater();
            poll->stop();
            action(found);
        }
    });
    poll->start(10);
}

QMessageBox* boxSaying(const QString& text)
{
    // Matches only when the active modal widget is a message box with exactly this text. Anything
    // else gives null, and the poll keeps waiting.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->text() == text ? box : nullptr;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { declareProgramScreensWithStandIns(); }
    // The four users have one access type each. Cleaner is the one the program has no rights for.
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        addUser("pat", "Personnel");
        addUser("fran", "Front Office");
        addUser("ada", "Administrator");
        addUser("una", "Cleaner");
    }
    void cleanup()
    {
        m_db.reset();
        // Pending unloads run after the database is dropped, so no screen a test left is still
        // loaded when the next test starts.
        flushUnloads();
    }

    void menus_followTheAccessTypeOfEachLogin_data();
    void menus_followTheAccessTypeOfEachLogin();
    void sideBarLogOff_nextLoginSetsItsOwnRights();
    void menuLogOff_unloadsWindowAndNextLoginLoadsItAfresh();
    void screenDeclaredBySubsystem_offeredInItsPlacesWithItsRights();
    void chiefGate_data();
    void chiefGate();
    void expenses_opensForAnyAdministrator();
    void exit_noKeepsRunningYesWritesOneLogOutRow();
    void sideBarEntry_togglesPanelAndKeepsCheckMark();
    void calculatorAndNotepad_reportWhenNothingStarts_data();
    void calculatorAndNotepad_reportWhenNothingStarts();
    void about_closesScreensOpenedFromTheTray();
    void load_showsHotelDateAndPlainBackgroundWithoutPicture();
    void load_showsHotelPictureBesideTheProgram();
    void skinEntries_applyTheirSkins();
    void refusedLogin_changesNothing_data();
    void refusedLogin_changesNothing();
    void storedNames_shownAsPlainText();
    void logOff_endsTheSessionFromEveryEntry_data();
    void logOff_endsTheSessionFromEveryEntry();
    void logOff_loginShownAgainHoldsNoPassword_data();
    void logOff_loginShownAgainHoldsNoPassword();
    void cancelAfterLogOff_endsWhenNothingCanReachTheProgram_data();
    void cancelAfterLogOff_endsWhenNothingCanReachTheProgram();
    void logOff_whileABoxOrMenuShows_endsItBeforeClosingTheScreens_data();
    void logOff_whileABoxOrMenuShows_endsItBeforeClosingTheScreens();
    void accountRemovedAtAnotherDesk_nextWriteRefusedAndSessionEnded();

private:
    static void logOffBy(const QString& how);
    // Looks into the login screen as Forms holds it now, which may be a screen shown again after a
    // log-off.
    static QWidget* loginControl(const char* name) { return Forms::find("fmLogin")->findChild<QWidget*>(name); }
    // Null when frmMDI is not loaded. The tests use this to tell whether a log-off unloaded the
    // window.
    static MainWindow* mainWindow() { return qobject_cast<MainWindow*>(Forms::find("frmMDI")); }
    static QAction* entry(const QString& name) { return mainWindow()->findChild<QAction*>(name); }
    // Triggers the action directly, with no mouse event, so the action's handler runs at once.
    static void trigger(const QString& name) { entry(name)->trigger(); }

    std::unique_ptr<TestDatabase> m_db;
};

// Each row is a user, their password, whether each group of entries should be enabled, and the
// user panel text expected.
void MainWindowTest::menus_followTheAccessTypeOfEachLogin_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("guests");
    QTest::addColumn<bool>("guestSearch");
    QTest::addColumn<bool>("roomTypes");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("currentStatus");
    QTest::addColumn<QString>("panel");

    // CHIEF, an Administrator, gets every group. Front Office loses room types and admin.
    // Personnel keeps only the current-status group.
    QTest::newRow("administrator") << "CHIEF" << TestDatabase::kChiefPassword << true << true << true << true << true
                                   << "User Name :- CHIEF";
    QTest::newRow("front office") << "fran"
                                  << "fran-pass" << true << true << false << false << true << "User Name :- fran";
    QTest::newRow("personnel") << "pat"
                               << "pat-pass" << false << false << false << false << true << "User Name :- pat";
}

void MainWindowTest::menus_followTheAccessTypeOfEachLogin()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    logIn(user, password);
    QVERIFY(mainWindow());
    QVERIFY(mainWindow()->isVisible());

    QFETCH(bool, guests);
    QCOMPARE(entry("mnuGuests")->isEnabled(), guests);
    QCOMPARE(entry("mnuGuCheckIn")->isEnabled(), guests);
    QCOMPARE(entry("Res")->isEnabled(), guests);
    QCOMPARE(entry("mnuGuEdit")->isEnabled(), guests);
    QFETCH(bool, guestSearch);
    QCOMPARE(entry("mnuSrchGuest")->isEnabled(), guestSearch);
    QFETCH(bool, roomTypes);
    QCOMPARE(entry("mnuUtiChangeCharges")->isEnabled(), roomTypes);
    QFETCH(bool, admin);
    QCOMPARE(entry("admin")->isEnabled(), admin);
    QCOMPARE(entry("payment")->isEnabled(), admin);
    QFETCH(bool, currentStatus);
    QCOMPARE(entry("CurStatus")->isEnabled(), currentStatus);
    QCOMPARE(entry("mnuRoomChart")->isEnabled(), currentStatus);
    QCOMPARE(entry("mnuToday")->isEnabled(), currentStatus);
    QCOMPARE(entry("mnuHousekeeping")->isEnabled(), currentStatus);
    QFETCH(QString, panel);
    // Panel 1 shows the user with a label before the name, while Label17 on the side bar shows the
    // bare user name.
    QCOMPARE(mainWindow()->statusPanel(1)->text(), panel);
    QCOMPARE(mainWindow()->sideBar()->findChild<QLabel*>("Label17")->text(), user);
}

// The main window stays loaded through a log-off from the side bar; whoever logs in next gets
// exactly the rights of their own access type, fewer or more.
void MainWindowTest::sideBarLogOff_nextLoginSetsItsOwnRights()
{
    logIn("pat", "pat-pass");
    MainWindow* window = mainWindow();
    // The side bar log-off asks for confirmation, and the queued Yes lets it go ahead.
    Messages::queueAnswer(QMessageBox::Yes);
    window->sideBar()->logOff();
    QVERIFY(Forms::find("fmLogin")->isVisible());

    logIn("CHIEF", TestDatabase::kChiefPassword);
    // The same window object comes back, so the rights are set again on the window already loaded,
    // both up and down.
    QCOMPARE(mainWindow(), window);
    QVERIFY(entry("mnuGuests")->isEnabled());
    QVERIFY(entry("mnuSrchGuest")->isEnabled());
    QVERIFY(entry("admin")->isEnabled());
    QVERIFY(entry("mnuUtiChangeCharges")->isEnabled());

    Messages::queueAnswer(QMessageBox::Yes);
    window->sideBar()->logOff();
    logIn("fran", "fran-pass");
    QVERIFY(entry("mnuGuests")->isEnabled());
    QVERIFY(!entry("admin")->isEnabled());
    QVERIFY(!entry("mnuUtiChangeCharges")->isEnabled());
    QCOMPARE(window->sideBar()->findChild<QLabel*>("Label17")->text(), QString("fran"));

    // An access type the program does not know reaches no screen.
    Messages::queueAnswer(QMessageBox::Yes);
    window->sideBar()->logOff();
    logIn("una", "una-pass");
    QCOMPARE(mainWindow(), window);
    // Every screen entry is off for the access type the program does not know.
    for (const char* name : { "mnuGuests", "mnuGuCheckIn", "CurStatus", "mnuRoomChart", "mnuToday", "ResStatus",
             "mnuSrchGuest", "mnuViewCharges", "mnuAccountReport", "admin", "mnuUtiChangePass", "mnuHelpAbout" })
        QVERIFY2(!entry(name)->isEnabled(), name);
    // Exit and Log Off stay on, so that user can still leave.
    QVERIFY(entry("mnuExit")->isEnabled());
    QVERIFY(entry("mnuLogOff")->isEnabled());
    QCOMPARE(QTest::toString(window->statusPanel(1)->text()), QTest::toString(QString("User Name :- una")));
}

void MainWindowTest::menuLogOff_unloadsWindowAndNextLoginLoadsItAfresh()
{
    logIn("pat", "pat-pass");
    const int rowsBefore = TestDatabase::count("userlog_Table");

    trigger("mnuLogOff"); // answered No
    // The question is shown with no icon.
    QCOMPARE(Messages::last().text, QString("Are you sure you want to Log Off?"));
    QCOMPARE(Messages::last().icon, QMessageBox::NoIcon);
    flushUnloads();
    // With the queued answer missing, No is taken and the window is still loaded after pending
    // unloads have run.
    QVERIFY(mainWindow());

    Messages::queueAnswer(QMessageBox::Yes);
    trigger("mnuLogOff");
    flushUnloads();
    // A Yes through the menu unloads the main window but leaves the tray icon loaded, shows the
    // login again, and writes no user log row.
    QVERIFY(!Forms::isLoaded("frmMDI"));
    QVERIFY(Forms::find("fmLogin")->isVisible());
    QVERIFY(Forms::isLoaded("frmSYSTRAYICON"));
    QCOMPARE(TestDatabase::count("userlog_Table"), rowsBefore);

    logIn("CHIEF", TestDatabase::kChiefPassword);
    QVERIFY(mainWindow());
    // Since the window was unloaded, this login builds it anew, and CHIEF's rights are checked on
    // that new window.
    QVERIFY(entry("mnuGuests")->isEnabled());
    QVERIFY(entry("admin")->isEnabled());
}

// A subsystem adds a screen by declaring it: the menu entry, the side bar task and the tray item
// appear at their places, with the rights of its area, and nothing in the shell changes.
void MainWindowTest::screenDeclaredBySubsystem_offeredInItsPlacesWithItsRights()
{
    // Declares a screen in the Guests area together with its menu entry, side bar task and tray
    // item, each with its own order value and object name.
    Forms::declare(Forms::screen<QDialog>(QStringLiteral("frmNewThing"), Forms::Area::Guests)
                       .inMenu(Forms::Menu::View, 35, QStringLiteral("New Thing"), QStringLiteral("mnuNewThing"))
                       .onSideBar(125, QStringLiteral("New Thing"), QStringLiteral("lblNewThing"),
                           QStringLiteral("imgNewThing"), QStyle::SP_FileIcon)
                       .inTray(35, QStringLiteral("New Thing"), QStringLiteral("newthing")));
    // The scope guard declares the screen again in the Program area when the test ends, even after
    // a failed check, so later tests do not get it offered from an entry.
    const auto undeclare = qScopeGuard(
        [] { Forms::declare(Forms::screen<QDialog>(QStringLiteral("frmNewThing"), Forms::Area::Program)); });

    logIn("fran");
    QMenu* view = mainWindow()->findChild<QMenu*>("mnuView");
    QStringList entries;
    for (const QAction* action : view->actions())
        entries << action->objectName();
    // With its order value the new entry lands after mnuToday and before mnuHousekeeping, among
    // the entries already there.
    QCOMPARE(entries, QStringList({ "mnuViewCharges", "mnuRoomChart", "mnuToday", "mnuNewThing", "mnuHousekeeping" }));
    QVERIFY(entry("mnuNewThing")->isEnabled());
    QVERIFY(mainWindow()->sideBar()->findChild<QWidget*>("lblNewThing"));
    auto* tray = qobject_cast<SysTrayIcon*>(Forms::find("frmSYSTRAYICON"));
    QVERIFY(tray);
    QVERIFY(tray->menu()->findChild<QAction*>("newthing"));
    trigger("mnuNewThing");
    QVERIFY(Forms::isLoaded("frmNewThing"));
    Forms::unload("frmNewThing");

    logOffBy("menu");
    logIn("pat"); // Personnel: no guest screens
    // The entry is off because its area is Guests and Personnel has no rights there, not because
    // anything in the shell names it.
    QVERIFY(!entry("mnuNewThing")->isEnabled());
}

// Each row pairs an entry with the screen it opens and the title the refusal message carries.
void MainWindowTest::chiefGate_data()
{
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("title");

    QTest::newRow("add user") << "adduser"
                              << "frmAddUser"
                              << "Add User";
    QTest::newRow("remove user") << "mnuRemoveUser"
                                 << "frmRemoveUser"
                                 << "Remove User";
    QTest::newRow("view users") << "viewus"
                                << "frmViewUsers"
                                << "View User";
    QTest::newRow("company") << "comp"
                             << "frmCompany"
                             << "Company Info";
    QTest::newRow("room types") << "mnuUtiChangeCharges"
                                << "frmChangeRate"
                                << "Change Charges";
    QTest::newRow("new room") << "mnuaddroom"
                              << "frmNewRoom"
                              << "New Room";
    QTest::newRow("remove room") << "RemoveUs"
                                 << "frmRemoveRoom"
                                 << "Remove Room";
}

void MainWindowTest::chiefGate()
{
    QFETCH(QString, entryName);
    QFETCH(QString, formName);
    QFETCH(QString, title);

    // A second administrator sees the entry enabled but is refused when using it, with an
    // information box titled after the entry.
    logIn("ada", "ada-pass");
    QVERIFY(entry(entryName)->isEnabled());
    trigger(entryName);
    QVERIFY(!Forms::isLoaded(formName));
    QCOMPARE(Messages::last().text, QString("Access Restricted to Admin.."));
    QCOMPARE(Messages::last().title, title);
    QCOMPARE(Messages::last().icon, QMessageBox::Information);

    Messages::queueAnswer(QMessageBox::Yes);
    mainWindow()->sideBar()->logOff();
    logIn("CHIEF", TestDatabase::kChiefPassword);
    // Cleared so that an empty list afterwards shows that CHIEF opened the screen without any
    // message.
    Messages::clearShown();
    trigger(entryName);
    QVERIFY(Forms::find(formName)->isVisible());
    QVERIFY(Messages::shown().isEmpty());
}

void MainWindowTest::expenses_opensForAnyAdministrator()
{
    logIn("ada", "ada-pass");
    // The payment entry is not among the CHIEF-only entries, so any administrator opens its
    // screen.
    trigger("payment");
    QVERIFY(Forms::find("frmGuestPayment")->isVisible());
}

void MainWindowTest::exit_noKeepsRunningYesWritesOneLogOutRow()
{
    logIn("ada", "ada-pass");
    ProgramEnds ends;

    // No message is queued, so the question gets No.
    trigger("mnuExit"); // answered No
    QCOMPARE(Messages::last().text, QString("Are You Sure ?"));
    QCOMPARE(Messages::last().title, QString("Warning"));
    QCOMPARE(Messages::last().icon, QMessageBox::Information);
    QCOMPARE(ends.count, 0);
    QCOMPARE(userLogRows("Log Out"), 0);
    // With No, the program is not ended, no Log Out row is written and the tray icon stays loaded.
    QVERIFY(Forms::isLoaded("frmSYSTRAYICON"));

    Messages::queueAnswer(QMessageBox::Yes);
    trigger("mnuExit");
    // A Yes ends the program once, writes exactly one Log Out row naming the user, and unloads the
    // tray icon.
    QCOMPARE(ends.count, 1);
    QCOMPARE(userLogRows("Log Out"), 1);
    QCOMPARE(TestDatabase::scalar("SELECT UserName FROM userlog_Table WHERE Activity = 'Log Out'").toString(),
        QString("ada"));
    QVERIFY(!Forms::isLoaded("frmSYSTRAYICON"));
    QVERIFY(mainWindow()); // the other screens are left as they are
}

void MainWindowTest::sideBarEntry_togglesPanelAndKeepsCheckMark()
{
    logIn("CHIEF", TestDatabase::kChiefPassword);
    SideBar* bar = mainWindow()->sideBar();
    QVERIFY(bar->isVisible());
    // The side bar sits at the top left corner of the window.
    QCOMPARE(bar->pos(), QPoint(0, 0));
    QVERIFY(entry("sb")->isChecked());

    trigger("sb");
    QVERIFY(!bar->isVisible());
    // The panel is hidden, yet the entry stays checked. Triggering the entry toggles the panel but
    // never clears the mark.
    QVERIFY(entry("sb")->isChecked());
    trigger("sb");
    QVERIFY(bar->isVisible());
    QVERIFY(entry("sb")->isChecked());
}

void MainWindowTest::calculatorAndNotepad_reportWhenNothingStarts_data()
{
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<QString>("message");

    QTest::newRow("calculator") << "mnuUtiCal"
                                << "Unable to run Calculator Utility on your computer";
    QTest::newRow("notepad") << "mnuUtiNotepad"
                             << "Unable to run Notepad Utility on your computer";
}

void MainWindowTest::calculatorAndNotepad_reportWhenNothingStarts()
{
    QFETCH(QString, entryName);
    QFETCH(QString, message);
    logIn("pat", "pat-pass");

    // No launcher has been set yet, and the test expects this trigger to report the failure with
    // this title and icon.
    trigger(entryName);
    QCOMPARE(Messages::last().text, message);
    QCOMPARE(Messages::last().title, QString("Error in opening!!!"));
    QCOMPARE(Messages::last().icon, QMessageBox::Information);

    QStringList started;
    // From here every program asked for is recorded and reported as started.
    Programs::setLauncher([&started](const QString& program) {
        started << program;
        return true;
    });
    Messages::clearShown();
    trigger(entryName);
    // Exactly one program is started per trigger, and no message is shown.
    QCOMPARE(started.size(), 1);
    QVERIFY(Messages::shown().isEmpty());
}

void MainWindowTest::about_closesScreensOpenedFromTheTray()
{
    logIn("fran", "fran-pass");
    Forms::showModeless("frmcheckIn");
    Forms::showModeless("frmCurrentRoomStatus");
    // Opening About is expected to unload the check-in screen, leave the room status screen
    // loaded, and show About modeless.
    trigger("mnuHelpAbout");
    QVERIFY(Forms::find("frmAbout")->isVisible());
    QVERIFY(!Forms::find("frmAbout")->isModal());
    QVERIFY(!Forms::isLoaded("frmcheckIn"));
    QVERIFY(Forms::isLoaded("frmCurrentRoomStatus"));
}

void MainWindowTest::load_showsHotelDateAndPlainBackgroundWithoutPicture()
{
    logIn("CHIEF", TestDatabase::kChiefPassword);
    MainWindow* window = mainWindow();
    QCOMPARE(window->windowTitle(), QString("Vantora"));
    QCOMPARE(window->findChild<QWidget*>("Picture1")->findChild<QLabel*>("Label1")->text(), QString("Test Hotel"));
    // Panels 2 to 5 hold the date, the time and the NUM and CAPS key indicators.
    QCOMPARE(window->statusPanel(2)->text(), QString("13/12/2026"));
    QCOMPARE(window->statusPanel(3)->text(), QString("10:30"));
    QCOMPARE(window->statusPanel(4)->text(), QString("NUM"));
    QCOMPARE(window->statusPanel(5)->text(), QString("CAPS"));
    // No picture beside the test program: a plain background instead.
    QVERIFY(!QFile::exists(MainWindow::picturePath()));
    const QLabel* client = window->findChild<QLabel*>("MDIClient");
    // Without the file, the MDIClient label carries no pixmap but is still shown, which gives the
    // plain background.
    QVERIFY(client->pixmap().isNull());
    QVERIFY(client->isVisible());
}

void MainWindowTest::load_showsHotelPictureBesideTheProgram()
{
    const QString beside = MainWindow::picturePath();
    // Copies the picture to where the main window looks for it. The scope guard removes it even if
    // a check fails, so later tests again find no picture.
    QVERIFY(QFile::copy(VANTORA_HOTEL_PICTURE, beside));
    const auto removePicture = qScopeGuard([&beside] { QFile::remove(beside); });

    logIn("pat");
    const QLabel* client = mainWindow()->findChild<QLabel*>("MDIClient");
    QVERIFY(!client->pixmap().isNull());
    // The pixmap keeps the picture's own size.
    QCOMPARE(client->pixmap().size(), QImage(VANTORA_HOTEL_PICTURE).size());
    QVERIFY(client->pixmap().width() > 100);
}

void MainWindowTest::skinEntries_applyTheirSkins()
{
    logIn("pat");
    // Each entry's object name paired with its skin number. The numbers are not in menu order, so
    // every entry is checked against its own colours.
    const std::pair<const char*, int> entries[] = { { "def", 0 }, { "xpblue", 2 }, { "winclassic", 6 },
        { "macgrey", 1 }, { "liviolet", 4 }, { "lightbr", 5 }, { "coolgreen", 3 } };
    QStringList captions;
    for (const auto& [name, skin] : entries) {
        trigger(name);
        captions << entry(name)->text();
        // The Button, Dark and Light colours of the application palette follow the skin's face,
        // shadow and highlight colours.
        QCOMPARE(QApplication::palette().color(QPalette::Button), skinColours(skin)->face);
        QCOMPARE(QApplication::palette().color(QPalette::Dark), skinColours(skin)->shadow);
        QCOMPARE(QApplication::palette().color(QPalette::Light), skinColours(skin)->highlight);
    }
    QCOMPARE(captions,
        QStringList(
            { "&Default", "&XP Blue", "&Win Classic", "&Mac Grey", "&Light Violet", "Light &Brown", "&Cool Green" }));
    QCOMPARE(mainWindow()->findChild<QMenu*>("appskin")->title(), QString("&Application Skin"));
}

// The menu and side bar ways ask for confirmation, so a Yes is queued for them. The tray item is
// triggered without one, and any text other than the first two means the tray. Pending unloads run
// afterwards, so the caller sees the state after the log-off.
void MainWindowTest::logOffBy(const QString& how)
{
    if (how == "menu") {
        Messages::queueAnswer(QMessageBox::Yes);
        trigger("mnuLogOff");
    } else if (how == "side bar") {
        Messages::queueAnswer(QMessageBox::Yes);
        mainWindow()->sideBar()->logOff();
    } else {
        auto* tray = qobject_cast<SysTrayIcon*>(Forms::find("frmSYSTRAYICON"));
        tray->menu()->findChild<QAction*>("logof")->trigger();
    }
    flushUnloads();
}

void MainWindowTest::refusedLogin_changesNothing_data()
{
    QTest::addColumn<bool>("secondChiefRow");
    QTest::addColumn<QString>("typed");
    QTest::newRow("wrong password") << false << "wrong";
    // The first CHIEF row grants, the second refuses: the attempt as a whole is refused.
    QTest::newRow("two rows, one refusing") << true << TestDatabase::kChiefPassword;
}

// "chief" is an administrator but not CHIEF. A refused attempt at CHIEF's account, then Cancel,
// grants nothing: the log-off before it ended chief's session, and nobody is logged in.
void MainWindowTest::refusedLogin_changesNothing()
{
    QFETCH(bool, secondChiefRow);
    QFETCH(QString, typed);
    // An administrator named chief, distinct from CHIEF, so a refused attempt at CHIEF's account
    // can be told apart from chief's own session.
    addUser("chief", "Administrator");
    if (secondChiefRow)
        TestDatabase::addUser("Deputy", "CHIEF", "deputy-pass", "Front Office");
    logIn("chief");
    MainWindow* window = mainWindow();
    // The window is kept, since the side bar log-off leaves it loaded.
    logOffBy("side bar");

    auto* names = qobject_cast<QComboBox*>(loginControl("cboUserName"));
    names->setCurrentIndex(names->findText("CHIEF"));
    qobject_cast<QLineEdit*>(loginControl("txtpassword"))->setText(typed);
    Messages::clearShown();
    QTest::mouseClick(qobject_cast<QPushButton*>(loginControl("cmdOK")), Qt::LeftButton);
    QCOMPARE(Messages::last().text, QString("Incorrect Password"));
    // Cancel on the login after a side bar log-off leaves the program running with its window.
    QTest::mouseClick(qobject_cast<QPushButton*>(loginControl("cmdCancel")), Qt::LeftButton);

    QCOMPARE(Session::currentUser(), QString());
    QCOMPARE(Session::currentAccessType(), QString());
    QCOMPARE(mainWindow(), window);
    // The user panel goes back to Active User, and the administrator entries are off.
    QCOMPARE(window->statusPanel(1)->text(), QString("Active User"));
    QVERIFY(!entry("mnuUtiChangeCharges")->isEnabled());
    QVERIFY(!entry("admin")->isEnabled());

    // Leaving from here writes the "Log Out" row of the user who logged off.
    ProgramEnds ends;
    Messages::queueAnswer(QMessageBox::Yes);
    trigger("mnuExit");
    // The newest user log row is chief's Log Out, and only chief's first login ever wrote a Log In
    // row.
    QCOMPARE(TestDatabase::scalar("SELECT UserName FROM userlog_Table ORDER BY rowid DESC LIMIT 1").toString(),
        QString("chief"));
    QCOMPARE(userLogRows("Log In"), 1);
}

// A hotel or user name typed with markup is shown as typed, never run as rich text.
void MainWindowTest::storedNames_shownAsPlainText()
{
    // Markup and an image tag that a rich-text label would render.
    const QString hotel = QStringLiteral("<b>Grand</b> <img src=\"http://x/y.png\">");
    TestDatabase::exec("UPDATE Company_Table SET HotelName = ?", { hotel });
    addUser("<i>eve</i>", "Personnel");
    logIn("<i>eve</i>");
    auto* hotelLabel = mainWindow()->findChild<QLabel*>("Label1");
    QCOMPARE(hotelLabel->text(), hotel);
    QCOMPARE(hotelLabel->textFormat(), Qt::PlainText);
    auto* userLabel = mainWindow()->sideBar()->findChild<QLabel*>("Label17");
    QCOMPARE(userLabel->text(), QString("<i>eve</i>"));
    QCOMPARE(userLabel->textFormat(), Qt::PlainText);
    QCOMPARE(mainWindow()->statusPanel(1)->textFormat(), Qt::PlainText);
    // The message shown during the login is set as plain text too.
    QCOMPARE(Messages::last().format, Qt::PlainText);
}

void MainWindowTest::logOff_endsTheSessionFromEveryEntry_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("menu") << "menu";
    QTest::newRow("side bar") << "side bar";
    QTest::newRow("tray") << "tray";
}

// Whichever entry CHIEF logs off by, the next person at the desk reaches no screen without a
// login: what CHIEF had open is closed, and the menus, the side bar and the tray all refuse.
void MainWindowTest::logOff_endsTheSessionFromEveryEntry()
{
    QFETCH(QString, how);
    logIn("CHIEF", TestDatabase::kChiefPassword);
    // Check-in is opened as CHIEF, so the log-off has a screen to close.
    trigger("mnuGuCheckIn");
    QVERIFY(Forms::isLoaded("frmcheckIn"));
    logOffBy(how);
    QCOMPARE(Session::currentUser(), QString());
    QCOMPARE(Session::currentAccessType(), QString());
    QVERIFY(!Forms::isLoaded("frmcheckIn"));
    QVERIFY(Forms::find("fmLogin")->isVisible());

    // The menu way unloads the window, while the side bar and tray ways keep it. Its entries and
    // side bar widgets are checked only when it is still there.
    if (MainWindow* window = mainWindow()) {
        for (const char* name : { "admin", "mnuRestore", "viewus", "mnuActivityLog", "mnuGuests", "mnuGuCheckIn" })
            QVERIFY2(!entry(name)->isEnabled(), name);
        for (const char* shortcut : { "Label9", "Label6" }) {
            Messages::clearShown();
            // Clicking these side bar widgets must give the refusal message, not a screen.
            QTest::mouseClick(window->sideBar()->findChild<QWidget*>(shortcut), Qt::LeftButton);
            QCOMPARE(Messages::last().text, QString("Access Restricted to Admin.."));
        }
    }
    auto* tray = qobject_cast<SysTrayIcon*>(Forms::find("frmSYSTRAYICON"));
    for (const char* item : { "checkin", "checkout" }) {
        Messages::clearShown();
        // Each tray item, triggered with nobody logged in, must give the refusal message.
        tray->menu()->findChild<QAction*>(item)->trigger();
        QCOMPARE(Messages::last().text, QString("Access Restricted to Admin.."));
    }
    // None of the refused clicks loaded any of these screens.
    for (const char* screen : { "frmcheckIn", "frmCheckOut", "frmRemoveRoom", "frmRestore", "frmViewUsers" })
        QVERIFY2(!Forms::isLoaded(screen), screen);
    // Only CHIEF's login wrote a Log In row.
    QCOMPARE(userLogRows("Log In"), 1);
}

void MainWindowTest::logOff_loginShownAgainHoldsNoPassword_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("menu") << "menu";
    QTest::newRow("side bar") << "side bar";
    QTest::newRow("tray") << "tray";
}

// Nobody coming to the desk finds the last user's password typed in: Enter alone logs nobody in.
void MainWindowTest::logOff_loginShownAgainHoldsNoPassword()
{
    QFETCH(QString, how);
    logIn("ada");
    auto* password = qobject_cast<QLineEdit*>(loginControl("txtpassword"));
    QCOMPARE(password->text(), QString()); // emptied as soon as the login succeeded

    logOffBy(how);
    QVERIFY(Forms::find("fmLogin")->isVisible());
    QCOMPARE(password->text(), QString());
    // The user name stays chosen, and only the password is cleared.
    QCOMPARE(qobject_cast<QComboBox*>(loginControl("cboUserName"))->currentText(), QString("ada"));
    Messages::clearShown();
    // Return in the empty password field tries a login, which is refused and writes no second Log
    // In row.
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(Messages::last().text, QString("Incorrect Password"));
    QCOMPARE(userLogRows("Log In"), 1);
}

void MainWindowTest::cancelAfterLogOff_endsWhenNothingCanReachTheProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("ends");
    // The menu way unloads the window and the tray way hides it, so Cancel ends the program in
    // both. The side bar way leaves the window shown, so Cancel does not end it.
    QTest::newRow("menu: window unloaded") << "menu" << 1;
    QTest::newRow("tray: window hidden") << "tray" << 1;
    QTest::newRow("side bar: window still on screen") << "side bar" << 0;
}

// The test platform has no notification area, so the tray icon cannot reach the program.
void MainWindowTest::cancelAfterLogOff_endsWhenNothingCanReachTheProgram()
{
    QFETCH(QString, how);
    QFETCH(int, ends);
    logIn("ada");
    logOffBy(how);
    ProgramEnds ended;
    // When the program ends, its single Log Out row names the user who logged off, not an empty
    // user.
    QTest::mouseClick(qobject_cast<QPushButton*>(loginControl("cmdCancel")), Qt::LeftButton);
    QCOMPARE(ended.count, ends);
    QCOMPARE(userLogRows("Log Out"), ends);
    if (ends)
        QCOMPARE(TestDatabase::scalar("SELECT UserName FROM userlog_Table WHERE Activity = 'Log Out'").toString(),
            QString("ada"));
}

void MainWindowTest::logOff_whileABoxOrMenuShows_endsItBeforeClosingTheScreens_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("showing");
    QTest::addColumn<QString>("answer");
    // Every way of logging off is crossed with a box, a menu, and a box over a modally shown
    // screen. The answer is what the interrupted handler is expected to record.
    for (const QString how : { "menu", "side bar", "tray" }) {
        QTest::addRow("%s, message box", qPrintable(how)) << how << "message box"
                                                          << "not kept";
        QTest::addRow("%s, menu", qPrintable(how)) << how << "menu"
                                                   << "nothing chosen";
        QTest::addRow("%s, message box over a modal screen", qPrintable(how)) << how << "modal screen"
                                                                              << "not kept";
    }
}

// The box and the menu really wait in their own loops, on the screen that opened them, when the
// log-off comes: they are ended, the screen's handler goes on with its own widgets, and only then
// is the screen closed, once.
void MainWindowTest::logOff_whileABoxOrMenuShows_endsItBeforeClosingTheScreens()
{
    QFETCH(QString, how);
    QFETCH(QString, showing);
    QFETCH(QString, answer);
    logIn("CHIEF", TestDatabase::kChiefPassword);
    Forms::registerForm("frmAsking", [] { return new AskingScreen; });
    AskingScreen::destroyedCount = 0;
    AskingScreen::answers.clear();
    // Test mode is off so the box and the menu really run their own loops. The scope guard
    // restores test mode and non-blocking modals however the test ends.
    Messages::setTestMode(false);
    const auto restore = qScopeGuard([] {
        Messages::setTestMode(true);
        Forms::setModalBlocking(false);
    });

    // A QPointer, so a destroyed owner reads as null rather than as a dangling pointer.
    QPointer<QWidget> openedOn;
    // Waits for the popup, or else the modal widget, that the screen opened. From inside that
    // widget's loop it records the widget's owner and starts the log-off.
    whenShown(
        [] {
            return QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                     : QApplication::activeModalWidget();
        },
        [&openedOn, how](QWidget* shown) {
            if (qobject_cast<QMessageBox*>(shown) || qobject_cast<QMenu*>(shown))
                openedOn = shown->parentWidget();
            // The menu and side bar ways ask first, so a second poll clicks Yes once the box with
            // that question shows. It is set up before the log-off starts, since the question runs
            // its own loop. The tray way asks nothing.
            if (how != "tray") {
                const QString question = how == "menu" ? QStringLiteral("Are you sure you want to Log Off?")
                                                       : QStringLiteral("Are you sure you want to Log Off User?");
                whenShown([question] { return boxSaying(question); },
                    [](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); });
            }
            if (how == "menu")
                trigger("mnuLogOff");
            else if (how == "side bar")
                mainWindow()->sideBar()->logOff();
            else
                qobject_cast<SysTrayIcon*>(Forms::find("frmSYSTRAYICON"))
                    ->menu()
                    ->findChild<QAction*>("logof")
                    ->trigger();
        });

    if (showing == "modal screen") {
        // Ask is clicked from a zero timer, inside the screen's modal showing. showModal returns
        // only once the log-off has closed the screen.
        Forms::setModalBlocking(true);
        QTimer::singleShot(0, [] { Forms::find("frmAsking")->findChild<QPushButton*>("cmdAsk")->click(); });
        Forms::showModal("frmAsking");
        Forms::setModalBlocking(false);
    } else {
        Forms::showModeless("frmAsking");
        QWidget* screen = Forms::find("frmAsking");
        // Waits until the screen is the active window, so the click reaches it.
        QVERIFY(QTest::qWaitForWindowActive(screen));
        // Returns only after the log-off has ended the loop of the box or menu.
        QTest::mouseClick(screen->findChild<QPushButton*>(showing == "menu" ? "cmdMenu" : "cmdAsk"), Qt::LeftButton);
        QCOMPARE(openedOn.data(), screen); // the box or menu is the screen's own
    }

    // One answer, so the handler went on exactly once.
    QCOMPARE(AskingScreen::answers, QStringList { answer });
    // Retried while events run, since the login may only show after the loops have unwound.
    QTRY_VERIFY(Forms::isLoaded("fmLogin") && Forms::find("fmLogin")->isVisible());
    flushUnloads();
    // No modal loop is left ending or running, and the screen was destroyed exactly once.
    QVERIFY(!ModalLoops::ending());
    QCOMPARE(ModalLoops::running(), 0);
    QVERIFY(!Forms::isLoaded("frmAsking"));
    QCOMPARE(AskingScreen::destroyedCount, 1);
    QCOMPARE(Session::currentUser(), QString());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::activePopupWidget());
    // The menu way unloads the window, the tray way hides it, and the side bar way leaves it
    // shown.
    if (how == "menu")
        QVERIFY(!mainWindow());
    else
        QCOMPARE(mainWindow()->isVisible(), how == "side bar");

    // The next login works as ever.
    Messages::setTestMode(true);
    logIn("CHIEF", TestDatabase::kChiefPassword);
    QVERIFY(mainWindow() && mainWindow()->isVisible());
    QCOMPARE(Session::currentUser(), QString("CHIEF"));
}

// CHIEF removes fran's account at another desk while fran is logged in here: fran's next write is
// refused, the session ends and the login says why.
void MainWindowTest::accountRemovedAtAnotherDesk_nextWriteRefusedAndSessionEnded()
{
    // Installs the shell's handling of sessions ended elsewhere. The scope guard clears it with
    // null when the test ends.
    ShellActions::endSessionsEndedElsewhere();
    const auto restore = qScopeGuard([] { Session::setEndedElsewhere(nullptr); });
    logIn("fran", "fran-pass");
    QCOMPARE(Session::currentUser(), QString("fran"));
    // The account logged in here is deleted through the test's own connection, as another desk
    // would.
    TestDatabase::exec("DELETE FROM Password_Table WHERE UserName = 'fran'");

    QString error;
    // Saving tax settings is the write that must be refused. It fails and fills error.
    QVERIFY(!Taxes::save(Taxes::Settings(), &error));
    QVERIFY2(error.startsWith("The account fran was removed at another desk"), qPrintable(error));
    // Retried because the session may end from the event loop after the save has returned.
    QTRY_VERIFY(Session::currentUser().isEmpty());
    QVERIFY(Forms::find("fmLogin")->isVisible());
    // The login shows the same text as the save's error.
    QTRY_COMPARE(Messages::last().text, error);
    QCOMPARE(mainWindow()->statusPanel(1)->text(), QString("Active User"));
}

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
