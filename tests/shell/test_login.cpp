/*
 * Tests the login screen against accounts that a second database connection changes between
 * attempts. init creates a test database holding one Administrator account, opens a second named
 * connection that acts as another desk, shows the login screen and clears the session. cleanup
 * unloads every screen, closes and removes that connection, then drops the database. atOtherDesk
 * runs a statement on the second connection and attempt picks a user, types a password and clicks
 * OK. Each test makes its change first, then checks what the next attempt, or a fresh showing of
 * the screen, makes of it.
 */
#include "data/passwords.h"
#include "data/session.h"
#include "shell/shellscreens.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace
{
// Name of the second connection. It is opened in init and removed in cleanup, so each test gets
// its own.
const QString kOtherDesk = QStringLiteral("other-desk");
} // namespace

// The login at one desk while the accounts change at another: every attempt checks the accounts
// as they stand in the database at that moment.
class LoginTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerShellScreens(); }
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        TestDatabase::addUser("Mira Tan", "mira", "mira-pass", "Administrator");
        m_db->openSecondConnection(kOtherDesk);
        Forms::showModeless(QStringLiteral("fmLogin")); // sits at the login with the names read
        // The session is cleared after the screen is shown, so every test starts with nobody
        // logged in.
        Session::setCurrentUser({});
        Session::setCurrentAccessType({});
    }
    void cleanup()
    {
        Forms::unloadAll();
        // database(name, false) fetches the connection without opening it. The connection is
        // closed before removeDatabase drops it from Qt's list.
        QSqlDatabase::database(kOtherDesk, false).close();
        QSqlDatabase::removeDatabase(kOtherDesk);
        m_db.reset();
    }

    void accountChangedAtAnotherDesk_nextAttemptSeesIt_data();
    void accountChangedAtAnotherDesk_nextAttemptSeesIt();
    void emptyStoredPassword_neverLogsIn_data();
    void emptyStoredPassword_neverLogsIn();
    void shownAgain_namesAsTheyStandNow();

private:
    // Runs one prepared statement on the second connection, binding the values by position in the
    // order given. A failed exec is reported with the database's own error text.
    static void atOtherDesk(const QString& sql, const QVariantList& values)
    {
        QSqlQuery query(QSqlDatabase::database(kOtherDesk, false));
        query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    // Selects the user by its shown text, types the password and clicks OK. Shown messages are
    // cleared first, so Messages::last() afterwards belongs to this attempt alone.
    static void attempt(const QString& user, const QString& password)
    {
        QWidget* login = Forms::find(QStringLiteral("fmLogin"));
        auto* names = login->findChild<QComboBox*>(QStringLiteral("cboUserName"));
        names->setCurrentIndex(names->findText(user));
        // findText gives -1 for a name that is not offered, and this check turns that into a
        // failure, not an attempt with no user chosen.
        QVERIFY(names->currentIndex() >= 0);
        login->findChild<QLineEdit*>(QStringLiteral("txtpassword"))->setText(password);
        Messages::clearShown();
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        // Unloads the screen a successful login may open, so it does not stay loaded for the next
        // attempt.
        Forms::unload(QStringLiteral("frmWelcome"));
    }

    std::unique_ptr<TestDatabase> m_db;
};

void LoginTest::accountChangedAtAnotherDesk_nextAttemptSeesIt_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("typed");
    // Each row holds a change made at the other desk, the password typed afterwards, and the
    // access type the session should then have.
    QTest::addColumn<QString>("accessType"); // empty: refused

    // Hashed with the same Passwords::hash the program uses, so the new password is accepted only
    // if the login compares against the hash stored now.
    const QString newHash = Passwords::hash(QStringLiteral("new-pass"));
    // Once the account is deleted, even its old, correct password must be refused.
    QTest::newRow("removed") << "DELETE FROM Password_Table WHERE UserName = ?" << QVariantList { "mira" }
                             << "mira-pass" << QString();
    QTest::newRow("password changed, old one typed") << "UPDATE Password_Table SET Pass = ? WHERE UserName = ?"
                                                     << QVariantList { newHash, "mira" } << "mira-pass" << QString();
    QTest::newRow("password changed, new one typed")
        << "UPDATE Password_Table SET Pass = ? WHERE UserName = ?" << QVariantList { newHash, "mira" } << "new-pass"
        << "Administrator";
    // The old password still works, but the session must get the lowered access type read at this
    // attempt, not the one shown when the screen was loaded.
    QTest::newRow("access type lowered") << "UPDATE Password_Table SET AccessType = ? WHERE UserName = ?"
                                         << QVariantList { "Personnel", "mira" } << "mira-pass"
                                         << "Personnel";
}

void LoginTest::accountChangedAtAnotherDesk_nextAttemptSeesIt()
{
    QFETCH(QString, change);
    QFETCH(QVariantList, values);
    QFETCH(QString, typed);
    QFETCH(QString, accessType);

    atOtherDesk(change, values);
    attempt("mira", typed);
    // An empty expected access type means a refusal: the message, an empty session user, and no
    // Log In row in the user log.
    if (accessType.isEmpty()) {
        QCOMPARE(Messages::last().text, QString("Incorrect Password"));
        QCOMPARE(Session::currentUser(), QString());
        QCOMPARE(TestDatabase::count("userlog_Table", "Activity = 'Log In'"), 0);
    } else {
        QCOMPARE(Session::currentUser(), QString("mira"));
        QCOMPARE(Session::currentAccessType(), accessType);
    }
}

void LoginTest::emptyStoredPassword_neverLogsIn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("nothing typed") << "";
    QTest::newRow("something typed") << "anything";
}

// A legacy row with no password is neither a way in nor upgraded to a hash of the empty text.
void LoginTest::emptyStoredPassword_neverLogsIn()
{
    QFETCH(QString, typed);
    // Sets the stored password of the same account to the empty text, using the connection of the
    // other desk.
    atOtherDesk("UPDATE Password_Table SET Pass = '' WHERE UserName = ?", { "mira" });
    attempt("mira", typed);
    // Both rows expect this message, so typing nothing is not taken as matching the empty stored
    // password.
    QCOMPARE(Messages::last().text, QString("This account has no password; ask CHIEF to set one."));
    QCOMPARE(Session::currentUser(), QString());
    // The stored value is read back to show that the attempt left it empty and did not replace it
    // with a hash.
    QCOMPARE(TestDatabase::scalar("SELECT Pass FROM Password_Table WHERE UserName = 'mira'").toString(), QString());
}

// A user added after the login screen was read (by CHIEF before logging off, or at another
// desk) is offered when the login is shown again; one removed is no longer offered.
void LoginTest::shownAgain_namesAsTheyStandNow()
{
    QWidget* login = Forms::find(QStringLiteral("fmLogin"));
    auto* names = login->findChild<QComboBox*>(QStringLiteral("cboUserName"));
    QVERIFY(names->findText(QStringLiteral("mira")) >= 0);
    atOtherDesk(QStringLiteral("INSERT INTO Password_Table (FullName, UserName, Pass, AccessType) VALUES (?, ?, ?, ?)"),
        { QStringLiteral("Anna Lim"), QStringLiteral("anna"), Passwords::hash(QStringLiteral("anna-pass")),
            QStringLiteral("Front Office") });
    // The account the screen offered when first shown is removed at the other desk.
    atOtherDesk(QStringLiteral("DELETE FROM Password_Table WHERE UserName = ?"), { QStringLiteral("mira") });
    // Hiding and showing the screen again is what makes it read the names anew.
    login->hide();
    login->show();
    QVERIFY(names->findText(QStringLiteral("anna")) >= 0);
    QCOMPARE(names->findText(QStringLiteral("mira")), -1);
    // The name that was chosen is gone, so no entry is selected.
    QCOMPARE(names->currentIndex(), -1);
}

QTEST_MAIN(LoginTest)
#include "test_login.moc"
