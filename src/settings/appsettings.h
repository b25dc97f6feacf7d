#pragma once

#include <QString>
#include <QStringList>

// The per-user settings store: application "Vantora", section "Settings".
namespace AppSettings
{

QString value(const QString& key, const QString& defaultValue = {});
void setValue(const QString& key, const QString& value);
// The groups directly under `group` ("Windows" for "Windows/x/y"), and taking a key or a group
// away with all under it.
QStringList childGroups(const QString& group);
void remove(const QString& key);

// Tests: keep the settings in this INI file instead of the user's store (empty text: back to it).
void useFile(const QString& iniFile);

} // namespace AppSettings
