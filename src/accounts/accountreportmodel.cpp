/*
 * showReport reads the range's count, totals and first page, then resets the model. After that,
 * every cell the grid asks for goes from data through rowCells to pageOf. pageOf keeps up to
 * kKeptPages pages, the latest used first, and reads a missing page with LedgerReport::page,
 * starting just after the nearest kept page before it. Rows past the ledger lines are the total
 * and profit-or-loss rows, built from the report's totals. After one failed page read, no other
 * page is read until the next showReport.
 */
#include "accounts/accountreportmodel.h"

#include "toolkit/tablecells.h"

#include <QColor>
#include <QTimer>

const QColor AccountReportModel::kSummary = QColor(192, 192, 255);
const QColor AccountReportModel::kLoss = QColor(255, 192, 192);

namespace
{

constexpr int kColumns = 6;
// The total row is tinted from this column to the last; the profit-or-loss row only in the income
// column.
constexpr int kPurposeColumn = 3;
constexpr int kIncomeColumn = 4;

} // namespace

bool AccountReportModel::showReport(const QDate& first, const QDate& last, QString* error)
{
    QString readError;
    LedgerReport::Report report = LedgerReport::reportBetween(first, last, &readError);
    Page firstPage;
    // The first page is read only when the count worked and there are rows to read.
    if (readError.isEmpty() && report.rows > 0)
        firstPage = LedgerReport::page(report, {}, kPageRows, &readError);
    // On any failure the report is emptied but keeps its range, so rowCount gives just the two
    // summary rows of an empty report.
    if (!readError.isEmpty()) {
        report = {};
        report.first = first;
        report.last = last;
    }

    beginResetModel();
    m_report = report;
    m_shown = true;
    m_pages.clear();
    // Cleared so that the new report may read pages again.
    m_readFailed = false;
    if (readError.isEmpty())
        m_pages.append({ 0, std::move(firstPage) });
    endResetModel();
    if (error)
        *error = readError;
    return readError.isEmpty();
}

// The page after the nearest kept page before it, so that scrolling on reads from where the
// last page ended; from the first row when none is kept.
LedgerReport::PageStart AccountReportModel::startOf(qint64 pageNo) const
{
    // Kept pages with no lines are passed over, as they have no last position to start from.
    const KeptPage* before = nullptr;
    for (const KeptPage& kept : m_pages)
        if (kept.no < pageNo && !kept.lines.isEmpty() && (!before || kept.no > before->no))
            before = &kept;
    if (!before)
        return { std::nullopt, pageNo * kPageRows };
    // For example, with 200 rows a page, page 2 kept and page 5 asked for, the read starts after
    // page 2's last line and skips (5-2-1)*200 = 400 rows. With none kept, it skips 1000 rows from
    // the start.
    return { before->lines.constLast().position, (pageNo - before->no - 1) * kPageRows };
}

const AccountReportModel::Page* AccountReportModel::pageOf(int row) const
{
    // For example, row 450 is on page 2, at 50 within it.
    const qint64 pageNo = row / kPageRows;
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].no == pageNo) {
            // Moved to the front so the pages used least recently are dropped first. m_pages is
            // mutable because data() is const.
            m_pages.move(i, 0);
            return &m_pages.constFirst().lines;
        }
    }
    if (m_readFailed)
        return nullptr;
    QString error;
    Page page = LedgerReport::page(m_report, startOf(pageNo), kPageRows, &error);
    if (!error.isEmpty()) {
        m_readFailed = true;
        // Not while the grid is drawing: a message box now would draw it again.
        QTimer::singleShot(
            0, this, [model = const_cast<AccountReportModel*>(this), error] { emit model->readFailed(error); });
        return nullptr;
    }
    // The new page goes first, and the oldest page is dropped past kKeptPages.
    m_pages.prepend({ pageNo, std::move(page) });
    if (m_pages.size() > kKeptPages)
        m_pages.removeLast();
    return &m_pages.constFirst().lines;
}

QStringList AccountReportModel::rowCells(int row, LedgerReport::AmountForm form) const
{
    const qint64 lines = m_report.rows;
    if (row < lines) {
        const Page* page = pageOf(row);
        const qsizetype inPage = row % kPageRows;
        if (!page || inPage >= page->size()) // a failed read, or rows taken away since they were counted
            return QStringList(kColumns, QString());
        return LedgerReport::cells(page->at(inPage), form);
    }
    // rowCount reaches at most lines + 1, so any row after the total row is the profit-or-loss
    // row.
    return row == lines ? LedgerReport::totalRow(m_report, form) : LedgerReport::profitOrLossRow(m_report, form);
}

QColor AccountReportModel::backgroundOf(const LedgerReport::Report& report, int row, int column)
{
    const qint64 totalRow = report.rows;
    // For example, with 5 lines, row 5 is the total row and row 6 the profit-or-loss row.
    if (row == totalRow && column >= kPurposeColumn)
        return kSummary;
    if (row == totalRow + 1 && column == kIncomeColumn)
        return report.profitOrLoss() < Money() ? kLoss : kSummary;
    return {};
}

int AccountReportModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_shown)
        return 0;
    // Two summary rows follow the lines; before the first show there are no rows, only the
    // headings.
    return int(m_report.rows) + 2;
}

int AccountReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant AccountReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return rowCells(index.row(), LedgerReport::AmountForm::Shown).value(index.column());
    if (role == Qt::TextAlignmentRole)
        return TableCells::alignmentRole(LedgerReport::moneyColumns().contains(index.column()));
    if (role == Qt::BackgroundRole) {
        const QColor colour = background(index.row(), index.column());
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    return {};
}

QVariant AccountReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
