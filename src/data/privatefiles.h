#pragma once

#include <QFileDevice>
#include <QString>

// The files that hold the hotel's accounts and guests (the database, its backups and their
// staged copies, exports) are readable by their owner only; folders the program makes likewise.
namespace PrivateFiles
{

inline constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates a new empty file with owner-only access (0600). False, with the system's reason, when
// it exists already or cannot be made.
bool createEmpty(const QString& path, QString* error);
// Makes the folder and its missing parents, each it makes with owner-only access (0700).
bool makeFolder(const QString& path);

} // namespace PrivateFiles
