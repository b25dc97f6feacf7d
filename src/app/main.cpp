#include "admin/backup.h"
#include "admin/backupschedule.h"
#include "app/alladoptions.h"
#include "app/allscreens.h"
#include "shell/login.h"
#include "shell/shellactions.h"
#include "shell/shellscreens.h"
#include "shell/startup.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantora"));
    QApplication::setOrganizationName(QStringLiteral("Vantora"));
    QApplication::setApplicationVersion(QStringLiteral(VANTORA_VERSION));
    // Lets desktops match the windows to the installed desktop entry (vantora.desktop).
    QApplication::setDesktopFileName(QStringLiteral("vantora"));
    // The program lives on in its tray icon when the main window is closed; the login and the
    // main window end it themselves when nothing else is left.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before the database is opened: opening an older one upgrades it, adoptions included.
    registerAllAdoptions();
    bool cancelled = false;
    const QString problem = Startup::prepareDatabase(Startup::databasePath(QApplication::arguments()), &cancelled);
    if (cancelled)
        return 1;
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        Messages::show(problem, QString(), QMessageBox::Critical);
        return 2;
    }

    const QString deskRole = Startup::roleToGrant(QApplication::arguments());
    if (!deskRole.isEmpty())
        return Startup::grantDesks(deskRole);

    registerAllScreens();
    ShellActions::allowScreensToOpenScreens();
    ShellActions::endSessionsEndedElsewhere();
    Login::setAfterLogIn(&ScheduledBackup::runIfDue);

    Forms::showModeless(ShellScreens::kSplash);
    return QApplication::exec();
}
