#include "admin/backup.h"

#include "admin/backupstore.h"
#include "admin/folderpicker.h"
#include "shell/toolkit/messages.h"
#include "shell/toolkit/opendatabase.h"
#include "shell/toolkit/widgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using Widgets::named;

namespace
{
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
    layout->addWidget(buildChoiceFrame(), 1);
    resize(460, 520);

    openDatabaseForScreen();
    showLastBackup();
}

QWidget* Backup::buildLastBackupFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Last Backup Detail"), this);
    m_lastPath = named(new QLabel(frame), "lblLastPath");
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

void Backup::showLastBackup()
{
    const BackupStore::LastBackup last = BackupStore::lastBackup();
    if (last.path.isEmpty()) {
        m_lastPath->setText(QStringLiteral("No Backup made previously"));
        m_lastDate->setText(QStringLiteral(" "));
        m_lastTime->setText(QStringLiteral(" "));
        return;
    }
    m_lastPath->setText(last.path);
    m_lastDate->setText(last.date + QStringLiteral("  (mm-dd-yy)"));
    m_lastTime->setText(last.time);
}

void Backup::backUp()
{
    m_save->setEnabled(false);
    markBusy();
    QString target;
    QString error;
    const bool made = BackupStore::backUp(m_picker->path(), &target, &error);
    m_save->setEnabled(true);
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
