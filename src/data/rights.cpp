/*
 * Decides whether the logged-in user may write. check refuses when nobody is logged in, reads
 * every Password_Table row for the user name and requires one whose access type equals the
 * session's, and only then asks holds about the holder. holds reads only the Session, never the
 * database.
 */
#include "data/rights.h"

#include "data/database.h"
#include "data/session.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Rights
{
namespace
{

// Lets callers write `return refuse(error, text)`; a null error pointer just drops the text.
bool refuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString holderText(Holder holder)
{
    switch (holder) {
    case Holder::LoggedIn:
        return QStringLiteral("a user logged in");
    case Holder::Desk:
        return QStringLiteral("Front Office or an Administrator");
    case Holder::Administrator:
        return QStringLiteral("an Administrator");
    case Holder::Chief:
        return QString::fromLatin1(Session::kChief);
    }
    return {};
}

} // namespace

bool holds(Holder holder)
{
    const QString accessType = Session::currentAccessType();
    const bool administrator = accessType == QLatin1String(Session::kAdministrator);
    switch (holder) {
    case Holder::LoggedIn:
        return !Session::currentUser().isEmpty();
    case Holder::Desk:
        return administrator || accessType == QLatin1String(Session::kFrontOffice);
    case Holder::Administrator:
        return administrator;
    case Holder::Chief:
        return administrator && Session::isChief();
    }
    return false;
}

bool check(Holder holder, const QString& what, QString* error)
{
    const QString user = Session::currentUser();
    if (user.isEmpty())
        return refuse(error, QStringLiteral("Nobody is logged in: log in first."));
    // A user name may carry several rows: the login's access type must still be one of them.
    QSqlQuery found
        = Database::select(QStringLiteral("SELECT AccessType FROM Password_Table WHERE UserName = ?"), { user });
    if (!found.isActive())
        return refuse(error, found.lastError().text());
    bool any = false;
    bool same = false;
    while (found.next()) {
        any = true;
        // Once a row matches, later rows cannot reset it, so extra rows for the same name with
        // other access types still pass.
        same = same || found.value(0).toString() == Session::currentAccessType();
    }
    if (!any || !same) {
        const QString why = !any
            ? QStringLiteral("The account %1 was removed at another desk: nothing was saved. Log in again.").arg(user)
            : QStringLiteral("The access of %1 was changed at another desk: nothing was saved. Log in again.")
                  .arg(user);
        // The same message goes both to the caller's error text and to Session::endedElsewhere.
        refuse(error, why);
        Session::endedElsewhere(why);
        return false;
    }
    // The account is checked before the holder, so a removed account is reported as removed even
    // when the holder would also refuse it.
    if (!holds(holder))
        return refuse(error, QStringLiteral("Only %1 may %2.").arg(holderText(holder), what));
    return true;
}

} // namespace Rights
