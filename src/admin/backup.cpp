/*
 * Builds the backup dialog from three frames: the last backup, the folder choice with the Backup
 * button, and the schedule. On opening it fills the first and last frames from stored settings.
 * Backup disables its button, colours the heading and calls BackupStore::backUp for the picked
 * folder while a BusyIndicator shows, then reports the result in a message box. Save Schedule
 * passes the check box, the day count, the keep count and the picker's folder to
 * BackupSchedule::save, then reads the settings back. ScheduledBackup::runIfDue is the login path:
 * BackupSchedule::dueNow decides, and BackupSchedule::run makes and prunes the backup.
 */
#include "admin/backup.h"

#include "admin/backupschedule.h"
#include "admin/backupstore.h"
#include "admin/folderpicker.h"
#include "data/formats.h"
#include "toolkit/busyindicator.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using Widgets::named;

namespace
{
// Title of every message box this screen shows.
const QString kTitle = QStringLiteral("Backup");
}

Backup::Backup(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Database Backup"));

    m_heading = named(Widgets::heading(QStringLiteral("BACK UP DATABSE"), this), "Label1");
    m_heading->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(buildLastBackupFrame());
    // Stretch factor 1: extra height goes to the choice frame, whose folder picker can grow.
    layout->addWidget(buildChoiceFrame(), 1);
    layout->addWidget(buildScheduleFrame());
    resize(460, 640);

    openDatabaseForScreen();
    showLastBackup();
    showSchedule();
}

QWidget* Backup::buildLastBackupFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Last Backup Detail"), this);
    m_lastPath = Widgets::plainText(named(new QLabel(frame), "lblLastPath"));
    m_lastPath->setWordWrap(true);
    m_lastDate = named(new QLabel(frame), "lblLastDate");
    m_lastTime = named(new QLabel(frame), "lblLastTime");
    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("Path"), m_lastPath);
    form->addRow(QStringLiteral("Date"), m_lastDate);
    form->addRow(QStringLiteral("Time"), m_lastTime);
    return frame;
}

QWidget* Backup::buildChoiceFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Choose Path for BackUp"), this);
    m_picker = new FolderPicker(frame);
    m_save = named(new QPushButton(QStringLiteral("&BackUp"), frame), "cmdSave");
    auto* cancelButton = named(new QPushButton(QStringLiteral("&Cancel"), frame), "cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_picker, 1);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &Backup::backUp);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    return frame;
}

// Backups at login, every so many days, into the folder chosen above when the schedule is saved.
QWidget* Backup::buildScheduleFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Backups on a Schedule"), this);
    m_scheduled = named(new QCheckBox(QStringLiteral("Back up automatically every"), frame), "chkAutoBackup");
    m_everyDays = named(new QSpinBox(frame), "spnAutoBackupDays");
    // The minimum is one day, so zero never shows here; an unchecked box stands for no schedule,
    // and saveSchedule stores 0 for it.
    m_everyDays->setRange(1, 365);
    m_everyDays->setSuffix(QStringLiteral(" days"));
    m_keep = named(new QSpinBox(frame), "spnKeepBackups");
    // At least one backup is kept, the same lower bound BackupSchedule applies when reading and
    // saving.
    m_keep->setRange(1, 999);
    m_keep->setSuffix(QStringLiteral(" backups"));
    m_scheduleFolder = Widgets::plainText(named(new QLabel(frame), "lblAutoBackupFolder"));
    m_scheduleFolder->setWordWrap(true);
    auto* saveButton = Widgets::button(QStringLiteral("Save &Schedule"), "cmdSaveSchedule", frame);

    auto* form = new QFormLayout(frame);
    form->addRow(m_scheduled, m_everyDays);
    form->addRow(QStringLiteral("Keep the last"), m_keep);
    form->addRow(QStringLiteral("Folder"), m_scheduleFolder);
    form->addRow(QString(), saveButton);
    // The day count can be edited only while the schedule is switched on.
    connect(m_scheduled, &QCheckBox::toggled, m_everyDays, &QWidget::setEnabled);
    connect(saveButton, &QPushButton::clicked, this, &Backup::saveSchedule);
    return frame;
}

void Backup::showSchedule()
{
    const BackupSchedule::Settings schedule = BackupSchedule::settings();
    // A stored everyDays of 0 means off: the box is unchecked and the spin box, whose minimum is
    // 1, shows 1 disabled; a stored 7 shows checked, 7 days, enabled.
    m_scheduled->setChecked(schedule.everyDays > 0);
    m_everyDays->setValue(schedule.everyDays > 0 ? schedule.everyDays : 1);
    m_everyDays->setEnabled(schedule.everyDays > 0);
    m_keep->setValue(schedule.keep);
    m_scheduleFolder->setText(
        schedule.folder.isEmpty() ? QStringLiteral("No folder chosen") : QDir::toNativeSeparators(schedule.folder));
}

void Backup::saveSchedule()
{
    QString error;
    // Unchecked saves 0 days, which switches the schedule off; the folder is the picker's path at
    // this moment, not the one shown in the frame before.
    const bool saved = BackupSchedule::save(
        { m_scheduled->isChecked() ? m_everyDays->value() : 0, m_picker->path(), m_keep->value() }, &error);
    // The settings are read again after every attempt, so the frame shows what is stored: after a
    // refused save the earlier values come back.
    showSchedule();
    if (saved)
        Messages::inform(QStringLiteral("Schedule Saved"), kTitle);
    else
        Messages::show(QStringLiteral("The schedule was not saved: %1").arg(error), kTitle, QMessageBox::Warning);
}

void Backup::showLastBackup()
{
    const BackupStore::LastBackup last = BackupStore::lastBackup();
    // An empty stored path means no backup was recorded, so the date and time are not formatted.
    if (last.path.isEmpty()) {
        m_lastPath->setText(QStringLiteral("No Backup made previously"));
        m_lastDate->setText(QStringLiteral(" "));
        m_lastTime->setText(QStringLiteral(" "));
        return;
    }
    m_lastPath->setText(last.path);
    m_lastDate->setText(Formats::date(last.date));
    m_lastTime->setText(Formats::time(last.time));
}

void Backup::backUp()
{
    // Disabled while the copy runs so a second click cannot start another backup; it is enabled
    // again whatever the outcome.
    m_save->setEnabled(false);
    markBusy();
    QString target;
    QString error;
    bool made = false;
    {
        // The inner scope ends the BusyIndicator before the result box appears.
        const BusyIndicator busy(QStringLiteral("Making the backup in %1...").arg(m_picker->path()));
        made = BackupStore::backUp(m_picker->path(), &target, &error);
    }
    m_save->setEnabled(true);
    // On failure the text comes from BackupStore, including the refusal for anyone but CHIEF.
    if (made)
        Messages::inform(QStringLiteral("BackUp Process Over"), kTitle);
    else
        Messages::show(error, kTitle, QMessageBox::Critical);
}

// Green with yellow letters from the first backup until the screen is closed.
void Backup::markBusy()
{
    QPalette colours = m_heading->palette();
    colours.setColor(QPalette::Window, QColor(0, 255, 0));
    colours.setColor(QPalette::WindowText, QColor(255, 255, 0));
    m_heading->setPalette(colours);
    m_heading->setAutoFillBackground(true);
}

// Empty when no backup is due; the BusyIndicator stays up for the whole of BackupSchedule::run,
// pruning included.
QString ScheduledBackup::runIfDue()
{
    const auto schedule = BackupSchedule::dueNow();
    if (!schedule)
        return {};
    const BusyIndicator busy(QStringLiteral("Making the scheduled backup in %1...").arg(schedule->folder));
    return BackupSchedule::run(*schedule);
}
