/*
 * Tests the notification-area icon screen, loaded through Forms as frmSYSTRAYICON. The tests cover
 * its tool tip, built from the hotel name, and its menu items in order. They also cover which
 * clicks and items open screens for which access types, how LogOff, Minimize and Maximize act on
 * the main window, and how Exit and a missing notification area end the program. Each test
 * function and data row gets a fresh TestDatabase in init and drops it in cleanup, so every row
 * starts from the starter hotel. The helpers tray() and item() look the screen and its actions up
 * again on each call instead of keeping pointers.
 */
#include "data/database.h"
#include "programscreens.h"
#include "shell/mainwindow.h"
#include "shell/shellscreens.h"
#include "shell/systrayicon.h"
#include "shelltesting.h"
#include "toolkit/messages.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>

using namespace ShellTesting;

class SysTrayIconTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole program, before the first init.
    void initTestCase() { declareProgramScreensWithStandIns(); }
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup()
    {
        // Resetting the database runs its leave step, when one is set, before flushUnloads lets
        // pending unloads finish.
        m_db.reset();
        flushUnloads();
    }

    void toolTip_namesHotelWithinItsField_data();
    void toolTip_namesHotelWithinItsField();
    void menu_itemsInOrder();
    void clicks_leftAndDoubleDoNothing();
    void items_followTheMenuRights_data();
    void items_followTheMenuRights();
    void logOff_hidesMainWindowAndNextLoginShowsIt();
    void logOff_windowItemsCannotBringTheWindowBack();
    void exit_endsWithoutQuestionOrLogRow();
    void missingNotificationArea_programWorksOn();

private:
    // Each call asks Forms::load for the screen named frmSYSTRAYICON and casts it; the cast gives
    // null if that form is not a SysTrayIcon.
    static SysTrayIcon* tray() { return qobject_cast<SysTrayIcon*>(Forms::load("frmSYSTRAYICON")); }
    // Finds a menu action by object name, such as "logof" or "max"; gives null when no action has
    // that name.
    static QAction* item(const QString& name) { return tray()->menu()->findChild<QAction*>(name); }

    // Its destructor also points settings away from the test's file, resets the clock and detaches
    // the database.
    std::unique_ptr<TestDatabase> m_db;
};

void SysTrayIconTest::toolTip_namesHotelWithinItsField_data()
{
    QTest::addColumn<QString>("hotel");
    QTest::addColumn<QString>("toolTip");

    // The tool tip is a fixed 10-character prefix, ending in two blanks, followed by the hotel
    // name.
    QTest::newRow("short name") << "Test Hotel"
                                << "Vantora.  Test Hotel";
    const QString fits = QString(53, 'x'); // 10 + 53 = 63 characters and the terminating NUL
    QTest::newRow("exactly fits") << fits << "Vantora.  " + fits;
    const QString longName = "The Grand Riverside Palace Hotel and Conference Centre of Kuala Lumpur";
    // The name is 70 characters, so 10 + 70 = 80 is cut to the first 63, keeping 53 characters of
    // the name.
    QTest::newRow("cut") << longName << QString("Vantora.  " + longName).left(63);
    // The newline becomes a blank and the U+202E direction mark is dropped.
    QTest::newRow("line break and direction mark left out")
        << QString("Orvik\nHotel" + QString(QChar(0x202E))) << "Vantora.  Orvik Hotel";
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // 10 + 52 + 2 = 64 UTF-16 units; cutting at 63 would split the surrogate pair, so the whole
    // character goes and the tip is 62 units.
    QTest::newRow("cut between two characters") << QString(52, 'x') + smile << "Vantora.  " + QString(52, 'x');
}

void SysTrayIconTest::toolTip_namesHotelWithinItsField()
{
    QFETCH(QString, hotel);
    QFETCH(QString, toolTip);
    // The tool tip is read only after Database::OpenDatabase, which is where the new name is
    // expected to be taken up.
    TestDatabase::exec("UPDATE Company_Table SET HotelName = ?", { hotel });
    Database::OpenDatabase();
    QCOMPARE(tray()->icon()->toolTip(), toolTip);
    // Holds for every row: 63 UTF-16 units is the field's limit.
    QVERIFY(tray()->icon()->toolTip().size() <= 63);
}

void SysTrayIconTest::menu_itemsInOrder()
{
    // The screen itself stays hidden; its menu is reached as the icon's context menu.
    QCOMPARE(tray()->windowTitle(), QString("Form1"));
    QVERIFY(!tray()->isVisible());
    QMenu* menu = tray()->menu();
    QCOMPARE(menu->objectName(), QString("file"));
    QCOMPARE(menu->title(), QString("File"));
    QCOMPARE(tray()->icon()->contextMenu(), menu);

    QStringList seen;
    // Separators are written as "-", so the list records both order and where se and ser fall.
    for (const QAction* action : menu->actions())
        seen << action->objectName() + "=" + (action->isSeparator() ? "-" : action->text());
    QCOMPARE(seen,
        QStringList({ "checkin=CheckIn", "checkout=Checkout", "se=-", "view=View Status of Hotel", "logof=LogOff",
            "ser=-", "ab=About", "min=Minimize Window", "max=Maximize Window", "exit=Exit" }));
    QVERIFY(item("checkin")->isEnabled());
    QVERIFY(item("view")->isEnabled());
}

void SysTrayIconTest::clicks_leftAndDoubleDoNothing()
{
    ProgramEnds ends;
    // Trigger is a single left click; none of these reasons may show a message, open a screen or
    // end the program.
    for (auto reason : { QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick })
        emit tray()->icon()->activated(reason);
    QVERIFY(Messages::shown().isEmpty());
    QVERIFY(!Forms::isLoaded("frmcheckIn"));
    QVERIFY(!Forms::isLoaded("frmAbout"));
    QCOMPARE(ends.count, 0);
}

void SysTrayIconTest::items_followTheMenuRights_data()
{
    QTest::addColumn<QString>("accessType");
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("refusalTitle"); // empty: the screen opens

    QTest::newRow("front office check in") << "Front Office"
                                           << "checkin"
                                           << "frmcheckIn"
                                           << "";
    QTest::newRow("personnel check in") << "Personnel"
                                        << "checkin"
                                        << "frmcheckIn"
                                        << "CheckIn";
    QTest::newRow("personnel check out") << "Personnel"
                                         << "checkout"
                                         << "frmCheckOut"
                                         << "Checkout";
    QTest::newRow("personnel about") << "Personnel"
                                     << "ab"
                                     << "frmAbout"
                                     << "";
    // An unknown access type is refused everything here, even About, which Personnel may open.
    QTest::newRow("unknown check in") << "Cleaner"
                                      << "checkin"
                                      << "frmcheckIn"
                                      << "CheckIn";
    QTest::newRow("unknown about") << "Cleaner"
                                   << "ab"
                                   << "frmAbout"
                                   << "About";
}

void SysTrayIconTest::items_followTheMenuRights()
{
    QFETCH(QString, accessType);
    QFETCH(QString, itemName);
    QFETCH(QString, formName);
    QFETCH(QString, refusalTitle);
    // Every row uses the same user name; only the access type varies.
    logInAs("someone", accessType);

    item(itemName)->trigger();
    // The screen is loaded exactly when no refusal title is given; a refusal leaves it unloaded
    // and shows the restriction message titled after the item.
    QCOMPARE(Forms::isLoaded(formName), refusalTitle.isEmpty());
    if (refusalTitle.isEmpty()) {
        QVERIFY(Forms::find(formName)->isVisible());
        // A screen opened from the tray must not be modal.
        QCOMPARE(Forms::find(formName)->windowModality(), Qt::NonModal);
    } else {
        QCOMPARE(Messages::last().text, QString("Access Restricted to Admin.."));
        QCOMPARE(Messages::last().title, refusalTitle);
    }
}

void SysTrayIconTest::logOff_hidesMainWindowAndNextLoginShowsIt()
{
    // fran is Front Office, so after the second login the main window's admin action is disabled.
    addUser("fran", "Front Office");
    logIn("CHIEF", TestDatabase::kChiefPassword);
    QWidget* window = Forms::find("frmMDI");
    // LogOff itself writes no userlog_Table row; the count is compared before and after.
    const int rows = TestDatabase::count("userlog_Table");

    item("logof")->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(Forms::find("fmLogin")->isVisible());
    QCOMPARE(TestDatabase::count("userlog_Table"), rows);

    logIn("fran");
    // The same frmMDI object serves the next user; no new window is made.
    QCOMPARE(Forms::find("frmMDI"), window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->findChild<QAction*>("admin")->isEnabled());

    // With a user logged in again, Minimize and Maximize act on that window.
    item("min")->trigger();
    QVERIFY(window->isMinimized());
    item("max")->trigger();
    QVERIFY(window->isMaximized());
}

// After "LogOff" the previous user's window stays hidden until somebody logs in.
void SysTrayIconTest::logOff_windowItemsCannotBringTheWindowBack()
{
    logIn("CHIEF", TestDatabase::kChiefPassword);
    QWidget* window = Forms::find("frmMDI");
    item("logof")->trigger();
    item("max")->trigger();
    item("min")->trigger();
    QVERIFY(!window->isVisible());
    // The enabled state of max and min is checked after aboutToShow, so the signal is emitted by
    // hand first.
    emit tray()->menu()->aboutToShow();
    QVERIFY(!item("max")->isEnabled());
    QVERIFY(!item("min")->isEnabled());

    logIn("CHIEF", TestDatabase::kChiefPassword);
    QVERIFY(window->isVisible());
    emit tray()->menu()->aboutToShow();
    QVERIFY(item("max")->isEnabled());
    QVERIFY(item("min")->isEnabled());
}

void SysTrayIconTest::exit_endsWithoutQuestionOrLogRow()
{
    ProgramEnds ends;
    const int rows = TestDatabase::count("userlog_Table");
    // Exit asks nothing and writes no log row, unlike closing the main window when there is no
    // notification area.
    item("exit")->trigger();
    QCOMPARE(ends.count, 1);
    QVERIFY(Messages::shown().isEmpty());
    QCOMPARE(TestDatabase::count("userlog_Table"), rows);
}

// The test platform has no notification area: no icon, and closing the main window, which would
// otherwise leave the program running out of reach, ends it with a "Log Out" row.
void SysTrayIconTest::missingNotificationArea_programWorksOn()
{
    logIn("CHIEF", TestDatabase::kChiefPassword);
    QVERIFY(!tray()->iconShown());
    QVERIFY(Forms::find("frmMDI")->isVisible());

    ProgramEnds ends;
    Forms::find("frmMDI")->close();
    QCOMPARE(ends.count, 1);
    // Exactly one Log Out row is written.
    QCOMPARE(userLogRows("Log Out"), 1);
}

QTEST_MAIN(SysTrayIconTest)
#include "test_systrayicon.moc"
