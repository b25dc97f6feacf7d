#include "shell/shellscreens.h"

#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/splash.h"
#include "shell/toolkit/forms.h"
#include "shell/welcome.h"

void registerShellScreens()
{
    Forms::registerForm<Splash>(QStringLiteral("frmSplash"));
    Forms::registerForm<Login>(QStringLiteral("fmLogin"));
    Forms::registerForm<Welcome>(QStringLiteral("frmWelcome"));
    Forms::registerForm<MainWindow>(QStringLiteral("frmMDI"));
}
