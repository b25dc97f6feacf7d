/*
 * The dialog builds the ledger model and, when a maker has been set, a takings view, and shows one
 * of them in a single grid as cboReportView changes. It remembers the last range shown, so a
 * change of view reads that range again in the new view. Show asks the chosen model to read the
 * range. The ledger printout and CSV read the count and totals anew through ledgerOfRangeShown and
 * then draw the rows in batches of kBatchRows, while the takings printout and CSV use the rows the
 * takings view already holds. Each read failure ends in a critical message naming the ledger or
 * the takings.
 */
#include "accounts/accountreport.h"

#include "accounts/accountreportmodel.h"
#include "accounts/ledgerreport.h"
#include "accounts/takingsview.h"
#include "data/clock.h"
#include "data/csv.h"
#include "data/database.h"
#include "data/formats.h"
#include "toolkit/filedialogs.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/printing.h"
#include "toolkit/screen.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using LedgerReport::AmountForm;
using Widgets::named;

namespace
{

// The grid's column widths in twips for each view; the printout keeps their proportions.
const QVector<int> kLedgerTwips { 1500, 2000, 3000, 5300, 1500, 1500 };
const QVector<int> kTakingsTwips { 3000, 1500, 1500, 2000 };

// Rows read from the database at a time for a printout or a CSV file.
constexpr int kBatchRows = 2000;

// The third title line of a printout, with both days in the short date form.
QString rangeText(const QDate& first, const QDate& last)
{
    return QStringLiteral("From %1 to %2").arg(Formats::date(first), Formats::date(last));
}

// "Accounts 2026-12-01 to 2026-12-31.csv", or "Accounts.csv" before a report is shown.
QString suggestedName(const QString& what, const std::optional<std::pair<QDate, QDate>>& range)
{
    // Before any Show the name carries no dates.
    if (!range)
        return what + QStringLiteral(".csv");
    return QStringLiteral("%1 %2 to %3.csv").arg(what, Formats::isoDate(range->first), Formats::isoDate(range->second));
}

// "The ledger could not be read: ...", "The takings could not be read: ..."
void readFailed(const QString& what, const QString& error)
{
    // Shown with an empty title and the critical icon.
    Messages::show(QStringLiteral("The %1 could not be read: %2").arg(what, error), QString(), QMessageBox::Critical);
}

// The word used in every ledger message; the takings messages spell their own.
const QString kLedger = QStringLiteral("ledger");

// The company name, then the title, then the range only when one has been shown, so a printout
// made before Show has two title lines.
Printing::Table tableTitled(const QString& title, const std::optional<std::pair<QDate, QDate>>& range)
{
    Printing::Table table;
    table.titleLines << Database::CompanyName() << title;
    if (range)
        table.titleLines << rangeText(range->first, range->second);
    return table;
}

// Function-local static: one maker for every dialog. A dialog reads it once, in its constructor,
// so a maker set later reaches only dialogs built after it.
std::function<TakingsView*(QObject* parent)>& takingsViewMaker()
{
    static std::function<TakingsView*(QObject * parent)> make;
    return make;
}

} // namespace

void AccountReport::setTakingsView(std::function<TakingsView*(QObject* parent)> make)
{
    takingsViewMaker() = std::move(make);
}

AccountReport::AccountReport(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAccountReport"));
    setWindowTitle(QStringLiteral(" Accounts Report"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* fromLabel = named(new QLabel(QStringLiteral("Date From"), this), "Label1");
    auto* toLabel = named(new QLabel(QStringLiteral("Date To"), this), "Label2");
    m_from = datePicker("DtpFrom");
    m_to = datePicker("DtpTo");
    m_view = named(new QComboBox(this), "cboReportView");
    // With no maker there is no takings view, and the combo gets only "Ledger". Index 1 then never
    // exists, so view() never returns ByPaymentMethod, and every use of m_takings behind that view
    // is reached only when it is set.
    m_takings = takingsViewMaker() ? takingsViewMaker()(this) : nullptr;
    m_view->addItem(QStringLiteral("Ledger"));
    if (m_takings)
        m_view->addItem(QStringLiteral("By payment method"));
    auto* showButton = named(new QPushButton(QStringLiteral("&Show"), this), "cmdShow");
    auto* printButton = named(new QPushButton(QStringLiteral("&Print"), this), "cmdPrint");
    auto* exportButton = named(new QPushButton(QStringLiteral("&Export"), this), "cmdExport");
    auto* exitButton = named(new QPushButton(QStringLiteral("E&xit"), this), "cmdExit");
    // Without auto-default, pressing Enter in a date picker presses none of these buttons.
    for (QPushButton* button : { showButton, printButton, exportButton, exitButton })
        button->setAutoDefault(false);

    m_ledger = new AccountReportModel(this);
    m_grid = named(new QTableView(this), "FlxgrdAcc");
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // Called directly, before its signal is connected, to give the grid the ledger model and its
    // pixel widths; no range is shown yet, so nothing is read. The sum below uses those widths.
    viewChosen();
    int gridWidth = 0;
    for (int column = 0; column < kLedgerTwips.size(); ++column)
        gridWidth += m_grid->columnWidth(column);
    // Opens wide enough for every column where the screen allows; a smaller screen scrolls it.
    m_grid->setMinimumSize(480, 240);
    // The grid's columns, its frame on both sides, and a fixed 44 pixels.
    resize(gridWidth + m_grid->frameWidth() * 2 + 44, 560);

    auto* bar = new QHBoxLayout;
    bar->addWidget(fromLabel);
    bar->addWidget(m_from);
    bar->addSpacing(12);
    bar->addWidget(toLabel);
    bar->addWidget(m_to);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("View"), this));
    bar->addWidget(m_view);
    bar->addStretch();
    for (QPushButton* button : { showButton, printButton, exportButton, exitButton })
        bar->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid);
    // Opens at the top-left of the screen's available area.
    move(Screen::available().topLeft());

    connect(m_view, &QComboBox::currentIndexChanged, this, &AccountReport::viewChosen);
    connect(showButton, &QPushButton::clicked, this, qOverload<>(&AccountReport::showReport));
    connect(printButton, &QPushButton::clicked, this, &AccountReport::printReport);
    connect(exportButton, &QPushButton::clicked, this, &AccountReport::exportReport);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::close);
    // The model sends this when a page read while scrolling fails, later than the read itself.
    connect(m_ledger, &AccountReportModel::readFailed, this, [](const QString& error) { readFailed(kLedger, error); });

    openDatabaseForScreen();
}

QDateEdit* AccountReport::datePicker(const char* name)
{
    // Starts on Clock::today and shows dates in the same form as the printed ones.
    auto* picker = named(new QDateEdit(Clock::today(), this), name);
    picker->setDisplayFormat(QString::fromLatin1(Formats::kDate));
    picker->setCalendarPopup(true);
    return picker;
}

AccountReport::View AccountReport::view() const
{
    return m_view->currentIndex() == 1 ? View::ByPaymentMethod : View::Ledger;
}

// The grid takes the chosen view's model and column widths; a range already shown is shown again
// in that view.
void AccountReport::viewChosen()
{
    // Only index 1 can give the takings view, and that index exists only when m_takings is set.
    const bool ledger = view() == View::Ledger;
    m_grid->setModel(ledger ? static_cast<QAbstractItemModel*>(m_ledger) : m_takings);
    const QVector<int>& twips = ledger ? kLedgerTwips : kTakingsTwips;
    for (int column = 0; column < twips.size(); ++column)
        m_grid->setColumnWidth(column, Screen::twipsToPixels(twips[column]));
    // Switching views reads the range again, so each view shows the same days.
    if (m_shownRange)
        showReport(m_shownRange->first, m_shownRange->second);
}

void AccountReport::showReport() { showReport(m_from->date(), m_to->date()); }

void AccountReport::showReport(const QDate& first, const QDate& last)
{
    // Recorded before the read and kept when it fails, so a later print or export reads the range
    // again and reports again.
    m_shownRange = { first, last };
    QString error;
    if (view() == View::Ledger) {
        if (!m_ledger->showReport(first, last, &error))
            readFailed(kLedger, error);
    } else if (!m_takings->showReport(first, last, &error)) {
        readFailed(QStringLiteral("takings"), error);
    }
}

// Each view prints its own way; the ledger reads its rows again, the takings do not.
void AccountReport::printReport() { view() == View::Ledger ? printLedger() : printTakings(); }

void AccountReport::exportReport() { view() == View::Ledger ? exportLedger() : exportTakings(); }

void AccountReport::printLedger()
{
    // A printout made before Show is only the titles and headings, with no rows.
    Printing::Table table = tableTitled(QStringLiteral("Accounts Report"), m_shownRange);
    table.headings = LedgerReport::headings();
    table.moneyColumns = LedgerReport::moneyColumns();
    table.columnWidths = kLedgerTwips;
    if (m_shownRange) {
        // On failure the clerk has already been told, and nothing is printed.
        const std::optional<LedgerReport::Report> read = ledgerOfRangeShown();
        if (!read)
            return;
        const LedgerReport::Report& report = *read;
        const auto printed
            = [](const LedgerReport::Line& line) { return LedgerReport::cells(line, AmountForm::Shown); };
        // The ledger lines, drawn kBatchRows at a time and formatted as on screen, followed by the
        // total row and the profit-or-loss row.
        table.batches = RowBatches::chained({ LedgerReport::lineBatches(report, kBatchRows, printed),
            RowBatches::of({ LedgerReport::totalRow(report, AmountForm::Shown),
                LedgerReport::profitOrLossRow(report, AmountForm::Shown) }) });
        // The two summary rows are counted too. For example, 5 lines give 7 batched rows, with the
        // summary rows at indexes 5 and 6.
        table.batchedRows = report.rows + 2;
        // The colours come from the same rule the grid uses. With 5 lines, row 5 is tinted from
        // the purpose column on, and row 6 only in its income column, in red for a loss.
        for (const int row : { int(report.rows), int(report.rows) + 1 }) // the summary rows
            for (int column = 0; column < kLedgerTwips.size(); ++column)
                if (const QColor colour = AccountReportModel::backgroundOf(report, row, column); colour.isValid())
                    table.backgrounds.insert({ row, column }, colour);
    }
    QString readError;
    // Only a failed read of rows while printing fills readError. A false result with no read error
    // gets no message here.
    if (!Printing::printTable(table, windowTitle().trimmed(), &readError) && !readError.isEmpty())
        readFailed(kLedger, readError);
}

void AccountReport::printTakings()
{
    Printing::Table table = tableTitled(QStringLiteral("Takings by Payment Method"), m_shownRange);
    table.headings = m_takings->headings();
    table.moneyColumns = m_takings->moneyColumns();
    table.columnWidths = kTakingsTwips;
    // The rows come from what the takings view already shows. Its last row is taken as the summary
    // row and tinted across all four columns.
    if (m_takings->hasReport()) {
        table.rows = m_takings->rows(AmountForm::Shown);
        for (int column = 0; column < kTakingsTwips.size(); ++column)
            table.backgrounds.insert({ int(table.rows.size()) - 1, column }, AccountReportModel::kSummary);
    }
    // Nothing is read while printing here, so no read error is asked for.
    Printing::printTable(table, windowTitle().trimmed());
}

void AccountReport::exportLedger()
{
    // An empty path means the clerk cancelled, and nothing is written.
    const QString path = exportPath(suggestedName(QStringLiteral("Accounts"), m_shownRange));
    if (path.isEmpty())
        return;
    // Before any Show the file holds only the headings row.
    if (!m_shownRange) {
        saveCsv(path, RowBatches::of({ LedgerReport::headings() }));
        return;
    }
    // If the re-read fails the clerk is told, and no file is written.
    if (const std::optional<LedgerReport::Report> report = ledgerOfRangeShown())
        saveCsv(path, LedgerReport::csvRows(*report, kBatchRows));
}

// The count and totals of the range shown, read anew for a printout or a file whose rows are
// read while it is written, so that it agrees with itself. None, the clerk told why, when the
// ledger cannot be read.
std::optional<LedgerReport::Report> AccountReport::ledgerOfRangeShown()
{
    // Callers check m_shownRange first. Here an empty error, not the report's content, decides
    // whether the read worked.
    QString error;
    LedgerReport::Report report = LedgerReport::reportBetween(m_shownRange->first, m_shownRange->second, &error);
    if (error.isEmpty())
        return report;
    readFailed(kLedger, error);
    return std::nullopt;
}

void AccountReport::exportTakings()
{
    const QString path = exportPath(suggestedName(QStringLiteral("Takings"), m_shownRange));
    if (path.isEmpty())
        return;
    // Headings, then the takings rows in AmountForm::Plain rather than the Shown form used for
    // printing.
    saveCsv(path, RowBatches::of(QVector<QStringList> { m_takings->headings() } + m_takings->rows(AmountForm::Plain)));
}

QString AccountReport::exportPath(const QString& suggestedName)
{
    // The dialog is titled "Export" and filters for CSV files.
    return FileDialogs::saveFileName(QStringLiteral("Export"), suggestedName, QStringLiteral("CSV files (*.csv)"));
}

void AccountReport::saveCsv(const QString& path, const RowBatches::Next& rows)
{
    QString error;
    // The rows are pulled from the batches while the file is written, so a failure can come part
    // way through.
    if (!Csv::writeFile(path, rows, &error))
        Messages::show(QStringLiteral("The report could not be saved: %1").arg(error), QStringLiteral("Export"),
            QMessageBox::Critical);
}
