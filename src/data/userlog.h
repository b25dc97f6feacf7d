#pragma once

#include <QString>

// Appends one row to the user log through the shared record set: the logged-in user, the
// activity, today's date, the time now and "Successful". False, with the reason, on failure.
bool appendUserLog(const QString& activity, QString* error = nullptr);
