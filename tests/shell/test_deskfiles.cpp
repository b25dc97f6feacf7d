#include "data/session.h"
#include "settings/appsettings.h"
#include "toolkit/filedialogs.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"
#include "toolkit/windowplace.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <sys/stat.h>

// The files the desk writes beside the database: PDFs of bills and reports, and the settings
// store. Only their owner reads them.
class TestDeskFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void pdf_readableByItsOwnerOnly_data();
    void pdf_readableByItsOwnerOnly();
    void settings_privateAndListingNoUser();

private:
    QTemporaryDir m_dir;
};

namespace
{

int modeOf(const QString& path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestDeskFiles::initTestCase()
{
    // No printer may be found: every job goes to the PDF file the test names.
    qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath("no-cups.sock")));
    Messages::setTestMode(true);
}

void TestDeskFiles::cleanup()
{
    AppSettings::useFile({});
    Session::setCurrentUser({});
}

void TestDeskFiles::pdf_readableByItsOwnerOnly_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("replacing"); // a file of that name was there, readable by all
    for (const bool replacing : { false, true }) {
        const char* how = replacing ? "replacing a file" : "new file";
        for (const char* job : { "invoice", "report", "table", "screen", "receipt" })
            QTest::addRow("%s, %s", job, how) << QString::fromLatin1(job) << replacing;
    }
}

void TestDeskFiles::pdf_readableByItsOwnerOnly()
{
    QFETCH(QString, job);
    QFETCH(bool, replacing);
    const QString pdf = m_dir.filePath(QStringLiteral("%1-%2.pdf").arg(job).arg(replacing));
    if (replacing) {
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older bill");
        old.close();
        QVERIFY(::chmod(QFile::encodeName(pdf).constData(), 0644) == 0);
    }
    FileDialogs::setNextAnswer(pdf);
    QTextDocument document;
    document.setPlainText(QStringLiteral("Tina Tan, room 201"));
    QLabel screen(QStringLiteral("Tina Tan, room 201"));
    screen.resize(200, 50);
    bool printed = false;
    if (job == "invoice")
        printed = Printing::printFixedText(QStringLiteral("Tina Tan     RM 120.00"), job);
    else if (job == "report")
        printed = Printing::printDocument(document, job);
    else if (job == "table")
        printed = Printing::printTable(
            { { "Day report" }, { "Guest", "Amount" }, { 2000, 1000 }, { { "Tina Tan", "120.00" } }, {}, {}, 0 }, job);
    else if (job == "screen")
        printed = Printing::printWidget(&screen, job);
    else
        printed = Printing::printReceipt(document, job);
    QVERIFY(printed);
    QVERIFY(contentsOf(pdf).startsWith("%PDF"));
    QCOMPARE(modeOf(pdf), 0600);
}

// The store and the folders made for it are their owner's alone. Each user's window places are
// kept apart without the store naming the user, and places kept under a name before are dropped.
void TestDeskFiles::settings_privateAndListingNoUser()
{
    const QString folder = m_dir.filePath("config/Vantora");
    const QString store = folder + "/Vantora.conf";
    AppSettings::useFile(store);
    Session::setCurrentUser(QStringLiteral("fran"));
    {
        QLabel screen;
        WindowPlace::follow(&screen, QStringLiteral("frmThing"));
        screen.setGeometry(120, 140, 300, 200);
        screen.show();
        screen.setGeometry(120, 140, 300, 200);
        screen.hide();
    }
    QCOMPARE(modeOf(m_dir.filePath("config")), 0700);
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(store), 0600);
    QVERIFY(!contentsOf(store).isEmpty());
    QVERIFY(!contentsOf(store).contains("fran"));

    const auto openedAs = [](const QString& user) {
        Session::setCurrentUser(user);
        QLabel screen;
        WindowPlace::follow(&screen, QStringLiteral("frmThing"));
        screen.resize(100, 100);
        screen.show();
        const QRect at = screen.geometry();
        screen.hide();
        return at;
    };
    QCOMPARE(openedAs(QStringLiteral("fran")), QRect(120, 140, 300, 200));
    QVERIFY(openedAs(QStringLiteral("ada")).size() != QSize(300, 200));

    // A store written before: readable by all, naming a user.
    QVERIFY(QFile::remove(store));
    QFile old(store);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("[Settings]\nWindows\\fran\\frmOld=1 2 300 400\nRoomChartDays=21\n");
    old.close();
    QVERIFY(::chmod(QFile::encodeName(store).constData(), 0644) == 0);
    QCOMPARE(openedAs(QStringLiteral("fran")).size(), QSize(100, 100));
    QCOMPARE(modeOf(store), 0600);
    QVERIFY(!contentsOf(store).contains("fran"));
    QCOMPARE(AppSettings::value(QStringLiteral("RoomChartDays")), QStringLiteral("21"));
}

QTEST_MAIN(TestDeskFiles)
#include "test_deskfiles.moc"
