#pragma once

#include "accounts/ledgerreport.h"
#include "data/rowbatches.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class AccountReportModel;
class QComboBox;
class QDateEdit;
class QTableView;
class TakingsView;

// frmAccountReport: a range of days seen two ways, chosen in cboReportView: the ledger rows with
// their totals and the profit or loss ("Ledger"), or the money taken by payment method ("By
// payment method"). Shown, printed, or exported for a spreadsheet. It only reads.
class AccountReport : public QDialog
{
    Q_OBJECT
public:
    enum class View { Ledger, ByPaymentMethod }; // in the order of cboReportView

    // Makes the view by payment method, which the folio gives; without it only the ledger is offered.
    static void setTakingsView(std::function<TakingsView*(QObject* parent)> make);

    explicit AccountReport(QWidget* parent = nullptr);

    void showReport(); // cmdShow: the range the pickers hold
    void showReport(const QDate& first, const QDate& last); // in the view chosen
    void printReport(); // cmdPrint
    void exportReport(); // cmdExport

    View view() const;
    QTableView* grid() const { return m_grid; }
    const AccountReportModel* model() const { return m_ledger; }
    const TakingsView* takingsView() const { return m_takings; }

private:
    QDateEdit* datePicker(const char* name);
    void viewChosen();
    void printLedger();
    void printTakings();
    void exportLedger();
    void exportTakings();
    std::optional<LedgerReport::Report> ledgerOfRangeShown();
    // The file the clerk names for an export; empty when cancelled.
    QString exportPath(const QString& suggestedName);
    void saveCsv(const QString& path, const RowBatches::Next& rows);

    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_view = nullptr;
    QTableView* m_grid = nullptr;
    AccountReportModel* m_ledger = nullptr;
    TakingsView* m_takings = nullptr; // none when the folio gave no view
    std::optional<std::pair<QDate, QDate>> m_shownRange; // the range last shown, in either view
};
