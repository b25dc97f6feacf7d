#include "app/allscreens.h"
#include "data/session.h"
#include "shell/accessrights.h"
#include "shell/shellactions.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QDialog>
#include <QTest>

// Deny by default: what a screen may be opened by is written down for every screen the program
// has, and a screen nobody listed opens for nobody.
class AccessRightsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAllScreens();
        Messages::setTestMode(true);
        Forms::setModalBlocking(false);
    }

    void everyRegisteredScreen_hasItsArea()
    {
        const QStringList names = Forms::registeredNames();
        QVERIFY(names.size() > 20);
        for (const QString& name : names)
            QVERIFY2(AccessRights::areaOf(name).has_value(), qPrintable(name + QStringLiteral(" has no area")));
    }

    void unlistedScreen_refusedEvenToChief()
    {
        Forms::registerForm(QStringLiteral("frmNotListed"), [] { return new QDialog; });
        Session::setCurrentUser(QString::fromLatin1(Session::kChief));
        Session::setCurrentAccessType(QString::fromLatin1(Session::kAdministrator));
        QVERIFY(!AccessRights::canOpen(Session::currentAccessType(), QStringLiteral("frmNotListed")));
        QVERIFY(!ShellActions::openScreen(QStringLiteral("frmNotListed"), QStringLiteral("Something New")));
        QVERIFY(!Forms::isLoaded(QStringLiteral("frmNotListed")));
        QCOMPARE(Messages::last().text, QString("Access Restricted to Admin.."));
        QCOMPARE(Messages::last().title, QString("Something New"));
    }

    // The screens the program opens itself are never opened from an entry, whoever asks.
    void programScreens_openFromNoEntry()
    {
        for (const char* name : { "fmLogin", "frmMDI", "frmBill", "frmSplash" })
            QVERIFY2(
                !AccessRights::mayOpen(QString::fromLatin1(Session::kAdministrator), QString::fromLatin1(name)), name);
    }
};

QTEST_MAIN(AccessRightsTest)
#include "test_accessrights.moc"
