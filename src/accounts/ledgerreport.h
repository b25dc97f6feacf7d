#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// The account report's rules: the ledger rows of a range of days, split into income and expense
// and totalled. No widget; the screen, the printout and the CSV export all read from a Report.
namespace LedgerReport
{

struct Line {
    QString kind;
    QString reference;
    QDate date;
    QString name;
    QString purpose;
    QString amount; // the stored amount as number text (150, 12.5), empty when none is stored
    bool isIncome() const; // only the exact kind "Income"; any other kind is an expense
};

struct Report {
    QDate first;
    QDate last;
    QVector<Line> lines;
    double income = 0;
    double expense = 0;
    double profitOrLoss() const { return income - expense; }
};

// The ledger rows dated from `first` to `last`, both days included, by date and then in the order
// they were written; none when `first` is after `last`. On a failed read the report is empty and
// *error says why.
Report rowsBetween(const QDate& first, const QDate& last, QString* error = nullptr);

// The query behind rowsBetween, with the first and last days as its two ISO-date parameters.
QString rowsBetweenSql();

// The grid's headings, and the two rows that end every report (six cells each).
QStringList headings();
QStringList totalRow(const Report& report);
QStringList profitOrLossRow(const Report& report);

// The report for a spreadsheet: headings, every row with its date in ISO form, the two
// summary rows; amounts as plain numbers.
QVector<QStringList> csvRows(const Report& report);

} // namespace LedgerReport
