#pragma once

#include "accounts/ledgerreport.h"

#include <QAbstractTableModel>

// The account report as the grid shows it: one row per ledger row, then "Total" and
// "Profit/Loss". Before the first report only the headings show. A new report replaces the
// whole model at once, so the grid is redrawn once however many rows there are.
class AccountReportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static const QColor kSummary; // light blue: the totals, a profit or an even result
    static const QColor kLoss; // light red: a loss

    using QAbstractTableModel::QAbstractTableModel;

    void setReport(LedgerReport::Report report);
    const LedgerReport::Report& report() const { return m_report; }
    bool hasReport() const { return m_shown; }

    // The cells of a row as shown, and the background of a cell (invalid when plain).
    QStringList rowCells(int row, LedgerReport::AmountForm form = LedgerReport::AmountForm::Plain) const;
    QColor background(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    LedgerReport::Report m_report;
    QStringList m_headings = LedgerReport::headings();
    bool m_shown = false;
};
