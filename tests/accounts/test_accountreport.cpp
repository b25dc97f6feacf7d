#include "../shell/shelltesting.h"
#include "accounts/accountreport.h"
#include "accounts/accountreportmodel.h"
#include "accounts/accountsscreens.h"
#include "data/formats.h"
#include "shell/mainwindow.h"
#include "shell/shellscreens.h"
#include "shell/sidebar.h"
#include "toolkit/filedialogs.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"
#include "toolkit/screen.h"
#include "testdatabase.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using Rows = QList<QStringList>;

namespace
{

const QColor kBlue(192, 192, 255);
const QColor kRed(255, 192, 192);

void addLedgerRow(const QString& kind, const QString& ref, const QString& isoDate, const QString& name,
    const QString& purpose, const QVariant& amount)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO tbl_accounts VALUES (?, ?, ?, ?, ?, ?)"),
        { kind, ref, isoDate, name, purpose, amount });
}

QStringList summary(const QString& label, const QString& income, const QString& expense)
{
    return { {}, {}, {}, label, income, expense };
}

} // namespace

class TestAccountReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void load_showsHeadingsWidthsAndTodayOnly();
    void show_listsTheRangeWithTotals_data();
    void show_listsTheRangeWithTotals();
    void show_throughThePickersAndButton_keepsTheReportWhenADateChanges();
    void export_writesRowsAndSummaryAsCsv();
    void export_cancelled_writesNothing();
    void print_sendsTheWholeReportWithTitleAndSummary();
    void print_toPdf_holdsEveryRowOnSeveralPagesWithHeadings();
    void menu_opensTheReportModally_showThenExitUnloadsIt();

private:
    AccountReport* open();
    static QStringList gridRow(const AccountReport* screen, int row);
    static Rows gridRows(const AccountReport* screen);
    void seedDecember();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_out;
};

void TestAccountReport::initTestCase()
{
    // No printer may be found: a print job goes to the PDF file the test names.
    qputenv("CUPS_SERVER", QTemporaryDir().path().toLocal8Bit() + "/no-cups.sock");
    registerShellScreens();
    registerAccountsScreens();
}

void TestAccountReport::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_out = std::make_unique<QTemporaryDir>();
}

void TestAccountReport::cleanup()
{
    Forms::setModalBlocking(false);
    m_db.reset();
    ShellTesting::flushUnloads();
}

AccountReport* TestAccountReport::open()
{
    auto* screen = Forms::load<AccountReport>(QStringLiteral("frmAccountReport"));
    return screen;
}

QStringList TestAccountReport::gridRow(const AccountReport* screen, int row)
{
    QStringList cells;
    const QAbstractItemModel* model = screen->grid()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row, column).data().toString();
    return cells;
}

Rows TestAccountReport::gridRows(const AccountReport* screen)
{
    Rows rows;
    for (int row = 0; row < screen->grid()->model()->rowCount(); ++row)
        rows << gridRow(screen, row);
    return rows;
}

// Rows around the range 1 to 10 December, and one in lower case on the 20th.
void TestAccountReport::seedDecember()
{
    addLedgerRow("Income", "R0", "2026-11-30", "Before", "Checked In", 99);
    addLedgerRow("Income", "R1", "2026-12-01", "Ali", "Checked In", 150);
    addLedgerRow("Expense", "V1", "2026-12-10", "Shop", "Linen", 650);
    addLedgerRow("Income", "R3", "2026-12-10", "Chan", "Pay at Checkout", 350);
    addLedgerRow("Income", "R4", "2026-12-11", "After", "Checked In", 77);
    addLedgerRow("income", "R5", "2026-12-20", "Lower", "Extended CheckOut", 12.5);
}

void TestAccountReport::load_showsHeadingsWidthsAndTodayOnly()
{
    seedDecember();
    AccountReport* screen = open();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral(" Accounts Report"));
    for (const char* name : { "DtpFrom", "DtpTo" }) {
        auto* picker = screen->findChild<QDateEdit*>(name);
        QVERIFY2(picker, name);
        QCOMPARE(picker->date(), QDate(2026, 12, 13));
        QCOMPARE(picker->displayFormat(), QStringLiteral("dd/MM/yyyy"));
    }
    QCOMPARE(screen->findChild<QLabel*>("Label1")->text(), QStringLiteral("&Date From"));
    QCOMPARE(screen->findChild<QLabel*>("Label2")->text(), QStringLiteral("Date &To"));
    for (const auto& [name, caption] :
        { std::pair { "cmdShow", "Show" }, { "cmdPrint", "Print" }, { "cmdExport", "Export" }, { "cmdExit", "Exit" } })
        QCOMPARE(screen->findChild<QPushButton*>(name)->text(), QString::fromLatin1(caption));

    auto* grid = screen->findChild<QTableView*>("FlxgrdAcc");
    QCOMPARE(grid, screen->grid());
    QCOMPARE(grid->model()->rowCount(), 0);
    const QStringList headings { "Date", "Ref No", "Name", "Purpose", "Income(RM)", "Expense(RM)" };
    const QList<int> twips { 1500, 2000, 3000, 5300, 1500, 1500 };
    QCOMPARE(grid->model()->columnCount(), 6);
    for (int column = 0; column < 6; ++column) {
        QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), headings[column]);
        QCOMPARE(grid->columnWidth(column), Screen::twipsToPixels(twips[column]));
    }
}

void TestAccountReport::show_listsTheRangeWithTotals_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QColor>("resultColour");

    QTest::newRow("no ledger row in the range")
        << QDate(2026, 12, 2) << QDate(2026, 12, 9)
        << Rows { summary("Total", "0", "0"), summary("Profit/Loss", "", "0") } << kBlue;
    QTest::newRow("first date after the last")
        << QDate(2026, 12, 10) << QDate(2026, 12, 1)
        << Rows { summary("Total", "0", "0"), summary("Profit/Loss", "", "0") } << kBlue;
    QTest::newRow("rows on the first and last days, a loss")
        << QDate(2026, 12, 1) << QDate(2026, 12, 10)
        << Rows { { "01/12/2026", "R1", "Ali", "Checked In", "150", "" },
               { "10/12/2026", "V1", "Shop", "Linen", "", "650" },
               { "10/12/2026", "R3", "Chan", "Pay at Checkout", "350", "" }, summary("Total", "500", "650"),
               summary("Profit/Loss", "", "-150") }
        << kRed;
    QTest::newRow("income in lower case is an expense, 12.5 as typed")
        << QDate(2026, 12, 20) << QDate(2026, 12, 20)
        << Rows { { "20/12/2026", "R5", "Lower", "Extended CheckOut", "", "12.5" }, summary("Total", "0", "12.5"),
               summary("Profit/Loss", "", "-12.5") }
        << kRed;
    QTest::newRow("one day, a profit") << QDate(2026, 11, 30) << QDate(2026, 11, 30)
                                       << Rows { { "30/11/2026", "R0", "Before", "Checked In", "99", "" },
                                              summary("Total", "99", "0"), summary("Profit/Loss", "", "99") }
                                       << kBlue;
}

void TestAccountReport::show_listsTheRangeWithTotals()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(Rows, rows);
    QFETCH(QColor, resultColour);
    seedDecember();
    AccountReport* screen = open();
    screen->showReport(first, last);
    QCOMPARE(gridRows(screen), rows);

    const QAbstractItemModel* model = screen->grid()->model();
    const int total = model->rowCount() - 2;
    for (int column = 0; column < 6; ++column) {
        const QVariant expected = column >= 3 ? QVariant(kBlue) : QVariant();
        QCOMPARE(model->index(total, column).data(Qt::BackgroundRole), expected);
        const QVariant result = column == 5 ? QVariant(resultColour) : QVariant();
        QCOMPARE(model->index(total + 1, column).data(Qt::BackgroundRole), result);
    }
    for (int row = 0; row < total; ++row)
        QVERIFY(!model->index(row, 4).data(Qt::BackgroundRole).isValid());
    QVERIFY(Messages::shown().isEmpty());
}

void TestAccountReport::show_throughThePickersAndButton_keepsTheReportWhenADateChanges()
{
    seedDecember();
    AccountReport* screen = open();
    screen->findChild<QDateEdit*>("DtpFrom")->setDate(QDate(2026, 12, 1));
    screen->findChild<QDateEdit*>("DtpTo")->setDate(QDate(2026, 12, 1));
    QTest::mouseClick(screen->findChild<QPushButton*>("cmdShow"), Qt::LeftButton);
    QCOMPARE(screen->grid()->model()->rowCount(), 3);
    QCOMPARE(gridRow(screen, 0).value(1), QStringLiteral("R1"));

    screen->findChild<QDateEdit*>("DtpTo")->setDate(QDate(2026, 12, 31));
    QCOMPARE(screen->grid()->model()->rowCount(), 3);
    QTest::mouseClick(screen->findChild<QPushButton*>("cmdShow"), Qt::LeftButton);
    QCOMPARE(screen->grid()->model()->rowCount(), 7);
}

void TestAccountReport::export_writesRowsAndSummaryAsCsv()
{
    addLedgerRow("Income", "R1", "2026-12-01", "Tan, \"Bob\"", "Checked In", 150);
    addLedgerRow("Expense", "V1", "2026-12-02", "Shop", "Linen", 12.5);
    AccountReport* screen = open();
    screen->showReport(QDate(2026, 12, 1), QDate(2026, 12, 2));
    const QString path = m_out->filePath("report.csv");
    FileDialogs::setNextAnswer(path);
    QTest::mouseClick(screen->findChild<QPushButton*>("cmdExport"), Qt::LeftButton);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(3), QByteArray("\xEF\xBB\xBF")); // the byte-order mark
    QCOMPARE(QString::fromUtf8(file.readAll()),
        QStringLiteral("Date,Ref No,Name,Purpose,Income(RM),Expense(RM)\r\n"
                       "2026-12-01,R1,\"Tan, \"\"Bob\"\"\",Checked In,150,\r\n"
                       "2026-12-02,V1,Shop,Linen,,12.5\r\n"
                       ",,,Total,150,12.5\r\n"
                       ",,,Profit/Loss,,137.5\r\n"));
    QVERIFY(Messages::shown().isEmpty());
}

void TestAccountReport::export_cancelled_writesNothing()
{
    AccountReport* screen = open();
    screen->showReport(QDate(2026, 12, 1), QDate(2026, 12, 2));
    FileDialogs::setNextAnswer(QString());
    screen->exportReport();
    QVERIFY(QDir(m_out->path()).isEmpty());

    FileDialogs::setNextAnswer(m_out->filePath("missing/folder/report.csv"));
    screen->exportReport();
    QCOMPARE(Messages::shown().size(), 1);
    QVERIFY(Messages::last().text.startsWith(QStringLiteral("The report could not be saved: ")));
}

void TestAccountReport::print_sendsTheWholeReportWithTitleAndSummary()
{
    seedDecember();
    QList<Printing::Job> jobs;
    Printing::setTestSink([&](const Printing::Job& job) { jobs << job; });
    AccountReport* screen = open();
    screen->showReport(QDate(2026, 12, 1), QDate(2026, 12, 10));
    QTest::mouseClick(screen->findChild<QPushButton*>("cmdPrint"), Qt::LeftButton);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].text,
        QStringLiteral("Test Hotel\nAccounts Report\nFrom 01/12/2026 to 10/12/2026\n"
                       "Date\tRef No\tName\tPurpose\tIncome(RM)\tExpense(RM)\n"
                       "01/12/2026\tR1\tAli\tChecked In\t150.00\t\n"
                       "10/12/2026\tV1\tShop\tLinen\t\t650.00\n"
                       "10/12/2026\tR3\tChan\tPay at Checkout\t350.00\t\n"
                       "\t\t\tTotal\t500.00\t650.00\n"
                       "\t\t\tProfit/Loss\t\t-150.00"));
    QVERIFY(screen->findChild<QPushButton*>("cmdPrint")->isVisibleTo(screen));
}

void TestAccountReport::print_toPdf_holdsEveryRowOnSeveralPagesWithHeadings()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    constexpr int kRows = 150;
    for (int i = 0; i < kRows; ++i)
        addLedgerRow(i % 3 ? "Income" : "Expense", QStringLiteral("REF%1").arg(i, 4, 10, QLatin1Char('0')),
            Formats::isoDate(QDate(2026, 1, 1).addDays(i)), QStringLiteral("Guest %1").arg(i), "Checked In", 100 + i);
    Printing::resetTestSink();
    AccountReport* screen = open();
    screen->showReport(QDate(2026, 1, 1), QDate(2026, 12, 31));
    const QString pdf = m_out->filePath("report.pdf");
    FileDialogs::setNextAnswer(pdf);
    screen->printReport();
    QVERIFY(QFile::exists(pdf));

    QProcess process;
    process.start(pdftotext, { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    QVERIFY(process.waitForFinished(30000));
    // Compatibility form: the PDF's text may carry typographic ligatures ("fi" as one sign).
    const QString text = QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 3, qPrintable(QStringLiteral("%1 pages").arg(pages.size())));
    for (const QString& page : pages) {
        if (page.trimmed().isEmpty())
            continue;
        QVERIFY(page.contains(QStringLiteral("Ref No")) && page.contains(QStringLiteral("Expense(RM)")));
        QVERIFY(page.contains(QStringLiteral("Page ")));
    }
    QVERIFY(pages.first().contains(QStringLiteral("Test Hotel")));
    QVERIFY(pages.first().contains(QStringLiteral("From 01/01/2026 to 31/12/2026")));
    for (int i = 0; i < kRows; ++i)
        QVERIFY2(
            text.contains(QStringLiteral("REF%1").arg(i, 4, 10, QLatin1Char('0'))), qPrintable(QString::number(i)));
    QVERIFY(text.contains(QStringLiteral("30/05/2026")));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("Total +\\d+\\.\\d\\d +\\d+\\.\\d\\d"))));
    QVERIFY(pages.last().contains(QStringLiteral("Profit/Loss")));
}

void TestAccountReport::menu_opensTheReportModally_showThenExitUnloadsIt()
{
    seedDecember();
    ShellTesting::logIn(QStringLiteral("CHIEF"), QString::fromLatin1(TestDatabase::kChiefPassword));
    auto* window = qobject_cast<MainWindow*>(Forms::find(QStringLiteral("frmMDI")));
    QVERIFY(window);
    QAction* entry = window->findChild<QAction*>(QStringLiteral("mnuAccountReport"));
    QVERIFY(entry && entry->isEnabled());
    QVERIFY(window->sideBar()->findChild<QWidget*>(QStringLiteral("Label20"))->isEnabled());

    Forms::setModalBlocking(true);
    int rowsShown = -1;
    QTimer::singleShot(0, [&] {
        auto* screen = Forms::find(QStringLiteral("frmAccountReport"));
        QVERIFY(screen && screen->isVisible());
        screen->findChild<QDateEdit*>("DtpFrom")->setDate(QDate(2026, 12, 1));
        QTest::mouseClick(screen->findChild<QPushButton*>("cmdShow"), Qt::LeftButton);
        rowsShown = screen->findChild<QTableView*>("FlxgrdAcc")->model()->rowCount();
        QTest::mouseClick(screen->findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
    });
    entry->trigger();
    ShellTesting::flushUnloads();
    QCOMPARE(rowsShown, 4 + 2); // the rows of 1 to 13 December and the two summary rows
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmAccountReport")));
}

QTEST_MAIN(TestAccountReport)
#include "test_accountreport.moc"
