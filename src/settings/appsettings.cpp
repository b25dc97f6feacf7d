#include "settings/appsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace AppSettings
{
namespace
{

QString& iniFile()
{
    static QString file;
    return file;
}

std::unique_ptr<QSettings> open()
{
    auto settings = iniFile().isEmpty()
        ? std::make_unique<QSettings>(QStringLiteral("Vantora"), QStringLiteral("Vantora"))
        : std::make_unique<QSettings>(iniFile(), QSettings::IniFormat);
    settings->beginGroup(QStringLiteral("Settings"));
    return settings;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The folders the store's file needs, each made here readable by its owner only (0700).
bool makeFolder(const QString& path)
{
    const QFileInfo folder(path);
    if (folder.isDir())
        return true;
    const QString parent = folder.absolutePath();
    if (parent != folder.absoluteFilePath() && !makeFolder(parent))
        return false;
    return QDir().mkdir(folder.absoluteFilePath(), kOwnerOnly | QFileDevice::ExeOwner) || folder.isDir();
}

// The store says which backups and database this desk uses: readable by its owner only (0600).
// Made empty with that mode before the first write, as the store keeps the mode of the file it
// replaces.
void keepPrivate(const QString& file)
{
    if (!makeFolder(QFileInfo(file).absolutePath()))
        return; // the store reports nothing either; it writes nothing
    QFile store(file);
    if (!store.exists())
        store.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
    else
        store.setPermissions(kOwnerOnly); // one written before its mode was kept
}

} // namespace

QString value(const QString& key, const QString& defaultValue) { return open()->value(key, defaultValue).toString(); }

void setValue(const QString& key, const QString& value)
{
    const auto settings = open();
    keepPrivate(settings->fileName());
    settings->setValue(key, value);
    settings->sync();
}

QStringList childGroups(const QString& group)
{
    const auto settings = open();
    settings->beginGroup(group);
    return settings->childGroups();
}

void remove(const QString& key)
{
    const auto settings = open();
    keepPrivate(settings->fileName());
    settings->remove(key);
    settings->sync();
}

void useFile(const QString& file) { iniFile() = file; }

} // namespace AppSettings
