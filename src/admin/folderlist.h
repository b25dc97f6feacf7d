#pragma once

#include <QListWidget>

// Dir1: the folders from a volume's root down to the open folder, then the open folder's own
// folders, each indented one step below its parent. Opening an entry (a double click or Enter)
// opens that folder.
class FolderList : public QListWidget
{
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Opens the folder. A folder that cannot be read leaves the list as it was: false.
    bool setPath(const QString& path);

    // Each entry holds its folder's full path under this role.
    static constexpr int PathRole = Qt::UserRole;
    static constexpr int DepthRole = Qt::UserRole + 1;

signals:
    void pathChanged(const QString& path);

private:
    void addEntry(const QString& path, const QString& text, int depth, bool open);

    QString m_path;
};
