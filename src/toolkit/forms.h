#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QVector>

#include <functional>
#include <optional>

// The screens of the program, one instance each. A screen is loaded (constructed) when first
// touched or shown, keeps what was typed while hidden, and is destroyed when unloaded or closed
// (for a dialog also when it is finished: Escape, accept() or reject()).
// Each subsystem declares its screens once (declare): the name, who may open it and where it is
// offered; the shell builds its menus, side bar, tray menu and access rights from the declarations.
// A name nobody declared or registered opens nothing.
namespace Forms
{

using Factory = std::function<QWidget*()>;

// The parts of the program that an access type may be kept out of (see AccessRights).
enum class Area {
    General, // room views, rates, reports, own password, about box
    Guests, // reservations, check-in, guest editing, check-out
    GuestSearch, // finding a guest
    Administrator, // users, expenses, hotel details, room types and rooms, backup
    Program, // screens the program opens itself (login, main window, receipt): no entry opens them
};

// The main window's menus a screen can be offered in (the QMenu's objectName).
namespace Menu
{
inline constexpr auto Guests = "mnuGuests";
inline constexpr auto Search = "mnuSrch";
inline constexpr auto View = "mnuView";
inline constexpr auto Reports = "mnuReports";
inline constexpr auto Administrator = "admin";
inline constexpr auto Utilities = "mnuUtilities";
inline constexpr auto Help = "mnuHelp";
} // namespace Menu

// An entry offering the screen. The entries of one menu (of the side bar, of the tray menu) are
// shown by their order, smallest first; the shell's own entries and separators have orders in the
// same range.
struct Entry {
    int order = 0;
    QString caption;
    QString name; // the QAction's objectName, or the side bar caption's
    QString pictureName; // the side bar picture's objectName
    int standardIcon = 0; // the side bar picture: a QStyle::StandardPixmap
    QKeySequence key; // a menu entry's key, working from every window of the program
};

struct Declaration {
    QString name; // the screen's objectName
    Factory factory;
    Area area = Area::Program;
    // Administrative screens open only for the user CHIEF; refused with this title otherwise.
    QString chiefOnlyTitle;
    bool modeless = false; // a screen to work beside (the room chart): opened without blocking
    bool closedByAbout = false; // a visit to the about box closes it
    // A window that places itself (the splash, the welcome, the main window filling the screen):
    // its size and place are neither remembered nor changed.
    bool placesItself = false;
    QString menu; // one of Menu, or none
    Entry menuEntry;
    std::optional<Entry> sideBar;
    std::optional<Entry> tray;
    // What its entries do, where it is not opening the screen for the user logged in.
    std::function<void()> open;

    Declaration& inMenu(const char* menuName, int order, const QString& caption, const QString& entryName,
        const QKeySequence& key = {});
    Declaration& onSideBar(
        int order, const QString& caption, const QString& captionName, const QString& pictureName, int standardIcon);
    Declaration& inTray(int order, const QString& caption, const QString& entryName);
    Declaration& chiefOnly(const QString& refusalTitle);
    Declaration& openedModeless();
    Declaration& closedByAboutBox();
    Declaration& placingItself();
    Declaration& openedBy(std::function<void()> action);
};

// The screen a name loads, without a declaration: opened by name only, offered nowhere. Tests
// also use it to put a stand-in in place of a declared screen.
void registerForm(const QString& name, Factory factory);
template <class T> void registerForm(const QString& name)
{
    registerForm(name, [] { return new T; });
}

template <class T> Declaration screen(const QString& name, Area area)
{
    Declaration declared;
    declared.name = name;
    declared.factory = [] { return new T; };
    declared.area = area;
    return declared;
}

void declare(Declaration declaration);
// The declaration of the screen, or nullptr for a name never declared.
const Declaration* declaration(const QString& name);
// Every declared screen, in the order they were declared.
QVector<const Declaration*> declarations();

bool isRegistered(const QString& name);
QStringList registeredNames();
// Whether the user logged in may open the screen, for a screen that opens another (the room chart
// opening check-in); the shell sets the rule, which tells the user when not. Without one, yes.
void setPermission(std::function<bool(const QString& name)> permits);
bool permits(const QString& name);
// A screen to work beside (the room chart, declared modeless): the menus open it without
// blocking the main window.
bool opensModeless(const QString& name);

QWidget* load(const QString& name); // the loaded instance, loading it first; nullptr if unknown
// Called by a screen while it loads when it cannot work (its data could not be read): load()
// then destroys it and gives nullptr, so it is never shown.
void cancelLoading(QWidget* form);
template <class T> T* load(const QString& name) { return qobject_cast<T*>(load(name)); }
QWidget* find(const QString& name); // the loaded instance or nullptr
bool isLoaded(const QString& name);
void unload(const QString& name);
void unloadAll();
// Unloads every screen but the ones named.
void unloadAllExcept(const QStringList& kept);

// Modal: blocks until the screen is hidden or closed (tests may switch this off to drive the
// screen). A hidden screen stays loaded with what was typed; a closed one is unloaded.
void showModal(const QString& name);
void showModal(QWidget* form);
void showModeless(const QString& name);

// Ends the session from a screen below the shell (a restore replaced the database under it): the
// shell sets what that does (the other screens closed, the login shown); the calling screen,
// named, closes itself.
void setSessionRestart(std::function<void(const QString& callingScreen)> restart);
void restartSession(const QString& callingScreen);

void setModalBlocking(bool blocking); // tests: modal screens are shown without waiting
bool modalBlocking();

} // namespace Forms
