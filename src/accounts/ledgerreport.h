#pragma once

#include "data/money.h"
#include "data/rowbatches.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

// The account report's rules: the ledger rows of a range of days, split into income and expense
// and totalled. No widget. The count and the totals come from the database in one query; the rows
// are read a page at a time, so a report of any length costs what is shown of it.
namespace LedgerReport
{

// How a report writes its amounts: plain numbers for a file (1234.5), the one form of screens and
// paper (RM 1,234.50).
enum class AmountForm { Plain, Shown };
QString amountIn(Money amount, AmountForm form);

struct Line {
    QString kind;
    QString reference;
    QDate date;
    QString name;
    QString purpose;
    std::optional<Money> amount; // none when the row holds no amount
    // Where the row stands in the report's order, as stored: a page can start after it.
    struct Position {
        QVariant date;
        qint64 rowId = 0;
    } position;

    bool isIncome() const; // only the exact kind "Income"; any other kind is an expense
    // The amount as a file holds it (150, 12.5) or as the screen and paper show it (RM 150.00);
    // empty when none is stored.
    QString amountText(AmountForm form = AmountForm::Plain) const;
};

// The range of a report with how many ledger rows it holds and their totals.
struct Report {
    QDate first;
    QDate last;
    qint64 rows = 0;
    Money income;
    Money expense;
    Money profitOrLoss() const { return income - expense; }
};

// The report of the days from `first` to `last`, both included; no row when `first` is after
// `last`. On a failed read it holds no row and *error says why.
Report reportBetween(const QDate& first, const QDate& last, QString* error = nullptr);

// Where a page of the report starts: after a row (from the first row when none), skipping
// `skip` more rows.
struct PageStart {
    std::optional<Line::Position> after;
    qint64 skip = 0;
};
// At most `limit` rows of the report from `start`, by date and then in the order they were
// written; fewer only at the end. On a failed read none, and *error says why.
QVector<Line> page(const Report& report, const PageStart& start, int limit, QString* error = nullptr);

// Every row of the report as SQL reads it, with the first and last days as its two ISO-date
// parameters.
QString rowsBetweenSql();

// The grid's headings, a row's cells as the grid shows them, and the two rows that end every
// report (six cells each): the totals under their columns, then the profit or, negative, the loss
// in the income column, as what the income leaves once the expense is paid.
QStringList headings();
// The columns that hold money: Income and Expense.
QList<int> moneyColumns();
QStringList cells(const Line& line, AmountForm form = AmountForm::Plain);
QStringList totalRow(const Report& report, AmountForm form = AmountForm::Plain);
QStringList profitOrLossRow(const Report& report, AmountForm form = AmountForm::Plain);

// The rows of the report in order, `batchRows` at a time, each as `cellsOf` gives its cells;
// the two summary rows are not among them.
RowBatches::Next lineBatches(const Report& report, int batchRows, std::function<QStringList(const Line&)> cellsOf);

// The report for a spreadsheet, read batch by batch: headings, every row with its date in ISO
// form, the two summary rows; amounts as plain numbers.
RowBatches::Next csvRows(const Report& report, int batchRows);

} // namespace LedgerReport
