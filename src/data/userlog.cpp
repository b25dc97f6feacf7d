/*
 * Each overload fills in one default and passes on to the four-argument one. That one inserts the
 * row with the user from Session::userOfRecord, and the moment's date and time in separate
 * columns.
 */
#include "data/userlog.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"

bool appendUserLog(const QString& activity, QString* error) { return appendUserLog(activity, Clock::now(), error); }

bool appendUserLog(const QString& activity, const QDateTime& at, QString* error)
{
    return appendUserLog(activity, at, QStringLiteral("Successful"), error);
}

bool appendUserLog(const QString& activity, const QDateTime& at, const QString& status, QString* error)
{
    return Database::execute(QStringLiteral("INSERT INTO userlog_Table (UserName, Activity, LogDate, LogTime, Status) "
                                            "VALUES (?, ?, ?, ?, ?)"),
        { Session::userOfRecord(), activity, at.date(), at.time(), status }, error);
}
