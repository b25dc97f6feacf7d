#include "accounts/accountreport.h"

#include "accounts/accountreportmodel.h"
#include "accounts/ledgerreport.h"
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

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using Widgets::named;

namespace
{

// The grid's column widths in twips; the printout keeps their proportions.
const QVector<int> kColumnTwips { 1500, 2000, 3000, 5300, 1500, 1500 };

QString rangeText(const LedgerReport::Report& report)
{
    return QStringLiteral("From %1 to %2").arg(Formats::shortDate(report.first), Formats::shortDate(report.last));
}

QString fileDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

Printing::Table printedTable(const AccountReportModel& model)
{
    Printing::Table table;
    const LedgerReport::Report& report = model.report();
    table.titleLines << Database::CompanyName() << QStringLiteral("Accounts Report");
    if (model.hasReport())
        table.titleLines << rangeText(report);
    table.headings = LedgerReport::headings();
    table.columnWidths = kColumnTwips;
    const int rows = model.rowCount();
    table.rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        table.rows << model.rowCells(row, LedgerReport::AmountForm::TwoDecimals);
        for (int column = 0; column < kColumnTwips.size(); ++column)
            if (const QColor colour = model.background(row, column); colour.isValid())
                table.backgrounds.insert({ row, column }, colour);
    }
    return table;
}

} // namespace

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
    auto* showButton = named(new QPushButton(QStringLiteral("Show"), this), "cmdShow");
    auto* printButton = named(new QPushButton(QStringLiteral("Print"), this), "cmdPrint");
    auto* exportButton = named(new QPushButton(QStringLiteral("Export"), this), "cmdExport");
    auto* exitButton = named(new QPushButton(QStringLiteral("Exit"), this), "cmdExit");
    for (QPushButton* button : { showButton, printButton, exportButton, exitButton })
        button->setAutoDefault(false);

    m_model = new AccountReportModel(this);
    m_grid = named(new QTableView(this), "FlxgrdAcc");
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    int gridWidth = 0;
    for (int column = 0; column < kColumnTwips.size(); ++column) {
        m_grid->setColumnWidth(column, Screen::twipsToPixels(kColumnTwips[column]));
        gridWidth += m_grid->columnWidth(column);
    }
    // Opens wide enough for every column where the screen allows; a smaller screen scrolls it.
    m_grid->setMinimumSize(480, 240);
    resize(gridWidth + m_grid->frameWidth() * 2 + 44, 560);

    auto* bar = new QHBoxLayout;
    bar->addWidget(fromLabel);
    bar->addWidget(m_from);
    bar->addSpacing(12);
    bar->addWidget(toLabel);
    bar->addWidget(m_to);
    bar->addStretch();
    for (QPushButton* button : { showButton, printButton, exportButton, exitButton })
        bar->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid);
    move(Screen::available().topLeft());

    connect(showButton, &QPushButton::clicked, this, qOverload<>(&AccountReport::showReport));
    connect(printButton, &QPushButton::clicked, this, &AccountReport::printReport);
    connect(exportButton, &QPushButton::clicked, this, &AccountReport::exportReport);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::close);

    openDatabaseForScreen();
}

QDateEdit* AccountReport::datePicker(const char* name)
{
    auto* picker = named(new QDateEdit(Clock::today(), this), name);
    picker->setDisplayFormat(QString::fromLatin1(Formats::kShortDate));
    picker->setCalendarPopup(true);
    return picker;
}

void AccountReport::showReport() { showReport(m_from->date(), m_to->date()); }

void AccountReport::showReport(const QDate& first, const QDate& last)
{
    QString error;
    LedgerReport::Report report = LedgerReport::rowsBetween(first, last, &error);
    if (!error.isEmpty())
        Messages::show(QStringLiteral("The ledger could not be read: %1").arg(error), QString(), QMessageBox::Critical);
    m_model->setReport(std::move(report));
}

void AccountReport::printReport() { Printing::printTable(printedTable(*m_model), windowTitle().trimmed()); }

void AccountReport::exportReport()
{
    const LedgerReport::Report& report = m_model->report();
    const QString suggested = m_model->hasReport()
        ? QStringLiteral("Accounts %1 to %2.csv").arg(fileDate(report.first), fileDate(report.last))
        : QStringLiteral("Accounts.csv");
    const QString path
        = FileDialogs::saveFileName(QStringLiteral("Export"), suggested, QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    const QVector<QStringList> rows
        = m_model->hasReport() ? LedgerReport::csvRows(report) : QVector<QStringList> { LedgerReport::headings() };
    if (!Csv::writeFile(path, rows, &error))
        Messages::show(QStringLiteral("The report could not be saved: %1").arg(error), QStringLiteral("Export"),
            QMessageBox::Critical);
}
