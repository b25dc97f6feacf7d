#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starting programs outside the system ("calc.exe", "notepad.exe", the system-information tool).
// Each name the screens use stands for a list of this desktop's programs that do that job; the
// first one installed is started, without the desk's database settings in its environment
// (ToolRunner::environmentFor).
namespace Programs
{

QStringList candidatesFor(const QString& name);
// True when a program was started.
bool start(const QString& name);

// Tests: replace the real start (gets the program's file name, says whether it started).
using Launcher = std::function<bool(const QString& program)>;
void setLauncher(Launcher launcher);
void resetLauncher();

} // namespace Programs
