/*
 * Keeps the login state in file-scope variables that every caller shares; after end(),
 * userOfRecord falls back to the last name logged off until the next setCurrentUser.
 */
#include "data/session.h"

namespace
{
QString g_user;
QString g_accessType;
QString g_loggedOffUser;
std::function<void(const QString&)> g_endedElsewhere;
} // namespace

namespace Session
{

QString currentUser() { return g_user; }
QString currentAccessType() { return g_accessType; }

void setCurrentUser(const QString& user)
{
    g_user = user;
    g_loggedOffUser.clear();
}

void setCurrentAccessType(const QString& accessType) { g_accessType = accessType; }

void end()
{
    // A second end() with nobody logged in keeps the earlier name rather than blanking it.
    if (!g_user.isEmpty())
        g_loggedOffUser = g_user;
    g_user.clear();
    g_accessType.clear();
}

QString userOfRecord() { return g_user.isEmpty() ? g_loggedOffUser : g_user; }

bool isChief() { return g_user == QLatin1String(kChief); }

void setEndedElsewhere(std::function<void(const QString& why)> handler) { g_endedElsewhere = std::move(handler); }

void endedElsewhere(const QString& why)
{
    if (g_endedElsewhere)
        g_endedElsewhere(why);
}

} // namespace Session
