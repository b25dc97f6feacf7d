/*
 * Makes files and folders that only their owner can open, creating a folder's missing parents
 * first, from the root down.
 */
#include "data/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrivateFiles
{

bool createEmpty(const QString& path, QString* error)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool makeFolder(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).absolutePath();
    // At the root the parent path equals the path itself, which ends the recursion.
    if (parent != absolute && !makeFolder(parent))
        return false;
    constexpr QFileDevice::Permissions kFolderOwnerOnly = kOwnerOnly | QFileDevice::ExeOwner;
    // A failed mkdir still succeeds when the folder exists, such as one made meanwhile elsewhere.
    return QDir().mkdir(absolute, kFolderOwnerOnly) || QFileInfo(absolute).isDir();
}

} // namespace PrivateFiles
