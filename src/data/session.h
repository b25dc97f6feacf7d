#pragma once

#include <QString>

// Who is logged in: set by the login, read everywhere.
namespace Session
{

inline constexpr auto kAdministrator = "Administrator";
inline constexpr auto kFrontOffice = "Front Office";
inline constexpr auto kPersonnel = "Personnel";
inline constexpr auto kChief = "CHIEF";

QString currentUser();
QString currentAccessType();
void setCurrentUser(const QString& user);
void setCurrentAccessType(const QString& accessType);

// The administrative entries open only for this exact user name.
bool isChief();

} // namespace Session
