/*
 * Builds the restore dialog: a frame with the chosen backup file, a frame with the hotel name and
 * last activity read from that backup, and Restore and Cancel buttons. chooseFile refuses while
 * DatabaseRestore reports the database in use. Otherwise it asks for a file, inspects it under a
 * busy indicator and, only when the inspection finds no problem, keeps its path in m_chosen and
 * enables Restore. restoreBackup asks for confirmation, restores using the current time, records
 * the restore in the user log and then hands over to startOver. Restore is enabled only while
 * m_chosen holds a file that passed inspection.
 */
#include "admin/restore.h"

#include "admin/adminscreens.h"
#include "admin/backupstore.h"
#include "data/clock.h"
#include "data/databaserestore.h"
#include "data/formats.h"
#include "data/session.h"
#include "data/userlog.h"
#include "toolkit/busyindicator.h"
#include "toolkit/filedialogs.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using Widgets::named;

namespace
{
const QString kTitle = QStringLiteral("Restore Backup");
const QString kNoFile = QStringLiteral("No backup chosen");
} // namespace

Restore::Restore(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRestore"));
    setWindowTitle(kTitle);

    auto* heading = named(Widgets::heading(QStringLiteral("RESTORE BACKUP"), this), "Label1");
    heading->setAlignment(Qt::AlignCenter);
    m_restore = Widgets::button(QStringLiteral("&Restore"), "cmdRestore", this);
    auto* cancelButton = Widgets::button(QStringLiteral("&Cancel"), "cmdCancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_restore);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(buildFileFrame());
    layout->addWidget(buildDetailsFrame());
    layout->addStretch();
    layout->addLayout(buttons);
    resize(480, 300);

    connect(m_restore, &QPushButton::clicked, this, &Restore::restoreBackup);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    // The dialog opens with nothing chosen and Restore disabled.
    clearChoice();
}

QWidget* Restore::buildFileFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Backup File"), this);
    m_file = Widgets::plainText(named(new QLabel(frame), "lblBackupFile"));
    m_file->setWordWrap(true);
    auto* choose = Widgets::button(QStringLiteral("C&hoose..."), "cmdChoose", frame);
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(m_file, 1);
    layout->addWidget(choose);
    connect(choose, &QPushButton::clicked, this, &Restore::chooseFile);
    return frame;
}

QWidget* Restore::buildDetailsFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Inside the Backup"), this);
    m_hotel = Widgets::plainText(named(new QLabel(frame), "lblBackupHotel"));
    m_lastActivity = named(new QLabel(frame), "lblBackupLastActivity");
    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("Hotel"), m_hotel);
    form->addRow(QStringLiteral("Last activity"), m_lastActivity);
    return frame;
}

void Restore::clearChoice()
{
    m_chosen.clear();
    m_file->setText(kNoFile);
    m_hotel->clear();
    m_lastActivity->clear();
    m_restore->setEnabled(false);
}

// The chosen file is checked at once; one that cannot be restored is refused with the reason.
void Restore::chooseFile()
{
    // Checked before the file dialog, so no file is chosen at all while the database is in use.
    const QString refusal = DatabaseRestore::refusalForDatabaseInUse();
    if (!refusal.isEmpty()) {
        Messages::show(refusal, kTitle, QMessageBox::Information);
        return;
    }
    // The dialog starts in the folder of the last backup that BackupStore reports.
    const QString startFolder = QFileInfo(BackupStore::lastBackup().path).absolutePath();
    const QString path = FileDialogs::openFileName(
        QStringLiteral("Choose a Backup"), startFolder, QStringLiteral("Hotel backups (*.mdb);;All files (*)"));
    if (path.isEmpty())
        return;
    // Cleared before the inspection, so a refused file also drops any earlier choice and leaves
    // Restore disabled.
    clearChoice();
    const DatabaseRestore::BackupDetails details = inspect(path);
    // An empty problem is what marks a backup as restorable; anything else is explained through
    // DatabaseRestore::refusal.
    if (!details.problem.isEmpty()) {
        Messages::show(DatabaseRestore::refusal(path, details), kTitle, QMessageBox::Critical);
        return;
    }
    m_chosen = path;
    m_file->setText(QDir::toNativeSeparators(path));
    m_hotel->setText(details.hotelName);
    m_lastActivity->setText(
        details.lastActivity.isValid() ? Formats::date(details.lastActivity) : QStringLiteral("none"));
    m_restore->setEnabled(true);
}

DatabaseRestore::BackupDetails Restore::inspect(const QString& path)
{
    // The busy indicator lasts only as long as this function, and so ends when the inspection
    // returns.
    const BusyIndicator busy(QStringLiteral("Checking the backup %1...").arg(QDir::toNativeSeparators(path)));
    return DatabaseRestore::inspect(path);
}

void Restore::restoreBackup()
{
    if (m_chosen.isEmpty())
        return;
    const QString question = QStringLiteral("Replace the hotel database with the backup of %1 (last activity %2)?\n"
                                            "The database as it stands now is kept beside it.")
                                 .arg(m_hotel->text(), m_lastActivity->text());
    if (!Messages::askYesNo(question, kTitle, QMessageBox::Question))
        return;
    QString kept;
    QString error;
    bool restored = false;
    {
        const BusyIndicator busy(QStringLiteral("Restoring the backup: checking it, keeping the database as it "
                                                "stands and copying the backup in its place..."));
        // On success, kept receives the path where the replaced database was set aside.
        restored = DatabaseRestore::restore(m_chosen, Clock::now(), &kept, &error);
    }
    if (!restored) {
        Messages::show(error, kTitle, QMessageBox::Critical);
        return;
    }
    QString text = QStringLiteral("The backup is restored. The database as it stood is kept as %1.\n"
                                  "Please log in again.")
                       .arg(QDir::toNativeSeparators(kept));
    // A log failure does not undo the restore; it is only added to the message.
    if (!appendUserLog(QStringLiteral("Restore Backup"), &error))
        text += QStringLiteral("\n(The user log could not record the restore: %1)").arg(error);
    Messages::inform(text, kTitle);
    startOver();
}

// The accounts and rights of the session came from the database that was replaced: nothing more
// opens until someone logs in to the restored one. Every screen but the main window is closed.
void Restore::startOver()
{
    // The session ends before the dialog closes and the session is restarted with this screen's
    // identifier.
    Session::end();
    close();
    Forms::restartSession(AdminScreens::kRestore);
}
