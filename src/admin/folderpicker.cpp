/*
 * Lays a volume drop-down, a FolderList and a hidden locked box holding the chosen folder's native
 * path one above the other. Each pathChanged from the folder list writes the path into the hidden
 * box and moves the drop-down to that folder's volume without firing its signal. Choosing a volume
 * asks the list to open the volume's root; when nothing is chosen or the list refuses, the
 * drop-down returns to the open folder's volume. Each drop-down item carries its volume's root
 * path as data and shows the native form of it as text.
 */
#include "admin/folderpicker.h"

#include "admin/folderlist.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

using Widgets::named;

FolderPicker::FolderPicker(QWidget* parent, const QString& startFolder)
    : QWidget(parent)
{
    m_drives = named(new QComboBox(this), "Drive1");
    m_drives->setAccessibleName(QStringLiteral("Drive"));
    m_folders = named(new FolderList(this), "Dir1");
    m_chosen = Widgets::lockedBox("File1", this);
    m_chosen->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_drives);
    layout->addWidget(m_folders, 1);
    layout->addWidget(m_chosen);

    connect(m_folders, &FolderList::pathChanged, this, [this](const QString& folder) {
        m_chosen->setText(QDir::toNativeSeparators(folder));
        showVolumeOf(folder);
    });
    listVolumes();
    m_folders->setPath(startFolder.isEmpty() ? QDir::currentPath() : startFolder);
    // Connected last: adding the first volume in listVolumes makes it current, and none of the
    // index changes made while building may open a volume and move the list away from the start
    // folder.
    connect(m_drives, &QComboBox::currentIndexChanged, this, &FolderPicker::openVolume);
}

QString FolderPicker::path() const { return m_folders->path(); }

void FolderPicker::listVolumes()
{
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // A root already listed is skipped, so two mounted entries sharing one root give one item;
        // volumes that are invalid or not ready are left out.
        if (volume.isValid() && volume.isReady() && m_drives->findData(volume.rootPath()) < 0)
            m_drives->addItem(icon, QDir::toNativeSeparators(volume.rootPath()), volume.rootPath());
    }
    // Adding the first item made it current; -1 leaves no volume chosen until showVolumeOf picks
    // the start folder's.
    m_drives->setCurrentIndex(-1);
}

// The drive list follows the folder list without moving it.
void FolderPicker::showVolumeOf(const QString& folder)
{
    // Empty when the volume holding the folder cannot be determined.
    const QString root = QStorageInfo(folder).rootPath();
    // Without the blocker, setCurrentIndex would reach openVolume and move the folder list to the
    // volume's root.
    const QSignalBlocker quiet(m_drives);
    if (root.isEmpty()) {
        m_drives->setCurrentIndex(-1);
        return;
    }
    int index = m_drives->findData(root);
    // A volume mounted after the list was built is appended here.
    if (index < 0) {
        m_drives->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), QDir::toNativeSeparators(root), root);
        index = m_drives->count() - 1;
    }
    m_drives->setCurrentIndex(index);
}

void FolderPicker::openVolume(int index)
{
    // Also covers a volume root the folder list cannot read, so the drop-down and the list agree
    // again.
    if (index < 0 || !m_folders->setPath(m_drives->itemData(index).toString()))
        showVolumeOf(m_folders->path());
}
