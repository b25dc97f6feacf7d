#pragma once

#include "data/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The account report's rules: the ledger rows of a range of days, split into income and expense
// and totalled. No widget; the screen, the printout and the CSV export all read from a Report.
namespace LedgerReport
{

enum class AmountForm { Plain, TwoDecimals };

struct Line {
    QString kind;
    QString reference;
    QDate date;
    QString name;
    QString purpose;
    std::optional<Money> amount; // none when the row holds no amount
    bool isIncome() const; // only the exact kind "Income"; any other kind is an expense
    // The amount as the screen shows it (150, 12.5) or, printed, with two decimals (150.00, 12.50);
    // empty when none is stored.
    QString amountText(AmountForm form = AmountForm::Plain) const;
};

struct Report {
    QDate first;
    QDate last;
    QVector<Line> lines;
    Money income;
    Money expense;
    Money profitOrLoss() const { return income - expense; }
};

// The ledger rows dated from `first` to `last`, both days included, by date and then in the order
// they were written; none when `first` is after `last`. On a failed read the report is empty and
// *error says why.
Report rowsBetween(const QDate& first, const QDate& last, QString* error = nullptr);

// The query behind rowsBetween, with the first and last days as its two ISO-date parameters.
QString rowsBetweenSql();

// The grid's headings, and the two rows that end every report (six cells each).
QStringList headings();
QStringList totalRow(const Report& report, AmountForm form = AmountForm::Plain);
QStringList profitOrLossRow(const Report& report, AmountForm form = AmountForm::Plain);

// The report for a spreadsheet: headings, every row with its date in ISO form, the two
// summary rows; amounts as plain numbers.
QVector<QStringList> csvRows(const Report& report);

} // namespace LedgerReport
