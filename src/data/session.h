#pragma once

#include <QString>

#include <functional>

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

// A log-off: nobody is logged in and no right is left until the next login.
void end();
// The name the user log writes: the user logged in, or after a log-off the one who logged off
// (the "Log Out" row of leaving the program from the login names them).
QString userOfRecord();

// The administrative entries open only for this exact user name.
bool isChief();

// A write found the account logged in removed, or given another access type, at another desk
// (see Rights::check): the session is over. The shell sets what then happens; the handler is called
// inside the refused write's transaction, so it must leave the database and the screens alone until
// the write has returned.
void setEndedElsewhere(std::function<void(const QString& why)> handler);
void endedElsewhere(const QString& why);

} // namespace Session
