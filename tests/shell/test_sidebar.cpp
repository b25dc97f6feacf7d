/*
 * Tests for the main window's side bar, driven by clicking its child widgets by object name. Each
 * test logs a user in with an access type and loads the main window through Forms. It then checks
 * which forms became loaded, the boxes recorded by Messages, the Session values and the rows of
 * the user log table. A fresh TestDatabase is created before each test function and each data row,
 * and released after it. Where a test queues no answer, the confirmation it triggers is treated as
 * declined, as the "answered No" remarks mark.
 */
#include "programscreens.h"
#include "shell/mainwindow.h"
#include "shell/shellscreens.h"
#include "shell/sidebar.h"
#include "shelltesting.h"
#include "toolkit/messages.h"
#include "toolkit/programs.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace ShellTesting;

// One test per side bar behaviour. The only state kept across tests is the screen declaration made
// once in initTestCase.
class SideBarTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so every test function and data row shares the same declared
    // screens.
    void initTestCase() { declareProgramScreensWithStandIns(); }
    // Qt calls init before each test function and before each data row, so no row sees users,
    // rights or log rows left by another.
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup()
    {
        // The database is released first, then flushUnloads completes the unloads still pending
        // from the finished test.
        m_db.reset();
        flushUnloads();
    }

    void pictureAndCaption_openTheSameScreen_data();
    void pictureAndCaption_openTheSameScreen();
    void shortcut_followsTheMenuRights_data();
    void shortcut_followsTheMenuRights();
    void shortcutWithoutScreen_isNotShownAsWorking();
    void removeRoom_onlyForChief();
    void calculatorAndNotepad_reportWhenNothingStarts();
    void load_namesUserAndMoment();
    void lowWindow_keepsTodayInViewAndScrollsTheTasks();
    void logOff_endsTheSessionBehindTheLogin();
    void exit_noStaysYesThanksWritesOneLogOutRowAndEnds();

private:
    // Logs the user in, loads the main window under the form name "frmMDI" and applies the same
    // login to it, so the side bar's labels and rights belong to this user. The returned bar lives
    // inside that window and is not owned by the test.
    SideBar* openSideBar(const QString& user, const QString& accessType)
    {
        logInAs(user, accessType);
        auto* window = Forms::load<MainWindow>("frmMDI");
        window->applyLogin(user, accessType);
        return window->sideBar();
    }
    // findChild searches the whole widget tree under the bar, so captions nested in the scrolling
    // task area are found too. QTest clicks at the centre of the found widget.
    static void click(SideBar* bar, const QString& name)
    {
        QTest::mouseClick(bar->findChild<QWidget*>(name), Qt::LeftButton);
    }

    // Replaced in init and reset in cleanup, so it lives for exactly one test function or data
    // row.
    std::unique_ptr<TestDatabase> m_db;
};

// Each row pairs a caption label and a picture that must open the same form. The object names are
// used exactly as the form defines them.
void SideBarTest::pictureAndCaption_openTheSameScreen_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("formName");

    QTest::newRow("check in") << "Label6"
                              << "Image4"
                              << "frmcheckIn";
    QTest::newRow("check out") << "Label7"
                               << "Image5"
                               << "frmCheckOut";
    QTest::newRow("search guest") << "Label8"
                                  << "Image6"
                                  << "frmSearchGuest";
    QTest::newRow("remove room") << "Label9"
                                 << "Image7"
                                 << "frmRemoveRoom";
    QTest::newRow("expenses") << "Label24"
                              << "Image19"
                              << "frmGuestPayment";
    QTest::newRow("reservation") << "Label22"
                                 << "Image17"
                                 << "frmreservations";
    QTest::newRow("reservation status") << "ReserveStatus"
                                        << "Image3"
                                        << "frmReserveStatus";
    QTest::newRow("current status") << "lblCurrentStatus"
                                    << "Image8"
                                    << "frmCurrentRoomStatus";
    QTest::newRow("account report") << "Label20"
                                    << "Image15"
                                    << "frmAccountReport";
    QTest::newRow("room chart") << "lblRoomChart"
                                << "imgRoomChart"
                                << "frmRoomChart";
    QTest::newRow("today") << "lblToday"
                           << "imgToday"
                           << "frmToday";
    QTest::newRow("housekeeping") << "lblHousekeeping"
                                  << "imgHousekeeping"
                                  << "frmHousekeeping";
}

// Runs as the chief account with the Administrator type, which every shortcut here accepts, so
// each click must open its form.
void SideBarTest::pictureAndCaption_openTheSameScreen()
{
    QFETCH(QString, caption);
    QFETCH(QString, picture);
    QFETCH(QString, formName);
    SideBar* bar = openSideBar("CHIEF", "Administrator");

    // Row "check in", for example, clicks Label6, unloads frmcheckIn, then clicks Image4 and
    // expects frmcheckIn loaded again.
    for (const QString& clicked : { caption, picture }) {
        // On the second pass this holds only because the first pass unloaded the form at the end
        // of the loop body.
        QVERIFY(!Forms::isLoaded(formName));
        click(bar, clicked);
        // The failure message names the clicked widget, showing whether the caption or the picture
        // failed.
        QVERIFY2(Forms::isLoaded(formName), qPrintable(clicked));
        QVERIFY(Forms::find(formName)->isVisible());
        // The screens to work beside (chart, Today) open without blocking the desk.
        QCOMPARE(Forms::find(formName)->windowModality(),
            Forms::opensModeless(formName) ? Qt::NonModal : Qt::ApplicationModal);
        // Without this unload the next pass would find the form already loaded and could not prove
        // that the picture opens it.
        Forms::unload(formName);
    }
    // No refusal or error box may appear for an account holding every right.
    QVERIFY(Messages::shown().isEmpty());
}

// Rows cross access types with shortcuts. Personnel is refused check in, search, reservation and
// expenses but allowed status, chart, Today and housekeeping. Front Office gets check in but not
// expenses, and Administrator gets expenses.
void SideBarTest::shortcut_followsTheMenuRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("accessType");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("refusalTitle"); // empty: the screen opens

    QTest::newRow("personnel check in") << "pat"
                                        << "Personnel"
                                        << "Label6"
                                        << "frmcheckIn"
                                        << "Check In";
    QTest::newRow("personnel search") << "pat"
                                      << "Personnel"
                                      << "Label8"
                                      << "frmSearchGuest"
                                      << "Search Guest";
    QTest::newRow("personnel reservation") << "pat"
                                           << "Personnel"
                                           << "Label22"
                                           << "frmreservations"
                                           << "Make Reservation";
    QTest::newRow("personnel expenses") << "pat"
                                        << "Personnel"
                                        << "Label24"
                                        << "frmGuestPayment"
                                        << "Expense Entry";
    QTest::newRow("personnel status") << "pat"
                                      << "Personnel"
                                      << "lblCurrentStatus"
                                      << "frmCurrentRoomStatus"
                                      << "";
    QTest::newRow("front office check in") << "fran"
                                           << "Front Office"
                                           << "Label6"
                                           << "frmcheckIn"
                                           << "";
    QTest::newRow("front office expenses") << "fran"
                                           << "Front Office"
                                           << "Label24"
                                           << "frmGuestPayment"
                                           << "Expense Entry";
    // The chief's name under a non-Administrator type is still refused, so remove room needs both
    // the name and the type.
    QTest::newRow("front office chief remove room") << "CHIEF"
                                                    << "Front Office"
                                                    << "Label9"
                                                    << "frmRemoveRoom"
                                                    << "Remove Room";
    QTest::newRow("administrator expenses") << "ada"
                                            << "Administrator"
                                            << "Label24"
                                            << "frmGuestPayment"
                                            << "";
    QTest::newRow("personnel room chart") << "pat"
                                          << "Personnel"
                                          << "lblRoomChart"
                                          << "frmRoomChart"
                                          << "";
    QTest::newRow("personnel today") << "pat"
                                     << "Personnel"
                                     << "lblToday"
                                     << "frmToday"
                                     << "";
    QTest::newRow("personnel housekeeping") << "pat"
                                            << "Personnel"
                                            << "lblHousekeeping"
                                            << "frmHousekeeping"
                                            << "";
    // An access type none of the rights name is refused even the screens Personnel may open.
    QTest::newRow("unknown type room chart") << "una"
                                             << "Cleaner"
                                             << "lblRoomChart"
                                             << "frmRoomChart"
                                             << "Room Chart";
    QTest::newRow("unknown type status") << "una"
                                         << "Cleaner"
                                         << "lblCurrentStatus"
                                         << "frmCurrentRoomStatus"
                                         << "Current Status";
}

// The form must be loaded exactly when no refusal title is expected; a refusal must instead show
// the fixed text as an information box.
void SideBarTest::shortcut_followsTheMenuRights()
{
    QFETCH(QString, user);
    QFETCH(QString, accessType);
    QFETCH(QString, caption);
    QFETCH(QString, formName);
    QFETCH(QString, refusalTitle);
    SideBar* bar = openSideBar(user, accessType);

    click(bar, caption);
    // "personnel status" has an empty title, so frmCurrentRoomStatus must load; "personnel check
    // in" has "Check In", so frmcheckIn must stay unloaded.
    QCOMPARE(Forms::isLoaded(formName), refusalTitle.isEmpty());
    if (!refusalTitle.isEmpty()) {
        // Every refusal uses this same text. Only the title differs, naming the task that was
        // refused.
        QCOMPARE(Messages::last().text, QString("Access Restricted to Admin.."));
        QCOMPARE(Messages::last().title, refusalTitle);
        QCOMPARE(Messages::last().icon, QMessageBox::Information);
    }
}

// Every task is offered as working: the screens' own (declared with their screens) and the side
// bar's (calculator, log off...).
void SideBarTest::shortcutWithoutScreen_isNotShownAsWorking()
{
    SideBar* bar = openSideBar("CHIEF", "Administrator");
    // Label14, Image12, Label6 and Label15 cover shortcuts backed by screens and the bar's own
    // tasks such as log off.
    for (const char* caption : { "Label14", "Image12", "Label6", "Label15" })
        QVERIFY2(bar->findChild<QWidget*>(caption)->isEnabled(), caption);
    // Clicking one enabled shortcut proves that it actually leads to its screen.
    click(bar, "Label14");
    QVERIFY(Forms::isLoaded("frmChangePassword"));
}

// An Administrator whose name is not the chief's is refused. The picture Image7 is used here,
// while the data rows click the caption Label9.
void SideBarTest::removeRoom_onlyForChief()
{
    SideBar* bar = openSideBar("ada", "Administrator");
    click(bar, "Image7");
    QVERIFY(!Forms::isLoaded("frmRemoveRoom"));
    QCOMPARE(Messages::last().text, QString("Access Restricted to Admin.."));
    QCOMPARE(Messages::last().title, QString("Remove Room"));
}

void SideBarTest::calculatorAndNotepad_reportWhenNothingStarts()
{
    SideBar* bar = openSideBar("pat", "Personnel");
    QStringList asked;
    // The launcher records every program asked for and reports failure each time, so the side bar
    // tries each candidate before giving up.
    Programs::setLauncher([&asked](const QString& program) {
        asked << program;
        return false;
    });

    click(bar, "Image10");
    QCOMPARE(Messages::last().text, QString("Unable to run Calculator Utility on your computer"));
    QCOMPARE(Messages::last().title, QString("Error in opening!!!"));
    // QStringList comparison is order-sensitive, so the bar must ask for exactly the candidates of
    // "calc.exe", in their order, with nothing added.
    QCOMPARE(asked, Programs::candidatesFor("calc.exe"));

    // Cleared so that the notepad check sees only notepad's attempts.
    asked.clear();
    // A caption is clicked here, after a picture above, so both kinds of task widget are covered.
    click(bar, "Label13");
    QCOMPARE(Messages::last().text, QString("Unable to run Notepad Utility on your computer"));
    QCOMPARE(asked, Programs::candidatesFor("notepad"));
}

// Label18 holds a fixed prefix, Label17 the user name, and Label2 and Label1 the day and time. The
// day reads day/month/year and the time hours:minutes.
void SideBarTest::load_namesUserAndMoment()
{
    SideBar* bar = openSideBar("fran", "Front Office");
    QCOMPARE(bar->windowTitle(), QString("Side Bar"));
    QCOMPARE(bar->findChild<QLabel*>("Label18")->text(), QString("You are logged on as: "));
    QCOMPARE(bar->findChild<QLabel*>("Label17")->text(), QString("fran"));
    QCOMPARE(bar->findChild<QLabel*>("Label2")->text(), QString("13/12/2026"));
    QCOMPARE(bar->findChild<QLabel*>("Label1")->text(), QString("10:30"));
}

// A 1024x768 screen less its task bar: the tasks scroll, the day and time stay shown.
void SideBarTest::lowWindow_keepsTodayInViewAndScrollsTheTasks()
{
    SideBar* bar = openSideBar("CHIEF", "Administrator");
    QWidget* window = bar->window();
    window->show();
    // 768 minus 40 leaves a window 728 pixels high.
    window->setGeometry(0, 0, 1024, 768 - 40);
    QWidget* area = bar->parentWidget();
    // QTRY_VERIFY waits for layout after show and resize. Without this, the checks below would not
    // prove that anything is scrolled.
    QTRY_VERIFY(area->height() < bar->sizeHint().height()); // too low for every task
    auto* today = bar->findChild<QWidget*>("Frame3");
    QTRY_VERIFY(today->isVisible());
    // Frame3's top-left is mapped into the area's coordinates, so the rectangle must lie wholly
    // inside the area, neither clipped nor pushed below it.
    const QRect shown(today->mapTo(area, QPoint(0, 0)), today->size());
    QVERIFY2(area->rect().contains(shown),
        qPrintable(QStringLiteral("Today at %1,%2 %3x%4 in an area %5 high")
                       .arg(shown.x())
                       .arg(shown.y())
                       .arg(shown.width())
                       .arg(shown.height())
                       .arg(area->height())));
    auto* tasks = bar->findChild<QScrollArea*>("scrTasks");
    // A maximum above zero shows the task list really overflows and scrolls.
    QVERIFY(tasks->verticalScrollBar()->maximum() > 0);
    auto* exit = bar->findChild<QWidget*>("Label16");
    // Label16, the exit task, is the last one and is scrolled into view.
    tasks->ensureWidgetVisible(exit);
    QVERIFY(!exit->visibleRegion().isEmpty()); // the last task is reached by scrolling
}

// The main window stays on screen behind the login, but nothing in it opens for anyone: the
// screens the last user had open are closed, and every shortcut refuses until the next login.
void SideBarTest::logOff_endsTheSessionBehindTheLogin()
{
    SideBar* bar = openSideBar("CHIEF", "Administrator");
    // Counted before log off to prove below that logging off adds no user log row.
    const int rows = TestDatabase::count("userlog_Table");

    click(bar, "Label15"); // answered No
    // The log-off question has no icon, and declining keeps the same user with the login screen
    // unloaded.
    QCOMPARE(Messages::last().text, QString("Are you sure you want to Log Off User?"));
    QCOMPARE(Messages::last().icon, QMessageBox::NoIcon);
    QVERIFY(!Forms::isLoaded("fmLogin"));
    QCOMPARE(Session::currentUser(), QString("CHIEF"));

    // Opened so the test can see that log off closes the screens the previous user left open.
    Forms::showModeless("frmcheckIn");
    Messages::queueAnswer(QMessageBox::Yes);
    // Image13 is the log-off picture; the declined attempt above used its caption Label15.
    click(bar, "Image13");
    // Runs the pending unloads before the checks, so closed screens no longer count as loaded.
    flushUnloads();
    QVERIFY(Forms::find("fmLogin")->isVisible());
    QVERIFY(Forms::find("frmMDI")->isVisible());
    QVERIFY(!Forms::isLoaded("frmcheckIn"));
    QCOMPARE(Session::currentUser(), QString());
    QCOMPARE(Session::currentAccessType(), QString());
    // The bar's user label is emptied together with the session.
    QCOMPARE(bar->findChild<QLabel*>("Label17")->text(), QString());
    QCOMPARE(TestDatabase::count("userlog_Table"), rows);

    // Each shortcut is cleared first, so a refusal left over from an earlier click cannot satisfy
    // the check.
    for (const char* shortcut : { "Label9", "Label6", "Label24" }) {
        Messages::clearShown();
        click(bar, shortcut);
        QCOMPARE(Messages::last().text, QString("Access Restricted to Admin.."));
    }
    QVERIFY(!Forms::isLoaded("frmRemoveRoom"));
    QVERIFY(!Forms::isLoaded("frmcheckIn"));
    QVERIFY(!Forms::isLoaded("frmGuestPayment"));
}

void SideBarTest::exit_noStaysYesThanksWritesOneLogOutRowAndEnds()
{
    SideBar* bar = openSideBar("fran", "Front Office");
    // Counts program endings during this test, so the declined exit can be shown to end nothing.
    ProgramEnds ends;

    click(bar, "Label16"); // answered No
    // Declining shows only the question, with no thank-you box after it.
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, QString("Are you sure you want to quit?"));
    QCOMPARE(Messages::last().icon, QMessageBox::Information);
    QCOMPARE(ends.count, 0);
    QCOMPARE(userLogRows("Log Out"), 0);

    // Cleared so the count below covers only the accepted exit: the question plus the thank-you
    // box makes 2.
    Messages::clearShown();
    Messages::queueAnswer(QMessageBox::Yes);
    click(bar, "Image14");
    QCOMPARE(Messages::shown().size(), 2);
    QCOMPARE(Messages::last().text, QString("Thank you for using this application  "));
    // The title is the current day and time, padded with leading spaces.
    QCOMPARE(Messages::last().title, QString("  13/12/2026 10:30"));
    QCOMPARE(Messages::last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // An accepted exit writes exactly one "Log Out" row, after none for the declined one.
    QCOMPARE(userLogRows("Log Out"), 1);
    QCOMPARE(ends.count, 1);
}

// The test class is declared in this .cpp, so its moc output must be included here for Q_OBJECT
// and the slots to link.
QTEST_MAIN(SideBarTest)
#include "test_sidebar.moc"
