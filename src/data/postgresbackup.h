#pragma once

#include <QString>

// Backups of a hotel database kept on a PostgreSQL server, made and read back by the server's own
// tools (pg_dump, pg_restore) in their custom archive format. A database is named by its
// connection URI (postgresql://user@host:port/dbname, ?host=/folder for a Unix socket); a password
// in it is handed to the tools through their environment, never on their command line.
namespace PostgresBackup
{

// Dumps the database into an archive at targetPath, replacing a file of that name. The archive is
// written beside the target under a temporary name, read back, and only then renamed into place:
// a failed dump leaves neither a damaged archive nor a lost older one. False, with the reason.
bool dump(const QString& databaseUri, const QString& targetPath, QString* error = nullptr);

// Restores an archive made by dump() into a database that holds no tables yet, in one
// transaction: a failure leaves the database as empty as it was. A database that holds anything
// is refused and not touched. False, with the reason.
bool restore(const QString& archivePath, const QString& databaseUri, QString* error = nullptr);

} // namespace PostgresBackup
