/*
 * Maps a name the screens use to desktop programs that do the same job, and starts the first one
 * that starts. A test launcher, when one is set, is used in place of a detached process found on
 * the search path.
 */
#include "toolkit/programs.h"

#include "data/toolrunner.h"

#include <QProcess>
#include <QStandardPaths>

namespace Programs
{
namespace
{

Launcher& testLauncher()
{
    // Empty until setLauncher; start() checks it for each candidate, so resetLauncher brings back
    // real starts.
    static Launcher launcher;
    return launcher;
}

bool startInstalled(const QString& program)
{
    const QString path = QStandardPaths::findExecutable(program);
    // Not on the search path: start() moves on to the next candidate.
    if (path.isEmpty())
        return false;
    QProcess process;
    process.setProgram(path);
    process.setProcessEnvironment(ToolRunner::environmentFor(ToolRunner::DatabaseVariables::Dropped));
    // Detached: the program keeps running after this QProcess is destroyed on return.
    return process.startDetached();
}

} // namespace

QStringList candidatesFor(const QString& name)
{
    const QString key = name.toLower();
    if (key == QLatin1String("calc.exe") || key == QLatin1String("calc"))
        return { "gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc" };
    if (key == QLatin1String("notepad.exe") || key == QLatin1String("notepad"))
        return { "gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed", "leafpad", "xedit" };
    if (key == QLatin1String("msinfo32.exe") || key == QLatin1String("sysinfo"))
        return { "hardinfo", "gnome-system-monitor", "plasma-systemmonitor", "ksysguard", "xfce4-taskmanager" };
    // Names are matched without regard to case, but an unknown name is tried exactly as given.
    return { name };
}

bool start(const QString& name)
{
    for (const QString& program : candidatesFor(name)) {
        const bool started = testLauncher() ? testLauncher()(program) : startInstalled(program);
        if (started)
            return true;
    }
    return false;
}

void setLauncher(Launcher launcher) { testLauncher() = std::move(launcher); }
void resetLauncher() { testLauncher() = nullptr; }

} // namespace Programs
