#include "shell/shellscreens.h"

#include "shell/about.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/splash.h"
#include "shell/systrayicon.h"
#include "shell/toolkit/forms.h"
#include "shell/welcome.h"

void registerShellScreens()
{
    Forms::registerForm<Splash>(QStringLiteral("frmSplash"));
    Forms::registerForm<Login>(QStringLiteral("fmLogin"));
    Forms::registerForm<Welcome>(QStringLiteral("frmWelcome"));
    Forms::registerForm<MainWindow>(QStringLiteral("frmMDI"));
    Forms::registerForm<SysTrayIcon>(QStringLiteral("frmSYSTRAYICON"));
    Forms::registerForm<About>(QStringLiteral("frmAbout"));
    for (const char* name : { "frmSplash", "frmWelcome", "frmMDI", "frmSYSTRAYICON" })
        Forms::setPlacesItself(QString::fromLatin1(name));
}
