#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// The screens of the program, one instance each. A screen is loaded (constructed) when first
// touched or shown, keeps what was typed while hidden, and is destroyed when unloaded or closed
// (for a dialog also when it is finished: Escape, accept() or reject()).
// Each subsystem registers its screens by name; a name nobody registered opens nothing.
namespace Forms
{

using Factory = std::function<QWidget*()>;

void registerForm(const QString& name, Factory factory);
template <class T> void registerForm(const QString& name)
{
    registerForm(name, [] { return new T; });
}
bool isRegistered(const QString& name);
QStringList registeredNames();
// Whether the user logged in may open the screen, for a screen that opens another (the room chart
// opening check-in); the shell sets the rule, which tells the user when not. Without one, yes.
void setPermission(std::function<bool(const QString& name)> permits);
bool permits(const QString& name);
// A screen to work beside (the room chart): the menus open it without blocking the main window.
void setOpensModeless(const QString& name);
bool opensModeless(const QString& name);

// A window that places itself (the splash, the welcome, the main window filling the screen): its
// size and place are neither remembered nor changed.
void setPlacesItself(const QString& name);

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

void setModalBlocking(bool blocking); // tests: modal screens are shown without waiting
bool modalBlocking();

} // namespace Forms
