#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs a command-line tool of the database server's packages (pg_dump, pg_restore, psql) and
// waits for it: the program and each argument passed as they are, never through a shell.
namespace ToolRunner
{

// What every program the desk starts is given: the system's environment without Vantora's own
// variables (VANTORA_*: the first run's administrator password among them) and, unless it is a
// database tool that reads them on purpose, without libpq's (PG*: the desk's server, role and
// password).
enum class DatabaseVariables { Dropped, Kept };
QProcessEnvironment environmentFor(DatabaseVariables database);

struct Outcome {
    bool ok = false; // started, finished in time, exit code 0
    QString output; // what the tool wrote on its standard output
    QString problem; // when not ok: why, with the tool's own error text
};

// The tool gets environmentFor(DatabaseVariables::Kept) and `environment` over it (for example
// PGPASSWORD).
Outcome run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
    int timeoutMs = 10 * 60 * 1000);

} // namespace ToolRunner
