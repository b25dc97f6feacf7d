#pragma once

#include "accounts/ledgerreport.h"
#include "folio/takings.h"

#include <QStringList>
#include <QVector>

// The takings of a range of days as a table: one row per payment method with its payments, its
// refunds and the money it took less what it paid back, then a "Total" row. No widget; the
// account report shows, prints and exports it.
namespace TakingsReport
{

using LedgerReport::AmountForm;

QStringList headings();
QList<int> moneyColumns(); // the amount
QStringList cells(const Takings::ByMethod& method, AmountForm form = AmountForm::Plain);
QStringList totalRow(const Takings::Summary& summary, AmountForm form = AmountForm::Plain);

// Every row in order, the total last (four cells each).
QVector<QStringList> rows(const Takings::Summary& summary, AmountForm form = AmountForm::Plain);
// The table for a spreadsheet: headings, the methods, the total; amounts as plain numbers.
QVector<QStringList> csvRows(const Takings::Summary& summary);

} // namespace TakingsReport
