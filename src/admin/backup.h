#pragma once

#include <QDialog>

class FolderPicker;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace ScheduledBackup
{
// What a login runs: the scheduled backup when one is due (BackupSchedule::runIfDue), with a busy
// window while it is made. Gives the text for the status bar when something went wrong.
QString runIfDue();
} // namespace ScheduledBackup

// frmBackup: copies the database to today's backup file in a chosen folder, and shows where and
// when the last backup was made.
class Backup : public QDialog
{
    Q_OBJECT
public:
    explicit Backup(QWidget* parent = nullptr);

private:
    QWidget* buildLastBackupFrame();
    QWidget* buildChoiceFrame();
    QWidget* buildScheduleFrame();
    void showSchedule();
    void saveSchedule();
    void showLastBackup();
    void backUp();
    void markBusy();

    QLabel* m_heading = nullptr;
    QLabel* m_lastPath = nullptr;
    QLabel* m_lastDate = nullptr;
    QLabel* m_lastTime = nullptr;
    FolderPicker* m_picker = nullptr;
    QPushButton* m_save = nullptr;
    QCheckBox* m_scheduled = nullptr;
    QSpinBox* m_everyDays = nullptr;
    QSpinBox* m_keep = nullptr;
    QLabel* m_scheduleFolder = nullptr;
};
