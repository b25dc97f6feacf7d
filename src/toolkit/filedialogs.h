#pragma once

#include <QString>

// File and folder choosers, answerable in advance by tests.
namespace FileDialogs
{

QString saveFileName(const QString& caption, const QString& suggestedName, const QString& filter);
QString openFileName(const QString& caption, const QString& startFolder, const QString& filter);
QString existingDirectory(const QString& caption, const QString& startFolder);

// Tests: the next chooser returns this instead of opening (an empty text means "cancelled").
void setNextAnswer(const QString& answer);
// Tests: the file name the last save chooser suggested.
QString lastSuggestedName();

} // namespace FileDialogs
