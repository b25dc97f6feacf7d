#pragma once

#include <QString>

// Puts `from` in the place of `to` in one step, replacing a file of that name: a reader sees
// either the old file or the new one, never a part of either. False, with the system's reason.
bool replaceFile(const QString& from, const QString& to, QString* error);

// What is written is on the disk before anything depends on it: the file's data (folder false),
// or a folder's list of names after a rename (folder true). False, with the system's reason.
bool flushToDisk(const QString& path, bool folder, QString* error);
