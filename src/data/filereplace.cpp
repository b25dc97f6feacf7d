/*
 * Replaces a file by renaming it over another and flushes files and folders to disk through POSIX
 * fsync.
 */
#include "data/filereplace.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

bool replaceFile(const QString& from, const QString& to, QString* error)
{
    std::error_code failure;
    // The error_code overload reports a failure instead of throwing. UTF-16 paths keep non-ASCII
    // names intact.
    std::filesystem::rename(
        std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), failure);
    if (!failure)
        return true;
    if (error)
        *error = QString::fromStdString(failure.message());
    return false;
}

bool flushToDisk(const QString& path, bool folder, QString* error)
{
    // A folder can only be opened read-only, with O_DIRECTORY; a file is opened for reading and
    // writing.
    const int fd = ::open(QFile::encodeName(path).constData(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDWR);
    const auto failed = [error] {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    if (fd < 0)
        return failed();
    const bool flushed = ::fsync(fd) == 0;
    // close() may overwrite errno, so fsync's errno is saved and restored for failed() to report.
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return flushed || failed();
}
