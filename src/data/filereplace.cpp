#include "data/filereplace.h"

#include <filesystem>
#include <system_error>

bool replaceFile(const QString& from, const QString& to, QString* error)
{
    std::error_code failure;
    std::filesystem::rename(
        std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), failure);
    if (!failure)
        return true;
    if (error)
        *error = QString::fromStdString(failure.message());
    return false;
}
