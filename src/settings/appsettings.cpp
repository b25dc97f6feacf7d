#include "settings/appsettings.h"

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

} // namespace

QString value(const QString& key, const QString& defaultValue) { return open()->value(key, defaultValue).toString(); }

void setValue(const QString& key, const QString& value) { open()->setValue(key, value); }

void useFile(const QString& file) { iniFile() = file; }

} // namespace AppSettings
