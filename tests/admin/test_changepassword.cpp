/*
 * Tests the change-password screen by filling its three masked boxes, pressing change and reading
 * back the outcome. The outcome is read from the message shown, the focused box, the Pass column
 * of Password_Table and the user log. Refusals are table-driven and must leave the stored password
 * and log untouched. A successful change is then proved through the real login form: the old
 * password is refused and the new one granted. The session user decides which account the screen
 * edits.
 */
#include "admin/adminscreens.h"
#include "admin/changepassword.h"
#include "data/passwordcipher.h"
#include "data/passwords.h"
#include "data/session.h"
#include "shell/shellscreens.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace
{

// Looks up a line edit by object name.
QLineEdit* box(QWidget* screen, const char* name) { return screen->findChild<QLineEdit*>(QString::fromLatin1(name)); }

// Fills the old, new and confirmation boxes with exactly the given strings; empty strings give the
// "missing" refusal cases.
void fill(QWidget* screen, const QString& oldPassword, const QString& newPassword, const QString& confirmed)
{
    box(screen, "txtoldpassword")->setText(oldPassword);
    box(screen, "txtnewpassword")->setText(newPassword);
    box(screen, "txtconfirmpassword")->setText(confirmed);
}

void change(QWidget* screen) { screen->findChild<QPushButton*>("cmdchange")->click(); }

// Reads the raw stored form, hash or older encoding, so before-and-after comparisons see any write
// at all.
QString storedPassword(const QString& userName)
{
    return TestDatabase::scalar("SELECT Pass FROM Password_Table WHERE UserName = ?", { userName }).toString();
}

// Logs in through the real login screen; the message it ends with.
QString logIn(const QString& user, const QString& password)
{
    // Unloading first means each login starts on a freshly loaded form, not on one left filled by
    // an earlier call.
    Forms::unload("fmLogin");
    QWidget* login = Forms::load("fmLogin");
    auto* names = login->findChild<QComboBox*>("cboUserName");
    names->setCurrentIndex(names->findText(user));
    login->findChild<QLineEdit*>("txtpassword")->setText(password);
    // Cleared so that the first message shown afterwards is the one this login produced.
    Messages::clearShown();
    login->findChild<QPushButton*>("cmdOK")->click();
    // Unloads the welcome form so it does not linger between successive logins.
    Forms::unload("frmWelcome");
    // Returns an empty string when the login showed no message.
    return Messages::shown().isEmpty() ? QString() : Messages::shown().first().text;
}

} // namespace

class TestChangePassword : public QObject
{
    Q_OBJECT
private slots:
    // Shell screens supply the login form and admin screens the change-password form, both opened
    // by name through Forms.
    void initTestCase()
    {
        registerShellScreens();
        registerAdminScreens();
    }

    void load_namesTheUserAndMasksEveryBox()
    {
        TestDatabase db;
        ChangePassword screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral("Change Password"));
        // The fixture's session user is CHIEF, shown after the label's fixed padding.
        QCOMPARE(screen.findChild<QLabel*>("lblTitle")->text(), QStringLiteral("User Name    : CHIEF"));
        for (const char* name : { "txtoldpassword", "txtnewpassword", "txtconfirmpassword" })
            QCOMPARE(box(&screen, name)->echoMode(), QLineEdit::Password);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        // An empty box gives an informational refusal and moves focus to that box; a mismatch
        // gives an error refusal.
        const QString incomplete = QStringLiteral("Enter Complete Information");
        const QString chief = QString::fromLatin1(TestDatabase::kChiefPassword);
        QTest::newRow("no old password") << ""
                                         << "n"
                                         << "n" << incomplete << "Information"
                                         << "txtoldpassword";
        QTest::newRow("no new password") << chief << ""
                                         << "n" << incomplete << "Information"
                                         << "txtnewpassword";
        QTest::newRow("no confirmation") << chief << "n"
                                         << "" << incomplete << "Information"
                                         << "txtconfirmpassword";
        // A non-empty but wrong old password is checked against the stored one and refused with
        // focus on the old box.
        QTest::newRow("old password wrong") << "CHIEF-SECRET"
                                            << "n"
                                            << "n"
                                            << "Old Password Doesn't Match"
                                            << "Error"
                                            << "txtoldpassword";
        // Values that differ only in case are refused, so the comparison of new and confirmation
        // is case-sensitive.
        QTest::newRow("confirmation differs in case") << chief << "NewPass"
                                                      << "newpass"
                                                      << "New Password Doesn't Match"
                                                      << "Error"
                                                      << "txtnewpassword";
    }
    void refused()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmed);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        TestDatabase db;
        const QString before = storedPassword("CHIEF");
        ChangePassword screen;
        // The window must be shown and active for focusWidget to report which box the refusal
        // focused.
        screen.show();
        QApplication::setActiveWindow(&screen);
        fill(&screen, oldPassword, newPassword, confirmed);
        change(&screen);

        QCOMPARE(Messages::last().text, message);
        QCOMPARE(Messages::last().title, title);
        // The "Error" title pairs with a critical icon; every other refusal here is informational.
        QCOMPARE(Messages::last().icon, title == "Error" ? QMessageBox::Critical : QMessageBox::Information);
        QCOMPARE(QApplication::focusWidget(), box(&screen, qPrintable(focus)));
        QCOMPARE(storedPassword("CHIEF"), before);
        // The confirmation box keeps what was typed; only a success clears the boxes.
        QCOMPARE(box(&screen, "txtconfirmpassword")->text(), confirmed);
        QCOMPARE(TestDatabase::count("userlog_Table", "Activity = 'User Changed Password'"), 0);
    }

    // The old password is checked against whatever form the account holds: a hash, or the older
    // reversible form. The new one is always stored as a hash; the same password again is fine.
    void change_storesTheNewHash_nextLoginTakesOnlyIt_data()
    {
        QTest::addColumn<bool>("olderForm");
        QTest::addColumn<QString>("newPassword");
        QTest::newRow("hashed account") << false << "Night-Desk 7";
        QTest::newRow("account in the older form") << true << "Night-Desk 7";
        QTest::newRow("same password again") << false << "old-pass";
    }
    void change_storesTheNewHash_nextLoginTakesOnlyIt()
    {
        QFETCH(bool, olderForm);
        QFETCH(QString, newPassword);
        TestDatabase db;
        // The older form comes from the reversible encoder, the newer one from Passwords::hash, so
        // the check of the old password must accept both.
        const QString oldStored = olderForm ? EncodePassword("oldpass") : Passwords::hash("old-pass");
        const QString oldPassword = olderForm ? "oldpass" : "old-pass";
        TestDatabase::exec("INSERT INTO Password_Table VALUES ('Rui Costa', 'rui', ?, 'Front Office')", { oldStored });
        // The screen edits the session user's account, so the inserted row becomes the target.
        Session::setCurrentUser("rui");
        Session::setCurrentAccessType("Front Office");

        ChangePassword screen;
        fill(&screen, oldPassword, newPassword, newPassword);
        change(&screen);

        QCOMPARE(Messages::last().text, QStringLiteral("Done"));
        QCOMPARE(Messages::last().title, QStringLiteral("Vantora"));
        // Success shows "Done" with no icon, under the program's own title.
        QCOMPARE(Messages::last().icon, QMessageBox::NoIcon);
        for (const char* name : { "txtoldpassword", "txtnewpassword", "txtconfirmpassword" })
            QVERIFY(box(&screen, name)->text().isEmpty());
        const QString stored = storedPassword("rui");
        // Even an account held in the older form comes out as a hash after the change.
        QVERIFY(Passwords::isHash(stored));
        QVERIFY(Passwords::matches(stored, newPassword));
        // The log row carries the fixture clock's day.
        QCOMPARE(TestDatabase::count("userlog_Table",
                     "UserName = 'rui' AND Activity = 'User Changed Password' AND LogDate = '2026-12-13'"),
            1);

        // With the same password again the old login would succeed, so the refusal is checked only
        // when the passwords differ.
        if (newPassword != oldPassword)
            QCOMPARE(logIn("rui", oldPassword), QStringLiteral("Incorrect Password"));
        QCOMPARE(logIn("rui", newPassword), QStringLiteral("Access Granted"));
    }

    void change_noAccountOfTheUser_reported_nothingWritten()
    {
        TestDatabase db;
        // No Password_Table row exists for this user, so the update has nothing to change.
        Session::setCurrentUser("ghost");
        ChangePassword screen;
        fill(&screen, "a", "b", "b");
        change(&screen);
        QCOMPARE(Messages::last().text,
            QStringLiteral("No account of the user ghost was found; the password was not changed."));
        QCOMPARE(Messages::last().icon, QMessageBox::Critical);
        // No log row of any kind is written when the account is missing.
        QCOMPARE(TestDatabase::count("userlog_Table"), 0);
    }

    void modal_changeThenCancel_unloadsTheScreen()
    {
        TestDatabase db;
        Forms::setModalBlocking(true);
        bool wasModal = false;
        // Runs inside the modal loop that showModal starts once modal blocking is on.
        QTimer::singleShot(0, [&] {
            QWidget* screen = Forms::find("frmChangePassword");
            wasModal = screen && QApplication::activeModalWidget() == screen;
            // The fixture's CHIEF password is the correct old password for the default session
            // user.
            fill(screen, TestDatabase::kChiefPassword, "fresh", "fresh");
            change(screen);
            screen->findChild<QPushButton*>("cmdcancel")->click();
        });
        Forms::showModal("frmChangePassword");
        // Cancel's unload is deferred, so posted deletes are delivered before isLoaded is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Forms::setModalBlocking(false);

        QVERIFY(wasModal);
        QCOMPARE(Messages::last().text, QStringLiteral("Done"));
        QVERIFY(Passwords::matches(storedPassword("CHIEF"), "fresh"));
        QVERIFY(!Forms::isLoaded("frmChangePassword"));
    }
};

// QTEST_MAIN supplies the QApplication that the widgets and message boxes need.
QTEST_MAIN(TestChangePassword)
#include "test_changepassword.moc"
