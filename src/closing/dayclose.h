#pragma once

#include "closing/daybook.h"

#include <QDialog>

#include <optional>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// frmDayClose: a day's shifts, takings, postings and rooms; closing stores and prints them once.
// CHIEF may reopen a closed day.
class DayClose : public QDialog
{
    Q_OBJECT
public:
    explicit DayClose(QWidget* parent = nullptr);

    void showDay(); // the day dtpCloseDay holds
    void closeDay(); // cmdCloseDay
    void reopenDay(); // cmdReopenDay

private:
    void showFigures(const DayBook::Figures& figures);
    void showStatus();

    QDateEdit* m_day = nullptr;
    QLabel* m_status = nullptr;
    QTableWidget* m_shifts = nullptr;
    QTableWidget* m_takings = nullptr;
    QTableWidget* m_figures = nullptr;
    QPushButton* m_closeDay = nullptr;
    QPushButton* m_reopenDay = nullptr;
    std::optional<DayBook::Closed> m_closed;
};
