/*
 * Builds the environment handed to child programs and runs one tool to its end, blocking. run
 * starts from environmentFor(Kept), lays the caller's variables over it, then waits until the tool
 * exits or the timeout passes. Every way of failing ends up as text in Outcome.problem.
 */
#include "data/toolrunner.h"

#include <QProcess>
#include <QStandardPaths>

namespace ToolRunner
{

QProcessEnvironment environmentFor(DatabaseVariables database)
{
    QProcessEnvironment given = QProcessEnvironment::systemEnvironment();
    const QStringList names = given.keys();
    for (const QString& name : names) {
        // VANTORA_ names are removed in both cases, PG names only with Dropped. Both prefix tests
        // are case-sensitive.
        if (name.startsWith(QLatin1String("VANTORA_"))
            || (database == DatabaseVariables::Dropped && name.startsWith(QLatin1String("PG"))))
            given.remove(name);
    }
    return given;
}

Outcome run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment, int timeoutMs)
{
    Outcome outcome;
    // Looked up on the search path, so a tool that is not installed is reported before any process
    // is made.
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty()) {
        outcome.problem = QStringLiteral("the program %1 is not installed").arg(program);
        return outcome;
    }
    QProcess process;
    QProcessEnvironment all = environmentFor(DatabaseVariables::Kept);
    // insert replaces variables of the same name, so a caller's PGPASSWORD wins over one in the
    // system environment.
    all.insert(environment);
    process.setProcessEnvironment(all);
    process.setProgram(executable);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted()) {
        outcome.problem = QStringLiteral("%1 could not be started: %2").arg(program, process.errorString());
        return outcome;
    }
    // Closing standard input gives a tool that reads it an immediate end of file, instead of
    // leaving it waiting for input.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        // After kill, waiting again lets the process end before QProcess goes out of scope.
        process.kill();
        process.waitForFinished();
        outcome.problem = QStringLiteral("%1 did not finish in time").arg(program);
        return outcome;
    }
    // Standard output is kept even when the tool then fails. Standard error is used only as the
    // failure reason.
    outcome.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        outcome.problem = errors.isEmpty()
            ? QStringLiteral("%1 stopped with code %2").arg(program).arg(process.exitCode())
            : errors;
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

} // namespace ToolRunner
