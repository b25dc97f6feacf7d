#include "data/installlayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace InstallLayout
{
namespace
{

// The install rules' share/vantora as seen from their bin folder, set by the build.
QString installedSharedFolder()
{
    return QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(VANTORA_SHARED_FILES_FROM_PROGRAM));
}

} // namespace

bool isInstalled() { return QFileInfo(installedSharedFolder()).isDir(); }

QString sharedFilesFolder() { return isInstalled() ? installedSharedFolder() : QCoreApplication::applicationDirPath(); }

QString dataFolder()
{
    return isInstalled() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                         : QCoreApplication::applicationDirPath();
}

} // namespace InstallLayout
