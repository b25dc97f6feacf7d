#pragma once

#include <QString>

// The per-user settings store: application "Vantora", section "Settings".
namespace AppSettings
{

QString value(const QString& key, const QString& defaultValue = {});
void setValue(const QString& key, const QString& value);

// Tests: keep the settings in this INI file instead of the user's store (empty text: back to it).
void useFile(const QString& iniFile);

} // namespace AppSettings
