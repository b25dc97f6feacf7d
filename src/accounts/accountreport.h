#pragma once

#include <QDialog>

class AccountReportModel;
class QDate;
class QDateEdit;
class QTableView;

// frmAccountReport: the ledger rows of a range of days with their totals and the profit or loss;
// shown, printed whole, or exported for a spreadsheet. It only reads.
class AccountReport : public QDialog
{
    Q_OBJECT
public:
    explicit AccountReport(QWidget* parent = nullptr);

    void showReport(); // cmdShow: the range the pickers hold
    void showReport(const QDate& first, const QDate& last);
    void printReport(); // cmdPrint
    void exportReport(); // cmdExport

    QTableView* grid() const { return m_grid; }
    const AccountReportModel* model() const { return m_model; }

private:
    QDateEdit* datePicker(const char* name);

    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QTableView* m_grid = nullptr;
    AccountReportModel* m_model = nullptr;
};
