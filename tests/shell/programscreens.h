#pragma once

#include "app/allscreens.h"
#include "shell/shellscreens.h"
#include "shelltesting.h"

namespace ShellTesting
{

// Every screen of the program declared as its subsystem declares it (menus, side bar, tray,
// rights); the screens other parts of the program provide stand in as empty dialogs of their
// names, the shell's own stay real.
inline void declareProgramScreensWithStandIns()
{
    registerShellScreens();
    const QStringList shellScreens = Forms::registeredNames();
    registerAllScreens(); // the shell's again, as they were, and every other subsystem's
    QStringList others;
    for (const Forms::Declaration* declared : Forms::declarations()) {
        if (!shellScreens.contains(declared->name))
            others << declared->name;
    }
    registerStandIns(others);
}

} // namespace ShellTesting
