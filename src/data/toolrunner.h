#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs a command-line tool of the database server's packages (pg_dump, pg_restore, psql) and
// waits for it: the program and each argument passed as they are, never through a shell.
namespace ToolRunner
{

struct Outcome {
    bool ok = false; // started, finished in time, exit code 0
    QString output; // what the tool wrote on its standard output
    QString problem; // when not ok: why, with the tool's own error text
};

// The environment holds what the tool is given beside the program's own (for example PGPASSWORD).
Outcome run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
    int timeoutMs = 10 * 60 * 1000);

} // namespace ToolRunner
