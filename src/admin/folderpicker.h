#pragma once

#include <QWidget>

class FolderList;
class QComboBox;
class QLineEdit;

// Picks a folder of this machine: Drive1 lists the mounted volumes, Dir1 the folders (see
// FolderList), and the hidden File1 holds the chosen folder's path. Choosing another volume
// moves the folders to its root. A volume or folder that cannot be read leaves all as it was.
class FolderPicker : public QWidget
{
    Q_OBJECT
public:
    // Starts in the given folder (the process's current folder when none is given).
    explicit FolderPicker(QWidget* parent = nullptr, const QString& startFolder = {});

    QString path() const;

private:
    void listVolumes();
    void showVolumeOf(const QString& folder);
    void openVolume(int index);

    QComboBox* m_drives = nullptr;
    FolderList* m_folders = nullptr;
    QLineEdit* m_chosen = nullptr;
};
