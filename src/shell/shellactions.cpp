/*
 * Carries out the actions the shell shares: opening screens gated by the session's access type,
 * starting outside programs, logging off and ending the program. openScreen checks AccessRights
 * before Forms shows anything, and openDeclared and openChiefScreen add their own checks in front
 * of it. A log-off first ends every modal loop. Only then does endSession clear the session and
 * its screens, and the login shows after that. Ending the program goes through a replaceable
 * handler kept in a function-local static, so a caller can put something else in place of the
 * application exit.
 */
#include "shell/shellactions.h"

#include "data/session.h"
#include "data/userlog.h"
#include "shell/accessrights.h"
#include "shell/mainwindow.h"
#include "shell/shellscreens.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/modalloops.h"
#include "toolkit/programs.h"

#include <QCoreApplication>
#include <QTimer>

namespace ShellActions
{
namespace
{

std::function<void()>& endHandler()
{
    // Built on first use, whatever order statics are initialised in. While it stays empty,
    // endProgram runs the real exit.
    static std::function<void()> handler;
    return handler;
}

void startProgram(const QString& program, const QString& failure)
{
    if (!Programs::start(program))
        Messages::inform(failure, QStringLiteral("Error in opening!!!"));
}

} // namespace

void refuse(const QString& title) { Messages::inform(QStringLiteral("Access Restricted to Admin.."), title); }

bool openScreen(const QString& formName, const QString& refusalTitle, bool modal)
{
    // Rights are checked before registration, so a screen the user may not open is refused with a
    // message. A screen that is allowed but not registered returns false without one.
    if (!AccessRights::mayOpen(Session::currentAccessType(), formName)) {
        refuse(refusalTitle);
        return false;
    }
    if (!Forms::isRegistered(formName))
        return false;
    // A screen declared to open modeless opens that way even when modal is asked for, so modal
    // only matters to screens that accept it.
    if (modal && !Forms::opensModeless(formName))
        Forms::showModal(formName);
    else
        Forms::showModeless(formName);
    return true;
}

void allowScreensToOpenScreens()
{
    // The access type is read at each request rather than when the permission is set, so the
    // permission follows every new login.
    Forms::setPermission([](const QString& formName) {
        if (AccessRights::mayOpen(Session::currentAccessType(), formName))
            return true;
        refuse(QStringLiteral("Access Restricted"));
        return false;
    });
}

bool openChiefScreen(const QString& formName, const QString& refusalTitle)
{
    if (!Session::isChief()) {
        refuse(refusalTitle);
        return false;
    }
    return openScreen(formName, refusalTitle);
}

void openDeclared(const QString& formName, const QString& entryCaption)
{
    const Forms::Declaration* declared = Forms::declaration(formName);
    // A declaration's own open action wins over a chief-only title. Only when it has neither does
    // the entry's caption become the refusal title.
    if (declared && declared->open)
        declared->open();
    else if (declared && !declared->chiefOnlyTitle.isEmpty())
        openChiefScreen(formName, declared->chiefOnlyTitle);
    else
        openScreen(formName, entryCaption);
}

void showAbout()
{
    Forms::showModeless(ShellScreens::kAbout);
    for (const Forms::Declaration* declared : Forms::declarations()) {
        if (declared->closedByAbout)
            Forms::unload(declared->name);
    }
}

void startCalculator(const QString& program)
{
    startProgram(program, QStringLiteral("Unable to run Calculator Utility on your computer"));
}

void startNotepad(const QString& program)
{
    startProgram(program, QStringLiteral("Unable to run Notepad Utility on your computer"));
}

void endSession()
{
    Session::end();
    // The main window, login and tray survive. Empty user and access type then make applyLogin
    // disable the gated entries and reset the user panel to "Active User".
    Forms::unloadAllExcept({ ShellScreens::kMainWindow, ShellScreens::kLogin, ShellScreens::kTray });
    if (auto* mainWindow = qobject_cast<MainWindow*>(Forms::find(ShellScreens::kMainWindow)))
        mainWindow->applyLogin({}, {});
}

void logOff(MainWindowAtLogOff mainWindow) { logOffThen(mainWindow, nullptr); }

void logOffThen(MainWindowAtLogOff mainWindow, std::function<void()> after)
{
    // Everything runs in the callback, so nothing is unloaded until every shown loop has returned.
    ModalLoops::endAll([mainWindow, after] {
        endSession();
        if (QWidget* window = Forms::find(ShellScreens::kMainWindow);
            window && mainWindow != MainWindowAtLogOff::Kept) {
            // Kept leaves the window on screen; Hidden only hides it; Closed also deletes it.
            window->hide();
            // Unloaded once the entry's handler has returned; the next login loads a fresh window.
            if (mainWindow == MainWindowAtLogOff::Closed)
                window->deleteLater();
        }
        Forms::showModeless(ShellScreens::kLogin);
        // Shown once the ending is over: until then a message box would be answered as closed.
        if (after)
            QTimer::singleShot(0, qApp, after);
    });
}

void endSessionsEndedElsewhere()
{
    Session::setEndedElsewhere([](const QString& why) {
        // Called inside the refused write: the log-off waits until the write and its screen have
        // returned to the event loop. A write tried again reports it twice; the session ends once.
        QTimer::singleShot(0, qApp, [why] {
            if (Session::currentUser().isEmpty())
                return;
            logOffThen(MainWindowAtLogOff::Kept, [why] { Messages::inform(why, QStringLiteral("Log In Again")); });
        });
    });
}

void restartSession(const QString& callingScreen)
{
    Forms::unloadAllExcept({ ShellScreens::kMainWindow, ShellScreens::kTray, callingScreen });
    Forms::showModeless(ShellScreens::kLogin);
}

void recordLogOut() { appendUserLog(QStringLiteral("Log Out")); }

void endProgram()
{
    // A set handler replaces the exit entirely: QCoreApplication::exit is then not called at all.
    if (endHandler()) {
        endHandler()();
        return;
    }
    // Leaves every event loop, modal ones included, so nothing else runs on the way out.
    QCoreApplication::exit(0);
}

void leaveProgram()
{
    // The log row is written first, while the user is still known.
    recordLogOut();
    Forms::unload(ShellScreens::kTray);
    endProgram();
}

void setEndHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

} // namespace ShellActions
