/*
 * Declares the shell's own screens to Forms under their ShellScreens names. It also hands Forms
 * the shell's way of restarting a session.
 */
#include "shell/shellscreens.h"

#include "shell/about.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/shellactions.h"
#include "shell/splash.h"
#include "shell/systrayicon.h"
#include "shell/welcome.h"
#include "toolkit/forms.h"

using namespace ShellScreens;
using Forms::Area;

void registerShellScreens()
{
    Forms::declare(Forms::screen<Splash>(kSplash, Area::Program).placingItself());
    Forms::declare(Forms::screen<Login>(kLogin, Area::Program));
    Forms::declare(Forms::screen<Welcome>(kWelcome, Area::Program).placingItself());
    Forms::declare(Forms::screen<MainWindow>(kMainWindow, Area::Program).placingItself());
    Forms::declare(Forms::screen<SysTrayIcon>(kTray, Area::Program).placingItself());
    // The about box is the only shell screen given menu and tray entries. Both open it through
    // showAbout, which also unloads the screens declared closed by it.
    Forms::declare(Forms::screen<About>(kAbout, Area::General)
                       .inMenu(Forms::Menu::Help, 10, QStringLiteral("About"), QStringLiteral("mnuHelpAbout"))
                       .inTray(50, QStringLiteral("About"), QStringLiteral("ab"))
                       .openedBy(&ShellActions::showAbout));
    // Forms calls this with the screen asking for the restart, which stays open until it closes
    // itself.
    Forms::setSessionRestart([](const QString& callingScreen) { ShellActions::restartSession(callingScreen); });
}
