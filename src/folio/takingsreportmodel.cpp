/*
 * Table model for the takings report. showReport reads a day range through Takings, keeps the
 * summary and the grid's rows in Shown form, and resets the model. rows() rebuilds the table in
 * any other form from the kept summary.
 */
#include "folio/takingsreportmodel.h"

#include "accounts/accountreportmodel.h"
#include "folio/takingsreport.h"
#include "toolkit/tablecells.h"

#include <QColor>

bool TakingsReportModel::showReport(const QDate& first, const QDate& last, QString* error)
{
    QString readError;
    const std::optional<Takings::Summary> summary = Takings::betweenDays(first, last, &readError);
    // The model is reset even when the read fails. The empty summary then leaves only a Total row
    // of zeros, and hasReport becomes true.
    beginResetModel();
    m_summary = summary.value_or(Takings::Summary());
    m_rows = TakingsReport::rows(m_summary, LedgerReport::AmountForm::Shown); // as shown in the grid
    m_first = first;
    m_last = last;
    m_shown = true;
    endResetModel();
    // readError stays empty on success, so a caller's earlier error text is cleared.
    if (error)
        *error = readError;
    return summary.has_value();
}

QStringList TakingsReportModel::headings() const { return TakingsReport::headings(); }

QList<int> TakingsReportModel::moneyColumns() const { return TakingsReport::moneyColumns(); }

QVector<QStringList> TakingsReportModel::rows(LedgerReport::AmountForm form) const
{
    return m_shown ? TakingsReport::rows(m_summary, form) : QVector<QStringList>();
}

// There are no rows until the first report, while columnCount is always four, so only the headings
// show.
int TakingsReportModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TakingsReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(TakingsReport::headings().size());
}

QVariant TakingsReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_rows[index.row()].value(index.column());
    if (role == Qt::TextAlignmentRole)
        return TableCells::alignmentRole(TakingsReport::moneyColumns().contains(index.column()));
    // The total row is the one after the last method, at index methods.size().
    if (role == Qt::BackgroundRole && isTotalRow(index.row()))
        return AccountReportModel::kSummary;
    return {};
}

QVariant TakingsReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return TakingsReport::headings().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
