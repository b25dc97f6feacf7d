#include "accounts/accountreportmodel.h"

#include "data/formats.h"

#include <QColor>

const QColor AccountReportModel::kSummary = QColor(192, 192, 255);
const QColor AccountReportModel::kLoss = QColor(255, 192, 192);

namespace
{

constexpr int kColumns = 6;
constexpr int kPurposeColumn = 3;
constexpr int kExpenseColumn = 5;

} // namespace

void AccountReportModel::setReport(LedgerReport::Report report)
{
    beginResetModel();
    m_report = std::move(report);
    m_shown = true;
    endResetModel();
}

QStringList AccountReportModel::rowCells(int row, LedgerReport::AmountForm form) const
{
    const auto& lines = m_report.lines;
    if (row < lines.size()) {
        const LedgerReport::Line& line = lines[row];
        const bool income = line.isIncome();
        return { Formats::shortDate(line.date), line.reference, line.name, line.purpose,
            income ? line.amountText(form) : QString(), income ? QString() : line.amountText(form) };
    }
    return row == lines.size() ? LedgerReport::totalRow(m_report, form) : LedgerReport::profitOrLossRow(m_report, form);
}

QColor AccountReportModel::background(int row, int column) const
{
    const int totalRow = int(m_report.lines.size());
    if (row == totalRow && column >= kPurposeColumn)
        return kSummary;
    if (row == totalRow + 1 && column == kExpenseColumn)
        return m_report.profitOrLoss() < Money() ? kLoss : kSummary;
    return {};
}

int AccountReportModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_shown)
        return 0;
    return int(m_report.lines.size()) + 2;
}

int AccountReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant AccountReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return rowCells(index.row()).value(index.column());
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
