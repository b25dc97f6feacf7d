/*
 * Checks the about box: the texts and buttons it shows once opened modelessly, what its
 * system-information button does with and without a way to start a program, and that its OK button
 * unloads it. The shell screens are registered once before any test, so Forms can build the box by
 * name. Each test gets a database of its own from init, which cleanup drops again.
 */
#include "shell/about.h"
#include "shell/shellscreens.h"
#include "shelltesting.h"
#include "toolkit/messages.h"
#include "toolkit/programs.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace ShellTesting;

class AboutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerShellScreens(); }
    // Made before each test and reset after it, so no test starts from rows another test left
    // behind.
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    void load_showsTitleVersionAndDescription();
    void systemInfo_startsTheToolOrSaysItIsUnavailable();
    void ok_unloadsTheBox();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void AboutTest::load_showsTitleVersionAndDescription()
{
    Forms::showModeless("frmAbout");
    QWidget* about = Forms::find("frmAbout");
    QCOMPARE(about->windowTitle(), QString("About Vantora"));
    QCOMPARE(about->findChild<QLabel*>("lblTitle")->text(), QString("Vantora"));
    QCOMPARE(about->findChild<QLabel*>("lblVersion")->text(), QString("Version 1.1.0"));
    QVERIFY(about->findChild<QLabel*>("lblDescription")->text().startsWith("Application Description:"));
    QVERIFY(about->findChild<QLabel*>("lblDescription")->text().endsWith(" Hotel Booking and Reservations"));
    QVERIFY(!about->findChild<QLabel*>("lblDisclaimer")->text().isEmpty());
    QCOMPARE(about->findChild<QPushButton*>("cmdSysInfo")->text(), QString("&System Info..."));
    // The OK button is the default button, so Enter on the box presses it.
    QVERIFY(about->findChild<QPushButton*>("cmdOK")->isDefault());
}

void AboutTest::systemInfo_startsTheToolOrSaysItIsUnavailable()
{
    Forms::showModeless("frmAbout");
    auto* sysInfo = Forms::find("frmAbout")->findChild<QPushButton*>("cmdSysInfo");

    // This first click comes before any launcher is set, and the test expects it to report the
    // tool as unavailable in a box with no icon.
    QTest::mouseClick(sysInfo, Qt::LeftButton);
    QCOMPARE(Messages::last().text, QString("System Information Is Unavailable At This Time"));
    QCOMPARE(Messages::last().title, QString("Vantora"));
    QCOMPARE(Messages::last().icon, QMessageBox::NoIcon);

    QStringList started;
    // From here on the launcher records each program it is asked for and reports success. The
    // second click must start exactly the first candidate for the tool and show no message at all.
    Programs::setLauncher([&started](const QString& program) {
        started << program;
        return true;
    });
    // Cleared so that an empty list afterwards shows the second click showed nothing.
    Messages::clearShown();
    QTest::mouseClick(sysInfo, Qt::LeftButton);
    QCOMPARE(started, QStringList { Programs::candidatesFor("msinfo32.exe").first() });
    QVERIFY(Messages::shown().isEmpty());
}

void AboutTest::ok_unloadsTheBox()
{
    Forms::showModeless("frmAbout");
    QTest::mouseClick(Forms::find("frmAbout")->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    // The check comes after flushUnloads, so the test expects the unload to be complete once
    // pending unloads have run, not straight after the click.
    flushUnloads();
    QVERIFY(!Forms::isLoaded("frmAbout"));
}

QTEST_MAIN(AboutTest)
#include "test_about.moc"
