#pragma once

#include "accounts/ledgerreport.h"

#include <QAbstractTableModel>
#include <QColor>

// The account report as the grid shows it: one row per ledger row, then "Total" and
// "Profit/Loss", the money right-aligned. Before the first report only the headings show. The count and the totals are
// read when the report is shown; the rows a page at a time as the grid asks for them, and only
// the pages last asked for are kept, so a report of a year costs what is on screen of it.
class AccountReportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static const QColor kSummary; // light blue: the totals, a profit or an even result
    static const QColor kLoss; // light red: a loss
    static constexpr int kPageRows = 200;
    static constexpr int kKeptPages = 16;

    using QAbstractTableModel::QAbstractTableModel;

    // Shows the report of the range: its count and totals, and its first page. False, with the
    // reason, when the ledger cannot be read; the report then holds no row.
    bool showReport(const QDate& first, const QDate& last, QString* error = nullptr);
    const LedgerReport::Report& report() const { return m_report; }
    bool hasReport() const { return m_shown; }

    // The cells of a row as shown, and the background of a cell (invalid when plain).
    QStringList rowCells(int row, LedgerReport::AmountForm form = LedgerReport::AmountForm::Plain) const;
    QColor background(int row, int column) const { return backgroundOf(m_report, row, column); }
    // The same for any report, on screen or printed.
    static QColor backgroundOf(const LedgerReport::Report& report, int row, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A page the grid asked for could not be read; its rows show empty, and no other page is read
    // until the next report. Sent once, after the grid has finished drawing.
    void readFailed(const QString& error);

private:
    using Page = QVector<LedgerReport::Line>;
    struct KeptPage {
        qint64 no = 0;
        Page lines;
    };
    const Page* pageOf(int row) const;
    LedgerReport::PageStart startOf(qint64 pageNo) const;

    LedgerReport::Report m_report;
    QStringList m_headings = LedgerReport::headings();
    bool m_shown = false;
    mutable QList<KeptPage> m_pages; // the pages last asked for, the latest first
    mutable bool m_readFailed = false;
};
