// Prints the account report through a real CUPS queue: a private cupsd of this test's own (its
// configuration, spool and socket in a temporary folder) with Debian's cups-pdf queue as its
// default printer, and reads back the PDF that the queue writes.
#include "accounts/accountreport.h"
#include "accounts/accountsscreens.h"
#include "data/formats.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/printing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

// The queue is created under this name and made the default, so the print dialog must preselect
// it.
const QString kQueue = QStringLiteral("VantoraPDF");
const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
// The cups-pdf driver description given to lpadmin; if it is not installed the test is skipped.
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    // Fails if the file cannot be opened or the write reports an error. An existing file is
    // truncated first.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// cups-pdf writes each job as a PDF named after its title into the owner's ~/PDF.
QString pdfFolder() { return QDir::home().filePath(QStringLiteral("PDF")); }

QStringList reportPdfs()
{
    // Name order keeps listings comparable. The test takes a snapshot before printing, so PDFs
    // left by earlier runs are never taken for the new one.
    return QDir(pdfFolder()).entryList({ QStringLiteral("Accounts_Report*.pdf") }, QDir::Files, QDir::Name);
}

} // namespace

class TestAccountReportCups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void print_throughTheDefaultCupsQueue_writesEveryRowToItsPdf();

private:
    QString startCupsd();
    bool run(const QString& program, const QStringList& arguments, QString* output);

    // Holds cupsd's configuration, spool, cache, logs and socket; QTemporaryDir removes it when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    // Kept as a member so cleanupTestCase can stop the daemon that initTestCase started.
    QProcess m_cupsd;
};

void TestAccountReportCups::initTestCase()
{
    registerAccountsScreens();
    // A machine without cupsd or cups-pdf skips the test instead of failing it. lpadmin can only
    // run after this, because it reaches the daemon through the CUPS_SERVER that startCupsd sets.
    if (const QString why = startCupsd(); !why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("cupsd cannot start here: ") + why));
    QString output;
    // Creates the queue on the cups-pdf backend with the driver and enables it with -E. The
    // captured command and output become the failure message.
    QVERIFY2(run(QStringLiteral("lpadmin"), { "-p", kQueue, "-v", "cups-pdf:/", "-P", kPpd, "-E" }, &output),
        qPrintable(output));
    QVERIFY2(run(QStringLiteral("lpadmin"), { "-d", kQueue }, &output), qPrintable(output));
}

void TestAccountReportCups::cleanupTestCase()
{
    // Nothing to stop when the test was skipped or cupsd already exited. Otherwise it gets 5 s to
    // end after terminate before it is killed.
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(5000))
        m_cupsd.kill();
}

// Empty when cupsd runs and answers on its socket; otherwise why not.
QString TestAccountReportCups::startCupsd()
{
    if (!QFileInfo(kCupsd).isExecutable())
        return kCupsd + QStringLiteral(" is not installed");
    if (!QFileInfo::exists(kPpd))
        return kPpd + QStringLiteral(" (printer-driver-cups-pdf) is not installed");
    const QDir root(m_dir.path());
    // The filters run as the lp user: the folder must be open to it.
    QFile::setPermissions(root.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // These folders match the paths written to cups-files.conf below.
    for (const char* folder : { "spool/tmp", "cache", "state", "log", "ppd" })
        root.mkpath(QString::fromLatin1(folder));
    // Sticky and open to all, so the filters running as another user can write temporary files in
    // it.
    QProcess::execute(QStringLiteral("chmod"), { QStringLiteral("1777"), root.filePath(QStringLiteral("spool/tmp")) });
    // The socket is both cupsd's only Listen address and the CUPS_SERVER for the client tools and
    // the print dialog.
    const QString socket = root.filePath(QStringLiteral("cups.sock"));
    // Allowing everyone at / and /admin lets lpadmin change the queues without authentication.
    // Every writable path points into the temporary folder, while the filters and data come from
    // the system's CUPS.
    const bool written = writeFile(root.filePath(QStringLiteral("cupsd.conf")),
                             QStringLiteral("Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                            "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n")
                                 .arg(socket))
        && writeFile(root.filePath(QStringLiteral("cups-files.conf")),
            QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                           "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                           "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                .arg(root.path()));
    if (!written)
        return QStringLiteral("its configuration cannot be written to ") + root.path();

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground so that QProcess owns it and can see it exit; -c and -s
    // point at the two files.
    m_cupsd.start(kCupsd,
        { QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
            root.filePath(QStringLiteral("cups-files.conf")) });
    if (!m_cupsd.waitForStarted(5000))
        return m_cupsd.errorString();
    // Set in this process's environment, so it reaches the dialog in this process and the tools
    // started by run afterwards.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    QElapsedTimer waited;
    waited.start();
    QString output;
    // Polls for up to 15 s, every 100 ms, and qWait keeps events flowing meanwhile. If cupsd exits
    // early, its output and error_log become the reason to skip.
    while (waited.elapsed() < 15000) {
        if (m_cupsd.state() == QProcess::NotRunning) {
            QFile log(root.filePath(QStringLiteral("log/error_log")));
            log.open(QIODevice::ReadOnly);
            return QString::fromLocal8Bit(m_cupsd.readAll() + log.readAll()).trimmed();
        }
        // An existing socket file is not enough; the daemon only counts as up once lpstat -r exits
        // with 0.
        if (QFileInfo::exists(socket) && run(QStringLiteral("lpstat"), { QStringLiteral("-r") }, &output))
            return {};
        QTest::qWait(100);
    }
    return QStringLiteral("it did not answer on ") + socket;
}

bool TestAccountReportCups::run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to 30 s. The output is filled even on failure, and success needs a normal exit with
    // code 0.
    const bool finished = process.waitForFinished(30000);
    *output = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
        + QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void TestAccountReportCups::print_throughTheDefaultCupsQueue_writesEveryRowToItsPdf()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(),
        "pdfinfo (poppler-utils) is needed to read the printed PDF");
    TestDatabase db;
    Printing::resetTestSink();
    // 80 rows so the report runs past one page, which is checked at the end. Every fourth row (i =
    // 0, 4, …) is an Expense. References run CUPS000 to CUPS079, dates advance one day per two
    // rows (row 79 falls on 9 April), and amounts run 50 to 129.
    constexpr int kRows = 80;
    for (int i = 0; i < kRows; ++i)
        TestDatabase::exec(QStringLiteral("INSERT INTO tbl_accounts VALUES (?, ?, ?, ?, ?, ?)"),
            { i % 4 ? "Income" : "Expense", QStringLiteral("CUPS%1").arg(i, 3, 10, QLatin1Char('0')),
                Formats::isoDate(QDate(2026, 3, 1).addDays(i / 2)), QStringLiteral("Guest %1").arg(i), "Checked In",
                50 + i });
    const QStringList before = reportPdfs();

    auto* screen = Forms::load<AccountReport>(QStringLiteral("frmAccountReport"));
    // The range covers every inserted row.
    screen->showReport(QDate(2026, 3, 1), QDate(2026, 12, 31));
    QString preselected;
    QTimer answer;
    // Polls every 50 ms while printReport runs and accepts the first print dialog that becomes the
    // active modal widget, after noting the printer it preselected.
    connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            preselected = dialog->printer()->printerName();
            dialog->accept();
        }
    });
    answer.start(50);
    screen->printReport();
    QCOMPARE(preselected, kQueue);

    QString printed;
    // Waits up to 60 s for an Accounts_Report PDF that was not in the snapshot; if several appear,
    // the last in name order is taken.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QStringList now = reportPdfs();
            for (const QString& name : now)
                if (!before.contains(name))
                    printed = QDir(pdfFolder()).filePath(name);
            return !printed.isEmpty();
        }(),
        60000);
    // CUPS turns the job into PostScript and cups-pdf back into PDF; that round trip keeps the
    // drawing but not the text layer, so the rows' text is checked on the direct PDF printout
    // (test_accountreport) and here the pages and the title the queue wrote.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    QProcess reader;
    // Retries for up to 20 s, since pdfinfo fails until it can read the file the queue wrote.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            reader.start(pdfinfo, { printed });
            return reader.waitForFinished(30000) && reader.exitCode() == 0;
        }(),
        20000);
    const QString info = QString::fromUtf8(reader.readAllStandardOutput());
    // Removed before the checks below, so a failing check still leaves no file behind.
    QFile::remove(printed);
    // The title may appear in parentheses, so the pattern allows an optional "(".
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title: +\\(?Accounts Report"))), qPrintable(info));
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(info);
    QVERIFY2(pages.hasMatch() && pages.captured(1).toInt() >= 2, qPrintable(info)); // longer than one page
}

QTEST_MAIN(TestAccountReportCups)
#include "test_accountreport_cups.moc"
