#pragma once

#include <QString>

#include <functional>

// What the main window's menus, the side bar and the tray icon have in common: opening a screen
// for the user logged in, the desktop's calculator and text editor, and leaving the program.
namespace ShellActions
{

// The refusal shown for a screen kept from the user, titled with what was asked for.
void refuse(const QString& title);

// Shows the screen (modally or not) when the user's access type allows it; otherwise refuses
// with "Access Restricted to Admin.." titled refusalTitle. True when the screen was shown.
bool openScreen(const QString& formName, const QString& refusalTitle, bool modal = true);
// What an entry offering a declared screen does: the declaration's own action, or the screen
// opened for the user logged in (only for CHIEF where it says so), refused with the entry's caption.
void openDeclared(const QString& formName, const QString& entryCaption);
// The about box, beside the main window; it closes the screens declared closed by it.
void showAbout();
// Lets a screen open another only with the rights to it (Forms::permits), refusing as the menus do.
void allowScreensToOpenScreens();
// The administrative screens open only for the user "CHIEF", and only with the rights to them.
bool openChiefScreen(const QString& formName, const QString& refusalTitle);

// program is the name the caller asks for ("calc.exe", "notepad.exe", "notepad").
void startCalculator(const QString& program);
void startNotepad(const QString& program);

// What a log-off does with the main window: leaves it on screen (the side bar), hides it until the
// next login (the tray icon), or closes it, the next login loading it afresh (its own menu).
enum class MainWindowAtLogOff { Kept, Hidden, Closed };

// A log-off from any entry, whatever shows at the moment: every message box, menu and modal
// screen shown is ended first; once their loops have returned the session ends (endSession), the
// main window goes as asked and the login shows. A log-off asked for while one is under way does
// nothing more.
void logOff(MainWindowAtLogOff mainWindow);
// The same, then `after` once everything shown has been ended and the login shows.
void logOffThen(MainWindowAtLogOff mainWindow, std::function<void()> after);
// From now on a write refused because the account logged in was removed or given another access
// type at another desk logs that session off (the main window kept), and the login says why.
void endSessionsEndedElsewhere();

// The session's end itself: the session ends (no user, no rights: every entry refuses until the
// next login), every screen but the main window, the login and the tray icon is closed, and the
// main window shows nobody logged in. Writes no log row.
void endSession();

// The session ended under a screen below the shell (a restore): every screen but the main window,
// the tray icon and the calling one (which closes itself) is closed and the login shown.
void restartSession(const QString& callingScreen);

// Writes the "Log Out" row of the user logged in.
void recordLogOut();
// Ends the program at once, leaving the screens as they are.
void endProgram();
// Leaves as Exit does: the "Log Out" row, the tray icon taken away, then endProgram().
void leaveProgram();

// Tests: replace what ending the program does (an empty handler restores the real one).
void setEndHandler(std::function<void()> handler);

} // namespace ShellActions
