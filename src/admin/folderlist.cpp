/*
 * A list widget that shows a folder as a path down a tree: one entry for each folder from the root
 * to the opened folder, then its subfolders one level deeper. Each entry keeps its cleaned path
 * and its depth in item roles. The delegate indents each entry by its depth, and activating any
 * entry reopens the list at that path through setPath.
 */
#include "admin/folderlist.h"

#include <QDir>
#include <QStyle>
#include <QStyledItemDelegate>

namespace
{

constexpr int kIndent = 14;

// Draws each entry moved right by its depth, so the list reads as a path down a tree.
class IndentingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Example: depth 3 shifts the entry's rectangle 42 pixels to the right.
        option->rect.adjust(index.data(FolderList::DepthRole).toInt() * kIndent, 0, 0, 0);
    }
};

// The folders from the root down to the folder itself.
QStringList foldersDownTo(QDir folder)
{
    QStringList chain { folder.absolutePath() };
    // cdUp fails at the root, which ends the loop with the root first in the list.
    while (folder.cdUp())
        chain.prepend(folder.absolutePath());
    return chain;
}

} // namespace

FolderList::FolderList(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new IndentingDelegate(this));
    connect(this, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { setPath(item->data(PathRole).toString()); });
}

bool FolderList::setPath(const QString& path)
{
    const QDir folder(path);
    // A rejected path returns false and leaves the list and the current path as they were.
    if (path.isEmpty() || !folder.exists() || !folder.isReadable())
        return false;
    const QString opened = QDir::cleanPath(folder.absolutePath());
    clear();
    const QStringList chain = foldersDownTo(QDir(opened));
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString& step = chain.at(depth);
        // The root row shows the full native path and deeper rows show only the folder's name: for
        // /home/a the rows are /, home and a, at depths 0 to 2.
        addEntry(step, depth == 0 ? QDir::toNativeSeparators(step) : QDir(step).dirName(), depth, true);
    }
    // The opened folder, the last of the chain, is selected.
    setCurrentRow(count() - 1);
    const QStringList children
        = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& child : children)
        addEntry(QDir(opened).filePath(child), child, int(chain.size()), false);

    // The list is rebuilt even for the same path, but pathChanged fires only when the path
    // changes.
    const bool changed = opened != m_path;
    m_path = opened;
    if (changed)
        emit pathChanged(m_path);
    return true;
}

void FolderList::addEntry(const QString& path, const QString& text, int depth, bool open)
{
    auto* entry = new QListWidgetItem(
        style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon), text, this);
    entry->setData(PathRole, QDir::cleanPath(path));
    entry->setData(DepthRole, depth);
}
