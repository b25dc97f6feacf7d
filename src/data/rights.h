#pragma once

#include <QString>

// What the user logged in may write, kept by the stores themselves: a screen only shows the
// refusal it gets back. The account is read again at every write, so one removed or given another
// access type at another desk is refused at its next write, and its session is ended (see
// Session::setEndedElsewhere).
namespace Rights
{

enum class Holder {
    LoggedIn, // any user logged in: what every access type may do (close a shift, change a room's state)
    Desk, // Front Office or an Administrator: the guests' screens
    Administrator,
    Chief, // the user CHIEF, an Administrator: the administrative screens
};

// Inside the write's transaction: one read of the account in Password_Table. False, with the
// clerk's message, when nobody is logged in, when the account is gone or no longer has the access
// type it logged in with (the session is then reported ended), or when the holder is not the user
// logged in; `what` completes "Only ... may <what>."
bool check(Holder holder, const QString& what, QString* error);

// The session's own access type (as the last check read it) holds those rights; no read.
bool holds(Holder holder);

} // namespace Rights
