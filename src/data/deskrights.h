#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// On a server, the desks log in as a role of their own that does not own the tables: it reads and
// writes the hotel's rows, adds to the history without changing it, and cannot change the layout,
// drop a guard or rewrite a function. The role owning the tables sets the database up, upgrades
// it and gives the desks' role these rights (vantora --grant-desks ROLE). A file has no roles.
namespace DeskRights
{

// True when a role name can be given rights: a plain PostgreSQL name in lower case.
bool isRoleName(const QString& role);

// The GRANT and REVOKE statements that give the role exactly the desks' rights on every table of
// the current layout, the change counter and the key sequences of the schema.
QStringList statements(const QString& role, const QString& schema);

// Gives the role the desks' rights, in one transaction. Empty on success, else why not.
QString grant(const QSqlDatabase& db, const QString& role);

// True when the connection's role owns the tables (or is a member of the role that does): it
// may change the layout. Always true on a file.
bool ownsTables(const QSqlDatabase& db);
// The role that owns the tables, as a message names it; empty on a file.
QString tablesOwner(const QSqlDatabase& db);

// After the owner changed the layout (tables made anew or added), the desks' roles get their
// rights on those tables too: every role that holds them on the hotel's details is given them
// again, inside the caller's transaction. Nothing to do for the desks' own role or on a file.
bool grantAgain(const QSqlDatabase& db, QString* error);

} // namespace DeskRights
