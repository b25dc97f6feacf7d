/*
 * Drives the accounts report screen against a fresh test database for each test function. It
 * covers the Ledger view (the range's rows, then a Total and a Profit/Loss row) and the By payment
 * method view (takings per method from folio payments). Rows are read through the grid's model,
 * print jobs through Printing's test sink or a PDF file, and exports as CSV files in a per-test
 * temporary folder. Screens are loaded through Forms, and message boxes are checked through
 * Messages. The assertions take the clock's day to be 13 December 2026.
 */
#include "../shell/shelltesting.h"
#include "accounts/accountreport.h"
#include "accounts/accountreportmodel.h"
#include "accounts/accountsscreens.h"
#include "accounts/ledgerreport.h"
#include "data/clock.h"
#include "data/formats.h"
#include "folio/folioscreens.h"
#include "folio/foliostore.h"
#include "frontdesk/staystore.h"
#include "shell/mainwindow.h"
#include "shell/shellscreens.h"
#include "shell/sidebar.h"
#include "testdatabase.h"
#include "toolkit/filedialogs.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"
#include "toolkit/screen.h"

#include <QAction>
#include <QComboBox>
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

// kBlue is the background of the Total row's last three cells, and of the Profit/Loss figure when
// it is zero or above. kRed is the background of the figure for a loss.
const QColor kBlue(192, 192, 255);
const QColor kRed(255, 192, 192);

// The values fill tbl_accounts' six columns in table order. Amount is a QVariant, so a row can
// hold a whole number such as 150 or a fraction such as 12.5.
void addLedgerRow(const QString& kind, const QString& ref, const QString& isoDate, const QString& name,
    const QString& purpose, const QVariant& amount)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO tbl_accounts VALUES (?, ?, ?, ?, ?, ?)"),
        { kind, ref, isoDate, name, purpose, amount });
}

// Six cells in the ledger's column order: three empty cells, the label under Purpose, then income
// and expense.
QStringList summary(const QString& label, const QString& income, const QString& expense)
{
    return { {}, {}, {}, label, income, expense };
}

// What is left of the income once the expense is paid stands under the income.
QStringList profitOrLoss(const QString& figure) { return summary(QStringLiteral("Profit/Loss"), figure, {}); }

// More rows than the grid keeps pages of, over three days, so that page boundaries fall inside
// a day; written in one statement, as many rows one by one would be slow on the server.
constexpr int kManyRows = AccountReportModel::kPageRows * (AccountReportModel::kKeptPages + 4) + 50;
const QDate kManyFirst(2026, 3, 1);
const QDate kManyLast(2026, 3, 3);

struct ManyRows {
    QVector<LedgerReport::Line> lines; // in the report's order
    Money income;
    Money expense;
};

// Row i: on 1, 2 or 3 March by i % 3, an expense when i % 4 is 0, of (i % 7) + 0.10 ringgit.
ManyRows seedMany()
{
    // The recursive CTE counts i from 0 to kManyRows − 1 inside the database, so the whole seed
    // costs one round trip. The loop below must follow the same rules for kind, ref, day and
    // amount.
    TestDatabase::exec(
        QStringLiteral("INSERT INTO tbl_accounts (type_of_tran, ref_no, dat_of_tran, name, purpose, amount) "
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                       "SELECT CASE WHEN i % 4 = 0 THEN 'Expense' ELSE 'Income' END, 'R' || CAST(i AS TEXT), "
                       "CASE i % 3 WHEN 0 THEN '2026-03-01' WHEN 1 THEN '2026-03-02' ELSE '2026-03-03' END, "
                       "'Guest', 'Checked In', i % 7 + 0.1 FROM n"),
        { kManyRows });
    ManyRows many;
    // The expected lines are built one day at a time, with i rising within each day. Every third i
    // falls on the same day, so day 0 takes i = 0, 3, 6 and so on.
    for (int day = 0; day < 3; ++day) {
        for (int i = day; i < kManyRows; i += 3) {
            // Each amount is (i % 7) + 0.10 ringgit, the same as the SQL. For example, i = 10
            // gives 3 × 100 + 10 = 310 sen, which is RM 3.10. It falls on 2 March (10 % 3 = 1) as
            // income (10 % 4 = 2).
            const Money amount = Money::fromSen((i % 7) * 100 + 10);
            const QString kind = QString::fromLatin1(i % 4 ? "Income" : "Expense");
            many.lines.append({ kind, QStringLiteral("R%1").arg(i), kManyFirst.addDays(day), QStringLiteral("Guest"),
                QStringLiteral("Checked In"), amount, {} });
            (i % 4 ? many.income : many.expense) += amount;
        }
    }
    return many;
}

// A stay in house on the clock's day, with nothing paid yet.
FolioStore::Stay stayInHouse()
{
    // The check-in runs on the clock's day for two nights. A refused check-in ends the run with
    // qFatal, because every later step needs the stay. The first stay in house is the one just
    // made, since each test starts with a fresh database.
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest = { QStringLiteral("880101-01-1234"), QStringLiteral("Aisha Rahman"), QStringLiteral("12 Jalan Ampang"),
        QStringLiteral("Kuala Lumpur"), QStringLiteral("WP"), QStringLiteral("Malaysia"), QString(), QString(),
        QStringLiteral("03-1234") };
    in.roomType = QStringLiteral("Double Room");
    in.roomNo = QStringLiteral("201");
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = Clock::today().addDays(2);
    QString error;
    if (!StayStore::checkIn(in, &error))
        qFatal("check-in failed: %s", qPrintable(error));
    return StayStore::folioStay(StayStore::staysInHouse().value(0));
}

// Cash 100 and a refund of 30 in cash; card 250.50, and card 40 reversed.
void postTakings()
{
    const FolioStore::Stay stay = stayInHouse();
    QString error;
    // Each payment is posted to the same stay. The last argument marks a refund, and a refusal
    // ends the run.
    const auto pay = [&](const char* method, Money amount, bool refund) {
        if (!FolioStore::takePayment(stay, { QString::fromLatin1(method), amount, QString(), refund }, &error))
            qFatal("payment refused: %s", qPrintable(error));
    };
    pay("Cash", Money::fromRinggit(100), false);
    pay("Card", Money::fromSen(25050), false);
    pay("Cash", Money::fromRinggit(30), true);
    pay("Card", Money::fromRinggit(40), false);
    const auto folio = FolioStore::read(stay, &error);
    // The reversal targets the folio's last line, which is the card's 40 posted just before. The
    // method view tests therefore expect card RM 250.50 over two payments, and cash RM 70.00 from
    // one payment and one refund.
    if (!folio || !FolioStore::reverse(stay, folio->lines.constLast().no, QStringLiteral("wrong card"), &error))
        qFatal("reversal refused: %s", qPrintable(error));
}

QString fileText(const QString& path)
{
    QFile file(path);
    // An unreadable file yields a text naming the path, so the comparison fails and shows which
    // file was at fault.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(%1 cannot be read)").arg(path);
    return QString::fromUtf8(file.readAll().mid(3)); // after the byte-order mark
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
    void show_rowsOfManyPages_inOrderWhicheverWayTheGridReadsThem();
    void printAndExport_rowsOfManyBatches_everyRowOnceInOrder();
    void readFailure_atShowWhileScrollingPrintingOrExporting_saysTheLedgerCouldNotBeRead();
    void print_rowsUnreadableHalfWay_abandonsTheJob();
    void byPaymentMethod_showsPrintsAndExportsTheTakingsOfTheRange();
    void view_changed_showsTheOtherViewOfTheRangeShown();

private:
    AccountReport* open();
    static QStringList gridRow(const AccountReport* screen, int row);
    static Rows gridRows(const AccountReport* screen);
    void seedDecember();
    static void chooseView(AccountReport* screen, const QString& view);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_out;
};

// The socket path lies inside a QTemporaryDir that is removed once the statement ends, so no print
// server answers. The screens are registered so that Forms and the menu can load them by name.
void TestAccountReport::initTestCase()
{
    // No printer may be found: a print job goes to the PDF file the test names.
    qputenv("CUPS_SERVER", QTemporaryDir().path().toLocal8Bit() + "/no-cups.sock");
    registerShellScreens();
    registerAccountsScreens();
    registerFolioScreens(); // the view by payment method
}

void TestAccountReport::init()
{
    // A new database and output folder are made for each test function and each data row, so no
    // test sees another's rows or files.
    m_db = std::make_unique<TestDatabase>();
    m_out = std::make_unique<QTemporaryDir>();
}

void TestAccountReport::cleanup()
{
    // Modal blocking is turned off again so that a test which does not expect it never waits in a
    // modal loop.
    Forms::setModalBlocking(false);
    m_db.reset();
    ShellTesting::flushUnloads();
}

AccountReport* TestAccountReport::open()
{
    auto* screen = Forms::load<AccountReport>(QStringLiteral("frmAccountReport"));
    return screen;
}

// The cells are read as display text from the model, not from the painted view, so rows of pages
// not yet read come back as empty strings.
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

void TestAccountReport::chooseView(AccountReport* screen, const QString& view)
{
    auto* box = screen->findChild<QComboBox*>("cboReportView");
    box->setCurrentIndex(box->findText(view));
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
        // Both pickers start on the clock's day, so the report first covers today only.
        QCOMPARE(picker->date(), QDate(2026, 12, 13));
        QCOMPARE(picker->displayFormat(), QStringLiteral("dd/MM/yyyy"));
    }
    QCOMPARE(screen->findChild<QLabel*>("Label1")->text(), QStringLiteral("&Date From"));
    QCOMPARE(screen->findChild<QLabel*>("Label2")->text(), QStringLiteral("Date &To"));
    for (const auto& [name, caption] : { std::pair { "cmdShow", "&Show" }, { "cmdPrint", "&Print" },
             { "cmdExport", "&Export" }, { "cmdExit", "E&xit" } })
        QCOMPARE(screen->findChild<QPushButton*>(name)->text(), QString::fromLatin1(caption));

    auto* view = screen->findChild<QComboBox*>("cboReportView");
    QVERIFY(view);
    QCOMPARE(view->count(), 2);
    QCOMPARE(view->itemText(0), QStringLiteral("Ledger"));
    QCOMPARE(view->itemText(1), QStringLiteral("By payment method"));
    QCOMPARE(view->currentText(), QStringLiteral("Ledger"));

    auto* grid = screen->findChild<QTableView*>("FlxgrdAcc");
    QCOMPARE(grid, screen->grid());
    QCOMPARE(grid->model()->rowCount(), 0);
    const QStringList headings { "Date", "Ref No", "Name", "Purpose", "Income(RM)", "Expense(RM)" };
    const QList<int> twips { 1500, 2000, 3000, 5300, 1500, 1500 };
    QCOMPARE(grid->model()->columnCount(), 6);
    for (int column = 0; column < 6; ++column) {
        QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), headings[column]);
        // Widths are given in twips and compared after Screen::twipsToPixels, the same conversion
        // the screen is expected to use.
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
        << Rows { summary("Total", "RM 0.00", "RM 0.00"), profitOrLoss("RM 0.00") } << kBlue;
    // A first date after the last matches no row, but still yields both summary rows at zero, in
    // blue.
    QTest::newRow("first date after the last")
        << QDate(2026, 12, 10) << QDate(2026, 12, 1)
        << Rows { summary("Total", "RM 0.00", "RM 0.00"), profitOrLoss("RM 0.00") } << kBlue;
    QTest::newRow("rows on the first and last days, a loss")
        << QDate(2026, 12, 1) << QDate(2026, 12, 10)
        << Rows { { "01/12/2026", "R1", "Ali", "Checked In", "RM 150.00", "" },
               { "10/12/2026", "V1", "Shop", "Linen", "", "RM 650.00" },
               { "10/12/2026", "R3", "Chan", "Pay at Checkout", "RM 350.00", "" },
               summary("Total", "RM 500.00", "RM 650.00"), profitOrLoss("-RM 150.00") }
        << kRed;
    // Only the exact word "Income" counts as income, so "income" lands in the expense column. 12.5
    // shows as RM 12.50.
    QTest::newRow("income in lower case is an expense, 12.5 as typed")
        << QDate(2026, 12, 20) << QDate(2026, 12, 20)
        << Rows { { "20/12/2026", "R5", "Lower", "Extended CheckOut", "", "RM 12.50" },
               summary("Total", "RM 0.00", "RM 12.50"), profitOrLoss("-RM 12.50") }
        << kRed;
    QTest::newRow("one day, a profit") << QDate(2026, 11, 30) << QDate(2026, 11, 30)
                                       << Rows { { "30/11/2026", "R0", "Before", "Checked In", "RM 99.00", "" },
                                              summary("Total", "RM 99.00", "RM 0.00"), profitOrLoss("RM 99.00") }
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
    // The Total row sits two rows from the end and Profit/Loss on the last row. The seeded rows
    // come before them.
    const int total = model->rowCount() - 2;
    for (int column = 0; column < 6; ++column) {
        // On the Total row only Purpose, Income and Expense are coloured. On the Profit/Loss row
        // only the Income cell holding the figure is coloured. For 500 − 650 = −150 that colour is
        // red.
        const QVariant expected = column >= 3 ? QVariant(kBlue) : QVariant();
        QCOMPARE(model->index(total, column).data(Qt::BackgroundRole), expected);
        const QVariant result = column == 4 ? QVariant(resultColour) : QVariant();
        QCOMPARE(model->index(total + 1, column).data(Qt::BackgroundRole), result);
    }
    for (int row = 0; row < total; ++row)
        QVERIFY(!model->index(row, 4).data(Qt::BackgroundRole).isValid());
    // Income and Expense right-aligned in every row, the summaries included; the rest from the left.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < 6; ++column) {
            const Qt::Alignment expected
                = column >= 4 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
            QCOMPARE(Qt::Alignment(model->index(row, column).data(Qt::TextAlignmentRole).toInt()), expected);
        }
    }
    QVERIFY(Messages::shown().isEmpty());
}

void TestAccountReport::show_throughThePickersAndButton_keepsTheReportWhenADateChanges()
{
    seedDecember();
    AccountReport* screen = open();
    screen->findChild<QDateEdit*>("DtpFrom")->setDate(QDate(2026, 12, 1));
    screen->findChild<QDateEdit*>("DtpTo")->setDate(QDate(2026, 12, 1));
    QTest::mouseClick(screen->findChild<QPushButton*>("cmdShow"), Qt::LeftButton);
    // Only R1 falls on 1 December, so the grid holds one row plus the two summaries.
    QCOMPARE(screen->grid()->model()->rowCount(), 3);
    QCOMPARE(gridRow(screen, 0).value(1), QStringLiteral("R1"));

    screen->findChild<QDateEdit*>("DtpTo")->setDate(QDate(2026, 12, 31));
    // Changing a picker alone leaves the report unchanged. Only Show rereads it: from 1 to 31
    // December that gives R1, V1, R3, R4 and R5 plus the two summaries, 7 rows.
    QCOMPARE(screen->grid()->model()->rowCount(), 3);
    QTest::mouseClick(screen->findChild<QPushButton*>("cmdShow"), Qt::LeftButton);
    QCOMPARE(screen->grid()->model()->rowCount(), 7);
}

void TestAccountReport::export_writesRowsAndSummaryAsCsv()
{
    // The name holds a comma and quotes. The CSV below wraps it in quotes and doubles the inner
    // quotes.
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
    // The file uses ISO dates, amounts as plain numbers without "RM" and CRLF line ends. The
    // result sits in the last column: 150 − 12.5 = 137.5.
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
    // An empty answer stands for a cancelled file dialog, so the folder stays empty and no message
    // is shown.
    FileDialogs::setNextAnswer(QString());
    screen->exportReport();
    QVERIFY(QDir(m_out->path()).isEmpty());

    // A path in a folder that does not exist cannot be opened, so exactly one message starting
    // "The report could not be saved: " is expected.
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
    // The job holds the hotel name, the title and the range, followed by tab-separated headings
    // and rows as shown on screen. The text has no newline after the last row.
    QCOMPARE(jobs[0].text,
        QStringLiteral("Test Hotel\nAccounts Report\nFrom 01/12/2026 to 10/12/2026\n"
                       "Date\tRef No\tName\tPurpose\tIncome(RM)\tExpense(RM)\n"
                       "01/12/2026\tR1\tAli\tChecked In\tRM 150.00\t\n"
                       "10/12/2026\tV1\tShop\tLinen\t\tRM 650.00\n"
                       "10/12/2026\tR3\tChan\tPay at Checkout\tRM 350.00\t\n"
                       "\t\t\tTotal\tRM 500.00\tRM 650.00\n"
                       "\t\t\tProfit/Loss\t-RM 150.00\t"));
    QVERIFY(screen->findChild<QPushButton*>("cmdPrint")->isVisibleTo(screen));
}

void TestAccountReport::print_toPdf_holdsEveryRowOnSeveralPagesWithHeadings()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // The 150 rows run daily from 1 January, so the last row falls on 30 May 2026. Refs are padded
    // to four digits so that each one is a distinct string to search for.
    constexpr int kRows = 150;
    for (int i = 0; i < kRows; ++i)
        addLedgerRow(i % 3 ? "Income" : "Expense", QStringLiteral("REF%1").arg(i, 4, 10, QLatin1Char('0')),
            Formats::isoDate(QDate(2026, 1, 1).addDays(i)), QStringLiteral("Guest %1").arg(i), "Checked In", 100 + i);
    // With the sink reset, the print goes through the real path. With no printer found, that path
    // writes the PDF file named by the next file-dialog answer.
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
    // Read as written, letter for letter: a search of the PDF for "Profit" finds it.
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // pdftotext ends each page with a form feed. Every non-empty page must repeat the column
    // headings and carry a page number.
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
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("Total +RM [\\d,]+\\.\\d\\d +RM [\\d,]+\\.\\d\\d"))));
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

    // With modal blocking on, triggering the menu entry waits in the screen's modal loop. The
    // zero-delay timer then runs the clerk's steps inside that loop and leaves through Exit.
    Forms::setModalBlocking(true);
    int rowsShown = -1;
    Rows methodRows;
    QTimer::singleShot(0, [&] {
        auto* screen = Forms::find(QStringLiteral("frmAccountReport"));
        QVERIFY(screen && screen->isVisible());
        screen->findChild<QDateEdit*>("DtpFrom")->setDate(QDate(2026, 12, 1));
        QTest::mouseClick(screen->findChild<QPushButton*>("cmdShow"), Qt::LeftButton);
        rowsShown = screen->findChild<QTableView*>("FlxgrdAcc")->model()->rowCount();
        chooseView(static_cast<AccountReport*>(screen), QStringLiteral("By payment method"));
        methodRows = gridRows(static_cast<AccountReport*>(screen));
        QTest::mouseClick(screen->findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
    });
    entry->trigger();
    ShellTesting::flushUnloads();
    // From 1 December to the default To date of 13 December, R1, V1, R3 and R4 fall in range,
    // while R5 on the 20th does not.
    QCOMPARE(rowsShown, 4 + 2); // the rows of 1 to 13 December and the two summary rows
    QCOMPARE(methodRows, (Rows { { "Total", "0", "0", "RM 0.00" } })); // no folio payment in December
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmAccountReport")));
}

void TestAccountReport::show_rowsOfManyPages_inOrderWhicheverWayTheGridReadsThem()
{
    const ManyRows many = seedMany();
    AccountReport* screen = open();
    screen->showReport(kManyFirst, kManyLast);
    const QAbstractItemModel* model = screen->grid()->model();
    QCOMPARE(model->rowCount(), kManyRows + 2);
    // A mismatch is logged with both rows before the check returns false, so QVERIFY's failure
    // shows which row and how it differs.
    const auto check = [&](int row) {
        const QStringList expected = LedgerReport::cells(many.lines[row], LedgerReport::AmountForm::Shown);
        if (gridRow(screen, row) != expected)
            qWarning() << "row" << row << gridRow(screen, row) << "expected" << expected;
        return gridRow(screen, row) == expected;
    };
    // Jumps while only the first page is read, across page boundaries inside a day; then every
    // row forward, past the pages kept; then backward, to pages that were let go.
    constexpr int kPage = AccountReportModel::kPageRows;
    // The last row is read first, then rows on both sides of the first and third page boundaries,
    // while only the first page has been read.
    for (int row : { kManyRows - 1, 3 * kPage, 3 * kPage - 1, kPage, kPage - 1, 7 * kPage + 13 })
        QVERIFY(check(row));
    for (int row = 0; row < kManyRows; ++row)
        QVERIFY(check(row));
    // Stepping back by 37 revisits rows spread over pages the model let go of during the forward
    // pass.
    for (int row = kManyRows - 1; row >= 0; row -= 37)
        QVERIFY(check(row));
    QVERIFY(check(0));

    QCOMPARE(gridRow(screen, kManyRows), summary("Total", many.income.text(), many.expense.text()));
    QCOMPARE(gridRow(screen, kManyRows + 1), profitOrLoss((many.income - many.expense).text()));
    // The report's own totals must match sums taken row by row, which proves every row was counted
    // once.
    QCOMPARE(screen->model()->report().income, many.income);
    QCOMPARE(screen->model()->report().expense, many.expense);
    QVERIFY(Messages::shown().isEmpty());
}

void TestAccountReport::printAndExport_rowsOfManyBatches_everyRowOnceInOrder()
{
    const ManyRows many = seedMany();
    QList<Printing::Job> jobs;
    Printing::setTestSink([&](const Printing::Job& job) { jobs << job; });
    AccountReport* screen = open();
    screen->showReport(kManyFirst, kManyLast);
    QTest::mouseClick(screen->findChild<QPushButton*>("cmdPrint"), Qt::LeftButton);
    const QString path = m_out->filePath("many.csv");
    FileDialogs::setNextAnswer(path);
    QTest::mouseClick(screen->findChild<QPushButton*>("cmdExport"), Qt::LeftButton);
    QCOMPARE(FileDialogs::lastSuggestedName(), QStringLiteral("Accounts 2026-03-01 to 2026-03-03.csv"));
    QVERIFY(Messages::shown().isEmpty());

    using LedgerReport::AmountForm;
    // The expected print and export texts are built from LedgerReport's own cell and summary
    // functions over the rows in order. A missing, repeated or reordered row from any batch
    // therefore breaks the comparison.
    QStringList printed { "Test Hotel", "Accounts Report", "From 01/03/2026 to 03/03/2026",
        LedgerReport::headings().join('\t') };
    QStringList exported { LedgerReport::headings().join(',') };
    for (const LedgerReport::Line& line : many.lines) {
        printed << LedgerReport::cells(line, AmountForm::Shown).join('\t');
        QStringList fields = LedgerReport::cells(line);
        // The export writes the date in ISO form and the amounts in the default plain form, while
        // the print uses the shown form.
        fields[0] = Formats::isoDate(line.date);
        exported << fields.join(',');
    }
    // This Report value holds the range, the row count and the two totals, for the summary rows
    // only.
    LedgerReport::Report totals { kManyFirst, kManyLast, kManyRows, many.income, many.expense };
    printed << LedgerReport::totalRow(totals, AmountForm::Shown).join('\t')
            << LedgerReport::profitOrLossRow(totals, AmountForm::Shown).join('\t');
    // A file keeps the result in its last column, where spreadsheets made from it read it.
    exported << LedgerReport::totalRow(totals).join(',')
             << summary("Profit/Loss", {}, (many.income - many.expense).plainText()).join(',');
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].text.split('\n'), printed);
    QCOMPARE(fileText(path), exported.join("\r\n") + "\r\n");
}

void TestAccountReport::readFailure_atShowWhileScrollingPrintingOrExporting_saysTheLedgerCouldNotBeRead()
{
    seedMany();
    QList<Printing::Job> jobs;
    Printing::setTestSink([&](const Printing::Job& job) { jobs << job; });
    AccountReport* screen = open();
    screen->showReport(kManyFirst, kManyLast);
    // The table is renamed with the database owner's rights, so every later read by the screen
    // fails while the rows already read stay in the model.
    TestDatabase::asOwner(QStringLiteral("ALTER TABLE tbl_accounts RENAME TO tbl_accounts_away"));
    const auto saysUnreadable = [] {
        return Messages::shown().size() == 1
            && Messages::last().text.startsWith(QStringLiteral("The ledger could not be read: "))
            && Messages::last().icon == QMessageBox::Critical;
    };

    // A page not read yet shows empty, and one message says why once the grid is drawn.
    QCOMPARE(gridRow(screen, kManyRows - 1), QStringList(6, QString()));
    QCOMPARE(gridRow(screen, kManyRows / 2), QStringList(6, QString()));
    // The first page was read together with the totals at Show, so it still shows its rows.
    QCOMPARE(gridRow(screen, 0).value(1), QStringLiteral("R0")); // the first page was read with the totals
    QVERIFY(Messages::shown().isEmpty());
    // QTRY_VERIFY lets the event loop run, because the message appears only after a failed page
    // read during drawing.
    QTRY_VERIFY(saysUnreadable());

    Messages::clearShown();
    screen->printReport();
    QVERIFY(saysUnreadable());
    QVERIFY(jobs.isEmpty());

    Messages::clearShown();
    FileDialogs::setNextAnswer(m_out->filePath("report.csv"));
    screen->exportReport();
    QVERIFY(saysUnreadable());
    QVERIFY(!QFile::exists(m_out->filePath("report.csv")));

    Messages::clearShown();
    QTest::mouseClick(screen->findChild<QPushButton*>("cmdShow"), Qt::LeftButton);
    QVERIFY(saysUnreadable());
    // A failed Show leaves only the two summary rows at zero.
    QCOMPARE(gridRows(screen), (Rows { summary("Total", "RM 0.00", "RM 0.00"), profitOrLoss("RM 0.00") }));
}

void TestAccountReport::print_rowsUnreadableHalfWay_abandonsTheJob()
{
    Printing::Table table;
    table.headings = QStringList { "A" };
    table.columnWidths = { 1500 };
    table.batchedRows = 2;
    int calls = 0;
    // The first batch returns one row and the second reports an error. Printing must return false
    // with that error and hand no job to the sink.
    table.batches = [&](QVector<QStringList>* rows, QString* error) {
        if (++calls == 1) {
            *rows = { { "first" } };
            return true;
        }
        *error = QStringLiteral("the disk went away");
        return false;
    };
    QList<Printing::Job> jobs;
    Printing::setTestSink([&](const Printing::Job& job) { jobs << job; });
    QString error;
    QVERIFY(!Printing::printTable(table, QStringLiteral("Half"), &error));
    QCOMPARE(error, QStringLiteral("the disk went away"));
    QVERIFY(jobs.isEmpty());

    // On paper (a PDF file where no printer is installed) likewise.
    Printing::resetTestSink();
    // The counter and error are reset so that the PDF run sees the same first success and then the
    // same failure.
    calls = 0;
    error.clear();
    FileDialogs::setNextAnswer(m_out->filePath("half.pdf"));
    QVERIFY(!Printing::printTable(table, QStringLiteral("Half"), &error));
    QCOMPARE(error, QStringLiteral("the disk went away"));
}

void TestAccountReport::byPaymentMethod_showsPrintsAndExportsTheTakingsOfTheRange()
{
    postTakings();
    QList<Printing::Job> jobs;
    Printing::setTestSink([&](const Printing::Job& job) { jobs << job; });
    AccountReport* screen = open();
    chooseView(screen, QStringLiteral("By payment method"));
    QCOMPARE(screen->view(), AccountReport::View::ByPaymentMethod);
    QTest::mouseClick(screen->findChild<QPushButton*>("cmdShow"), Qt::LeftButton);

    const QAbstractItemModel* model = screen->grid()->model();
    QCOMPARE(model->columnCount(), 4);
    QStringList headings;
    for (int column = 0; column < 4; ++column)
        headings << model->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headings, (QStringList { "Method", "Payments", "Refunds", "Amount(RM)" }));
    // Card is 250.50 + 40 − 40 (reversed), counted as 2 payments. Cash is 100 − 30, 1 payment and
    // 1 refund. The total is 250.50 + 70.00 = 320.50.
    QCOMPARE(gridRows(screen),
        (Rows {
            { "Card", "2", "0", "RM 250.50" }, { "Cash", "1", "1", "RM 70.00" }, { "Total", "3", "1", "RM 320.50" } }));
    for (int column = 0; column < 4; ++column) {
        // Only the Total row, at index 2, is coloured blue, and in all four cells.
        QCOMPARE(model->index(2, column).data(Qt::BackgroundRole), QVariant(kBlue));
        QVERIFY(!model->index(1, column).data(Qt::BackgroundRole).isValid());
    }

    QTest::mouseClick(screen->findChild<QPushButton*>("cmdPrint"), Qt::LeftButton);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].text,
        QStringLiteral("Test Hotel\nTakings by Payment Method\nFrom 13/12/2026 to 13/12/2026\n"
                       "Method\tPayments\tRefunds\tAmount(RM)\n"
                       "Card\t2\t0\tRM 250.50\n"
                       "Cash\t1\t1\tRM 70.00\n"
                       "Total\t3\t1\tRM 320.50"));

    const QString path = m_out->filePath("takings.csv");
    FileDialogs::setNextAnswer(path);
    QTest::mouseClick(screen->findChild<QPushButton*>("cmdExport"), Qt::LeftButton);
    QCOMPARE(FileDialogs::lastSuggestedName(), QStringLiteral("Takings 2026-12-13 to 2026-12-13.csv"));
    // The CSV uses plain numbers, so 250.50 is written as 250.5 and 70.00 as 70.
    QCOMPARE(fileText(path),
        QStringLiteral("Method,Payments,Refunds,Amount(RM)\r\n"
                       "Card,2,0,250.5\r\n"
                       "Cash,1,1,70\r\n"
                       "Total,3,1,320.5\r\n"));
    QVERIFY(Messages::shown().isEmpty());

    // The day before holds none of them.
    screen->showReport(QDate(2026, 12, 12), QDate(2026, 12, 12));
    QCOMPARE(gridRows(screen), (Rows { { "Total", "0", "0", "RM 0.00" } }));
}

void TestAccountReport::view_changed_showsTheOtherViewOfTheRangeShown()
{
    postTakings();
    AccountReport* screen = open();
    // Before Show either view holds its headings only.
    chooseView(screen, QStringLiteral("By payment method"));
    QCOMPARE(screen->grid()->model()->rowCount(), 0);
    QCOMPARE(screen->grid()->model()->columnCount(), 4);
    chooseView(screen, QStringLiteral("Ledger"));
    QCOMPARE(screen->grid()->model()->rowCount(), 0);
    QCOMPARE(screen->grid()->columnWidth(3), Screen::twipsToPixels(5300));

    screen->showReport(QDate(2026, 12, 13), QDate(2026, 12, 13));
    // The folio's payments and refunds as income and negative refunds; the reversal of the
    // card's 40 takes it back.
    QCOMPARE(gridRows(screen).constLast(), profitOrLoss("RM 320.50"));
    // The new From date is not applied by a view change. Both views keep showing 13 December, the
    // range of the last Show.
    screen->findChild<QDateEdit*>("DtpFrom")->setDate(QDate(2026, 12, 12)); // not shown until Show
    chooseView(screen, QStringLiteral("By payment method"));
    QCOMPARE(gridRows(screen).constLast(), (QStringList { "Total", "3", "1", "RM 320.50" }));
    // Each view brings back its own column widths: 3000 twips for Method, 5300 for Purpose in the
    // ledger.
    QCOMPARE(screen->grid()->columnWidth(0), Screen::twipsToPixels(3000));
    chooseView(screen, QStringLiteral("Ledger"));
    QCOMPARE(screen->grid()->model()->columnCount(), 6);
    QCOMPARE(gridRows(screen).constLast(), profitOrLoss("RM 320.50"));
    QCOMPARE(screen->grid()->columnWidth(3), Screen::twipsToPixels(5300));
    QVERIFY(Messages::shown().isEmpty());
}

QTEST_MAIN(TestAccountReport)
#include "test_accountreport.moc"
