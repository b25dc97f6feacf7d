#pragma once

#include "accounts/ledgerreport.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QStringList>
#include <QVector>

// The account report's view by payment method. The takings are the folio's, and the folio lies
// above the accounts: it gives the account report this view when it declares its screens
// (AccountReport::setTakingsView).
class TakingsView : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the takings of the range. False, with the reason, when they cannot be read; the table
    // then holds only the total of nothing.
    virtual bool showReport(const QDate& first, const QDate& last, QString* error) = 0;
    virtual bool hasReport() const = 0; // before the first report only the headings show
    virtual QStringList headings() const = 0;
    virtual QList<int> moneyColumns() const = 0;
    // The rows shown, the total last, with the amounts in the form asked; none before a report.
    virtual QVector<QStringList> rows(LedgerReport::AmountForm form) const = 0;
};
