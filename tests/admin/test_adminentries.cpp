/*
 * Checks the main window's administration entries and the change-password entries through real
 * action triggers and a side-bar click. For each admin entry, a non-CHIEF user with the
 * administrator access type gets a refusal whose title differs per entry, and no form loads. Then
 * CHIEF opens the screen with the expected caption. openMainWindow rebuilds the main window for
 * each login and sets the session user and access type before loading it.
 */
#include "admin/adminscreens.h"
#include "data/session.h"
#include "shell/mainwindow.h"
#include "shell/shellscreens.h"
#include "shell/sidebar.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QAction>
#include <QLabel>
#include <QTest>

// The administration screens as the main window and the side bar open them.
class TestAdminEntries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerShellScreens();
        registerAdminScreens();
    }

    void menuEntry_opensTheScreenForChiefOnly_data()
    {
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("refusalTitle");
        // Captions and refusal titles are compared exactly as given, including the leading space
        // in " Remove User" and the caption "Form1".
        QTest::newRow("add user") << "adduser"
                                  << "frmAddUser"
                                  << "Add New User"
                                  << "Add User";
        QTest::newRow("remove user") << "mnuRemoveUser"
                                     << "frmRemoveUser"
                                     << " Remove User"
                                     << "Remove User";
        QTest::newRow("view users") << "viewus"
                                    << "frmViewUsers"
                                    << "Form1"
                                    << "View User";
        QTest::newRow("company") << "comp"
                                 << "frmCompany"
                                 << "Company Information"
                                 << "Company Info";
        QTest::newRow("backup") << "backup"
                                << "frmBackup"
                                << "Database Backup"
                                << "BackUp Database";
        QTest::newRow("restore") << "mnuRestore"
                                 << "frmRestore"
                                 << "Restore Backup"
                                 << "Restore Backup";
    }
    void menuEntry_opensTheScreenForChiefOnly()
    {
        QFETCH(QString, entryName);
        QFETCH(QString, formName);
        QFETCH(QString, caption);
        QFETCH(QString, refusalTitle);
        TestDatabase db;

        QAction* entry = openMainWindow("ada", "Administrator")->findChild<QAction*>(entryName);
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QVERIFY(!Forms::isLoaded(formName));
        QCOMPARE(Messages::last().text, QStringLiteral("Access Restricted to Admin.."));
        QCOMPARE(Messages::last().title, refusalTitle);

        // The entry is looked up again because openMainWindow unloaded the window the first one
        // belonged to.
        entry = openMainWindow("CHIEF", "Administrator")->findChild<QAction*>(entryName);
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QWidget* screen = Forms::find(formName);
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->windowTitle(), caption);
    }

    // Every user may change their own password, from the menu or the side bar.
    void changePassword_opensFromMenuAndSideBar()
    {
        TestDatabase db;
        MainWindow* window = openMainWindow("pat", "Personnel");
        QAction* entry = window->findChild<QAction*>("mnuUtiChangePass");
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QVERIFY(Forms::find("frmChangePassword") && Forms::find("frmChangePassword")->isVisible());
        // The menu's screen is unloaded first, so the side-bar check cannot pass on a screen that
        // is already open.
        Forms::unload("frmChangePassword");

        // The side bar's label, found by object name, opens the same screen when clicked.
        auto* caption = window->sideBar()->findChild<QWidget*>("Label14");
        QVERIFY(caption->isEnabled());
        QTest::mouseClick(caption, Qt::LeftButton);
        QVERIFY(Forms::find("frmChangePassword") && Forms::find("frmChangePassword")->isVisible());
    }

private:
    static MainWindow* openMainWindow(const QString& user, const QString& accessType)
    {
        // The old main window is unloaded before the session changes; the new one is then loaded
        // and given the login.
        Forms::unload("frmMDI");
        Session::setCurrentUser(user);
        Session::setCurrentAccessType(accessType);
        auto* window = Forms::load<MainWindow>("frmMDI");
        window->applyLogin(user, accessType);
        return window;
    }
};

QTEST_MAIN(TestAdminEntries)
#include "test_adminentries.moc"
