/*
 * Tests the add, remove and view user screens, either constructed directly or shown through Forms.
 * Each test uses a fresh test database that starts with a single account, CHIEF as Administrator.
 * child<> reaches controls by object name and stops the run when a name is missing. fillNewUser
 * fills the add screen's four boxes and its access list. Checks count rows in Password_Table and
 * userlog_Table and compare the last recorded message's text, title and icon. The modal test nests
 * zero-delay timers, so each action runs inside the modal loop of the screen it targets.
 */
#include "admin/adduser.h"
#include "admin/adminscreens.h"
#include "admin/removeuser.h"
#include "admin/viewusers.h"
#include "data/passwords.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace
{

// Texts of every item in list order; the two overloads cover combo boxes and list widgets.
QStringList items(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

QStringList items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Finds a child by type and object name; when none matches, qFatal ends the whole run with the
// missing name.
template <class W> W* child(QWidget* screen, const char* name)
{
    auto* widget = screen->findChild<W*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

QString text(QWidget* screen, const char* name) { return child<QLineEdit>(screen, name)->text(); }
void type(QWidget* screen, const char* name, const QString& value) { child<QLineEdit>(screen, name)->setText(value); }
void click(QWidget* screen, const char* name) { child<QPushButton>(screen, name)->click(); }

// Text1 to Text4 hold the full name, user ID, password and retyped password. An access type not in
// the list makes findText return -1, which clears the selection.
void fillNewUser(QWidget* screen, const QString& fullName, const QString& userId, const QString& password,
    const QString& retyped, const QString& accessType)
{
    type(screen, "Text1", fullName);
    type(screen, "Text2", userId);
    type(screen, "Text3", password);
    type(screen, "Text4", retyped);
    auto* access = child<QComboBox>(screen, "Combo1");
    access->setCurrentIndex(access->findText(accessType));
}

// Adds an account with matching passwords through a screen that is destroyed when this returns.
void addThroughScreen(const QString& fullName, const QString& userId, const QString& accessType)
{
    AddUser screen;
    fillNewUser(&screen, fullName, userId, "pw", "pw", accessType);
    click(&screen, "Command1");
}

// Counts accounts matching a condition whose ? placeholders are bound from values.
int accounts(const QString& where, const QVariantList& values)
{
    return TestDatabase::count("Password_Table", where, values);
}

int logRows(const QString& activity) { return TestDatabase::count("userlog_Table", "Activity = ?", { activity }); }

// QVERIFY2 in a helper returns only from the helper, so a missing name fails the test while the
// caller goes on.
void chooseUser(QComboBox* list, const QString& fullName)
{
    list->setCurrentIndex(list->findText(fullName));
    QVERIFY2(list->currentIndex() >= 0, qPrintable(fullName));
}

} // namespace

class TestUserAdmin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerAdminScreens(); }

    void addUser_savesHashedAccountAndLogRow_emptiesTheScreen()
    {
        TestDatabase db;
        AddUser screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral("Add New User"));
        auto* access = child<QComboBox>(&screen, "Combo1");
        // Three access choices are offered, with none selected at the start.
        QCOMPARE(items(access), (QStringList { "Administrator", "Front Office", "Personnel" }));
        QCOMPARE(access->currentIndex(), -1);
        // Both password boxes hide what is typed.
        QCOMPARE(child<QLineEdit>(&screen, "Text3")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(&screen, "Text4")->echoMode(), QLineEdit::Password);

        fillNewUser(&screen, "Nora Aziz", "nora", "Desk-2026", "Desk-2026", "Front Office");
        click(&screen, "Command1");

        QCOMPARE(Messages::last().text, QStringLiteral("User Successfully Added"));
        QCOMPARE(Messages::last().title, QStringLiteral("Vantora"));
        QCOMPARE(Messages::last().icon, QMessageBox::NoIcon);
        // The password is stored as a hash: isHash accepts the stored value and matches checks it
        // against the typed password.
        const QString stored
            = TestDatabase::scalar("SELECT Pass FROM Password_Table WHERE UserName = 'nora'").toString();
        QVERIFY(Passwords::isHash(stored));
        QVERIFY(Passwords::matches(stored, "Desk-2026"));
        QCOMPARE(accounts("FullName = ? AND AccessType = ?", { "Nora Aziz", "Front Office" }), 1);
        // One successful 'Added New User' entry under CHIEF, dated with the run's today.
        QCOMPARE(TestDatabase::count("userlog_Table",
                     "UserName = 'CHIEF' AND Activity = 'Added New User' AND "
                     "LogDate = '2026-12-13' AND Status = 'Successful'"),
            1);
        // After a save, every box and the access choice are emptied.
        for (const char* box : { "Text1", "Text2", "Text3", "Text4" })
            QVERIFY(text(&screen, box).isEmpty());
        QCOMPARE(access->currentIndex(), -1);
    }

    void addUser_refused_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("emptied");
        // The three rows with an empty field get this text with a critical icon and keep what was
        // typed.
        const QString missing = QStringLiteral("Please enter the required records");
        const int critical = QMessageBox::Critical;
        QTest::newRow("no full name") << ""
                                      << "nora"
                                      << "pw"
                                      << "pw" << missing << critical << false;
        QTest::newRow("no user id") << "Nora Aziz"
                                    << ""
                                    << "pw"
                                    << "pw" << missing << critical << false;
        QTest::newRow("no password") << "Nora Aziz"
                                     << "nora"
                                     << ""
                                     << "" << missing << critical << false;
        // Passwords are compared with case, so the two spellings differ; this refusal has no icon
        // and empties the whole screen.
        QTest::newRow("retyped differs in case") << "Nora Aziz"
                                                 << "nora"
                                                 << "secret"
                                                 << "Secret"
                                                 << "Password Does not Match" << int(QMessageBox::NoIcon) << true;
    }
    void addUser_refused()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, userId);
        QFETCH(QString, password);
        QFETCH(QString, retyped);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(bool, emptied);
        TestDatabase db;
        AddUser screen;
        fillNewUser(&screen, fullName, userId, password, retyped, "Personnel");
        click(&screen, "Command1");

        QCOMPARE(Messages::last().text, message);
        QCOMPARE(Messages::last().title, QStringLiteral("Vantora"));
        QCOMPARE(int(Messages::last().icon), icon);
        // Only the initial account remains and no 'Added New User' entry was written.
        QCOMPARE(TestDatabase::count("Password_Table"), 1);
        QCOMPARE(logRows("Added New User"), 0);
        // Afterwards a box is empty either because the screen emptied it or because it was typed
        // empty to begin with.
        QCOMPARE(text(&screen, "Text1").isEmpty(), emptied || fullName.isEmpty());
        QCOMPARE(text(&screen, "Text4").isEmpty(), emptied || retyped.isEmpty());
        QCOMPARE(child<QComboBox>(&screen, "Combo1")->currentIndex() < 0, emptied);
    }

    // A quote is a character like any other; nothing makes user IDs unique.
    void addUser_sameUserIdTwice_twoRows()
    {
        TestDatabase db;
        // The apostrophes in the name and the ID are stored as typed, and the second add with the
        // same ID is accepted.
        addThroughScreen("Dana O'Brien", "dana'o", "Personnel");
        addThroughScreen("Dana O'Brien", "dana'o", "Front Office");
        QCOMPARE(accounts("UserName = ?", { "dana'o" }), 2);
        QCOMPARE(logRows("Added New User"), 2);
    }

    void removeUser_offersAllButTheExactBuiltInNames()
    {
        TestDatabase db;
        // Adds a lowercase chief, the two other names the screen leaves out, an empty full name,
        // and one ordinary account.
        TestDatabase::exec("INSERT INTO Password_Table VALUES ('chief', 'c2', 'x', 'Personnel'), "
                           "('Tobrin', 't', 'x', 'Personnel'), ('Kerru', 'k', 'x', 'Personnel'), "
                           "('', 'blank', 'x', 'Personnel'), ('Mia Tan', 'mia', 'x', 'Personnel')");
        RemoveUser screen;
        // The title begins with a space and is compared exactly.
        QCOMPARE(screen.windowTitle(), QStringLiteral(" Remove User"));
        auto* users = child<QComboBox>(&screen, "cboUser");
        // The left-out names are matched exactly, so lowercase chief is still offered next to the
        // ordinary account.
        QCOMPARE(items(users), (QStringList { "chief", "Mia Tan" }));
        QCOMPARE(users->currentIndex(), -1);

        // Removing the lowercase entry deletes only that row; CHIEF keeps its account, so the
        // full-name match is case-sensitive.
        chooseUser(users, "chief");
        click(&screen, "cmdRemove");
        QCOMPARE(accounts("FullName = 'chief'", {}), 0);
        QCOMPARE(accounts("FullName = 'CHIEF'", {}), 1);
    }

    // Both accounts of the name go at the first removal; the second reports success and removes
    // nothing. The name stays listed until the screen is opened again.
    void removeUser_sameFullNameTwiceInOneOpening()
    {
        TestDatabase db;
        // The doubled quote in SQL stores one apostrophe. Two accounts share the full name.
        TestDatabase::exec("INSERT INTO Password_Table VALUES ('Dana O''Brien', 'd1', 'x', 'Personnel'), "
                           "('Dana O''Brien', 'd2', 'x', 'Personnel'), ('Mia Tan', 'mia', 'x', 'Personnel')");
        RemoveUser screen;
        auto* users = child<QComboBox>(&screen, "cboUser");
        // The list keeps both entries after the first removal, so the second pick finds the name
        // again; the removal then deletes nothing yet still reports success.
        for (int attempt = 0; attempt < 2; ++attempt) {
            chooseUser(users, "Dana O'Brien");
            click(&screen, "cmdRemove");
            QCOMPARE(Messages::last().text, QStringLiteral("The Selected User Removed Successfully!!"));
            QCOMPARE(Messages::last().title, QStringLiteral("User Removed"));
            QCOMPARE(Messages::last().icon, QMessageBox::Information);
            QCOMPARE(users->currentIndex(), -1);
        }
        QCOMPARE(accounts("FullName = ?", { "Dana O'Brien" }), 0);
        QCOMPARE(accounts("FullName = 'Mia Tan'", {}), 1);
        QCOMPARE(items(users), (QStringList { "Dana O'Brien", "Dana O'Brien", "Mia Tan" }));
        // Removing users writes no log entry.
        QCOMPARE(TestDatabase::count("userlog_Table"), 0);

        RemoveUser reopened;
        // A new screen reads the table again, so only the remaining ordinary account is listed.
        QCOMPARE(items(child<QComboBox>(&reopened, "cboUser")), QStringList { "Mia Tan" });
    }

    void removeUser_nothingChosen_refused()
    {
        TestDatabase db;
        TestDatabase::exec("INSERT INTO Password_Table VALUES ('Mia Tan', 'mia', 'x', 'Personnel')");
        RemoveUser screen;
        // Nothing is selected, so the index is -1 and the removal is refused; the count of 2 is
        // CHIEF plus the inserted account.
        click(&screen, "cmdRemove");
        QCOMPARE(Messages::last().text, QStringLiteral("Select user To Remove!!"));
        QCOMPARE(Messages::last().title, QStringLiteral("Remove User"));
        QCOMPARE(Messages::last().icon, QMessageBox::Information);
        QCOMPARE(TestDatabase::count("Password_Table"), 2);
    }

    void viewUsers_twoAccountsOfOneFullName_showsTheLaterOne()
    {
        TestDatabase db;
        // Two accounts with one full name, inserted with different IDs and access types.
        TestDatabase::exec("INSERT INTO Password_Table VALUES ('Sam Lee', 'sam1', 'x', 'Front Office'), "
                           "('Sam Lee', 'sam2', 'x', 'Personnel')");
        ViewUsers screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral("Form1"));
        auto* list = child<QListWidget>(&screen, "List1");
        // Both accounts sharing the name are listed, one entry each.
        QCOMPARE(items(list), (QStringList { "CHIEF", "Sam Lee", "Sam Lee" }));

        list->setCurrentRow(0);
        QCOMPARE(text(&screen, "Text2"), QStringLiteral("CHIEF"));
        QCOMPARE(text(&screen, "Text3"), QStringLiteral("Administrator"));
        // Either of the two rows shows the account inserted last, sam2 as Personnel, because the
        // details are looked up by the listed full name.
        list->setCurrentRow(1);
        QCOMPARE(text(&screen, "Text1"), QStringLiteral("Sam Lee"));
        QCOMPARE(text(&screen, "Text2"), QStringLiteral("sam2"));
        QCOMPARE(text(&screen, "Text3"), QStringLiteral("Personnel"));
    }

    // "Add User" hides the list and shows the add screen modally; "Cancel" there hides it and the
    // caller goes on. Both stay loaded; the list keeps the names of its first opening.
    void viewUsers_addUser_throughTheModalLoop()
    {
        TestDatabase db;
        Forms::setModalBlocking(true);
        bool addWasModal = false;
        bool viewHidden = false;
        // The outer timer fires inside the view's modal loop. The inner timer is set before
        // Command2 opens the add screen, so it fires inside the add screen's own loop.
        QTimer::singleShot(0, [&] {
            QWidget* view = Forms::find("frmViewUsers");
            QTimer::singleShot(0, [&] {
                QWidget* add = Forms::find("frmAddUser");
                // The add screen must be visible and the active modal widget while the view is
                // hidden.
                addWasModal = add && add->isVisible() && QApplication::activeModalWidget() == add;
                viewHidden = !Forms::find("frmViewUsers")->isVisible();
                fillNewUser(add, "Lina Ong", "lina", "pw", "pw", "Personnel");
                // Saves one account, then types again and cancels; Cancel hides the add screen and
                // leaves its boxes empty, as checked once both loops have ended.
                click(add, "Command1");
                type(add, "Text1", "typed, then cancelled");
                click(add, "Command2");
            });
            click(view, "Command2");
        });
        Forms::showModal("frmViewUsers");

        QVERIFY(addWasModal);
        QVERIFY(viewHidden);
        // The account saved from the nested screen is in the table.
        QCOMPARE(accounts("UserName = 'lina'", {}), 1);
        QVERIFY(Forms::isLoaded("frmAddUser"));
        QVERIFY(!Forms::find("frmAddUser")->isVisible());
        QVERIFY(text(Forms::find("frmAddUser"), "Text1").isEmpty());
        QVERIFY(Forms::isLoaded("frmViewUsers"));

        QStringList listedAgain;
        // Second showing: the list still holds only CHIEF, so the account added in between is not
        // listed.
        QTimer::singleShot(0, [&] {
            QWidget* view = Forms::find("frmViewUsers");
            auto* list = child<QListWidget>(view, "List1");
            listedAgain = items(list);
            list->setCurrentRow(0);
            // Command1 hides the view, and its detail box is empty afterwards even though a row
            // was picked first.
            click(view, "Command1");
        });
        Forms::showModal("frmViewUsers");
        QCOMPARE(listedAgain, QStringList { "CHIEF" });
        QWidget* view = Forms::find("frmViewUsers");
        QVERIFY(view && !view->isVisible());
        QVERIFY(text(view, "Text1").isEmpty());
        Forms::setModalBlocking(false);
    }
};

// Builds a main function that creates the application object and runs every private slot of
// TestUserAdmin.
QTEST_MAIN(TestUserAdmin)
#include "test_useradmin.moc"
