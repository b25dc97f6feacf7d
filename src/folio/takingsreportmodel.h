#pragma once

#include "accounts/takingsview.h"
#include "folio/takings.h"

// The account report's view by payment method: one row per method with its payments, refunds and
// net amount, then a "Total" row. Before the first report only the headings show.
class TakingsReportModel : public TakingsView
{
    Q_OBJECT
public:
    using TakingsView::TakingsView;

    bool showReport(const QDate& first, const QDate& last, QString* error) override;
    bool hasReport() const override { return m_shown; }
    QStringList headings() const override;
    QList<int> moneyColumns() const override;
    QVector<QStringList> rows(LedgerReport::AmountForm form) const override;
    const Takings::Summary& summary() const { return m_summary; }
    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    bool isTotalRow(int row) const { return m_shown && row == m_summary.methods.size(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Takings::Summary m_summary;
    QVector<QStringList> m_rows; // as shown, the total last
    QDate m_first;
    QDate m_last;
    bool m_shown = false;
};
