#include "data/session.h"

namespace
{
QString g_user;
QString g_accessType;
} // namespace

namespace Session
{

QString currentUser() { return g_user; }
QString currentAccessType() { return g_accessType; }
void setCurrentUser(const QString& user) { g_user = user; }
void setCurrentAccessType(const QString& accessType) { g_accessType = accessType; }
bool isChief() { return g_user == QLatin1String(kChief); }

} // namespace Session
