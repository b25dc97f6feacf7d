#pragma once

#include <QDateTime>
#include <QString>

// Appends one row to the user log: the logged-in user, the activity, the date and time of the
// moment (now when not given) and "Successful". False, with the reason, on failure.
bool appendUserLog(const QString& activity, QString* error = nullptr);
bool appendUserLog(const QString& activity, const QDateTime& at, QString* error = nullptr);
// The same with a status of the caller's ("Failed" for an activity that did not succeed).
bool appendUserLog(const QString& activity, const QDateTime& at, const QString& status, QString* error = nullptr);
