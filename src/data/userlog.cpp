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
    RecordSetPtr log = Database::rsUserLog();
    log->addNew();
    log->setValue(0, Session::userOfRecord());
    log->setValue(1, activity);
    log->setValue(2, at.date());
    log->setValue(3, at.time());
    log->setValue(4, status);
    if (log->update())
        return true;
    log->cancelUpdate();
    if (error)
        *error = log->lastError();
    return false;
}
