#pragma once

#include <QDialog>

class ActivityLogModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableView;

// frmActivityLog: the user log, newest first, filtered by user, activity and a range of days,
// with the number of matching rows; exported for a spreadsheet. It only reads.
class ActivityLog : public QDialog
{
    Q_OBJECT
public:
    explicit ActivityLog(QWidget* parent = nullptr);

    void showMatchingRows(); // after any change of filter
    void exportRows(); // cmdExport

    QTableView* grid() const { return m_grid; }
    ActivityLogModel* model() const { return m_model; }

private:
    QComboBox* filterList(const char* name);
    QDateEdit* datePicker(const char* name, const QDate& date);
    void fillFilterLists();

    QComboBox* m_user = nullptr;
    QComboBox* m_activity = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_count = nullptr;
    ActivityLogModel* m_model = nullptr;
    qint64 m_matching = 0;
};
