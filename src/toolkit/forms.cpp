/*
 * Keeps one instance per screen name: factories and declarations registered by name, and loaded
 * instances held through QPointer so a destroyed screen reads as unloaded. load() creates a screen
 * through its factory, drops it if it cancelled its loading, then prepares the keyboard,
 * screen-reader names and remembered placement before recording it. Closing deletes a screen
 * through WA_DeleteOnClose, and a dialog's finished signal closes it. showModal runs its own event
 * loop until the screen is hidden or destroyed, so a screen that was only hidden keeps its
 * contents.
 */
#include "toolkit/forms.h"

#include "toolkit/accessiblenames.h"
#include "toolkit/keyboard.h"
#include "toolkit/modalloops.h"
#include "toolkit/windowplace.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace Forms
{
namespace
{

// All the module's state in one place. A screen that deletes itself keeps its entry in loaded; the
// QPointer there simply turns null.
struct Registry {
    QHash<QString, Factory> factories;
    QHash<QString, QPointer<QWidget>> loaded;
    // Held by unique_ptr so that pointers handed out by declaration() stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<Declaration>> declarations;
    std::function<bool(const QString&)> permits;
    std::function<void(const QString&)> sessionRestart;
    // Modal showings block by default; tests switch this off.
    bool modalBlocking = true;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Name of the dynamic property that cancelLoading() sets on a screen while its factory runs.
constexpr auto kLoadingCancelled = "formsLoadingCancelled";

} // namespace

// A second registration under the same name replaces the factory.
void registerForm(const QString& name, Factory factory) { registry().factories.insert(name, std::move(factory)); }

// Each builder call fills one part and returns the declaration, so calls can be chained.
Declaration& Declaration::inMenu(
    const char* menuName, int order, const QString& caption, const QString& entryName, const QKeySequence& key)
{
    menu = QString::fromLatin1(menuName);
    // A menu entry has no picture or standard icon, and only a menu entry carries a shortcut key.
    menuEntry = { order, caption, entryName, {}, 0, key };
    return *this;
}

Declaration& Declaration::onSideBar(
    int order, const QString& caption, const QString& captionName, const QString& pictureName, int standardIcon)
{
    sideBar = Entry { order, caption, captionName, pictureName, standardIcon, {} };
    return *this;
}

Declaration& Declaration::inTray(int order, const QString& caption, const QString& entryName)
{
    tray = Entry { order, caption, entryName, {}, 0, {} };
    return *this;
}

Declaration& Declaration::chiefOnly(const QString& refusalTitle)
{
    chiefOnlyTitle = refusalTitle;
    return *this;
}

Declaration& Declaration::openedModeless()
{
    modeless = true;
    return *this;
}

Declaration& Declaration::placingItself()
{
    placesItself = true;
    return *this;
}

Declaration& Declaration::closedByAboutBox()
{
    closedByAbout = true;
    return *this;
}

Declaration& Declaration::openedBy(std::function<void()> action)
{
    open = std::move(action);
    return *this;
}

void declare(Declaration declaration)
{
    // Declaring a name again replaces the old declaration where it stands, keeping its place in
    // the order declarations() reports.
    registerForm(declaration.name, declaration.factory);
    auto& declared = registry().declarations;
    const auto same = std::find_if(declared.begin(), declared.end(),
        [&](const std::unique_ptr<Declaration>& known) { return known->name == declaration.name; });
    if (same != declared.end())
        **same = std::move(declaration);
    else
        declared.push_back(std::make_unique<Declaration>(std::move(declaration)));
}

const Declaration* declaration(const QString& name)
{
    for (const auto& declared : registry().declarations) {
        if (declared->name == name)
            return declared.get();
    }
    return nullptr;
}

// In the order the names were first declared.
QVector<const Declaration*> declarations()
{
    QVector<const Declaration*> all;
    for (const auto& declared : registry().declarations)
        all.append(declared.get());
    return all;
}

bool isRegistered(const QString& name) { return registry().factories.contains(name); }

// In QHash order, which is unspecified.
QStringList registeredNames() { return registry().factories.keys(); }
void setPermission(std::function<bool(const QString& name)> permits) { registry().permits = std::move(permits); }

// With no rule set, every screen is permitted.
bool permits(const QString& name) { return !registry().permits || registry().permits(name); }

void setSessionRestart(std::function<void(const QString& callingScreen)> restart)
{
    registry().sessionRestart = std::move(restart);
}

void restartSession(const QString& callingScreen)
{
    // Without a handler nothing happens.
    if (registry().sessionRestart)
        registry().sessionRestart(callingScreen);
}

bool opensModeless(const QString& name)
{
    const Declaration* declared = declaration(name);
    // Known only from a declaration; a screen given only to registerForm is never reported
    // modeless.
    return declared && declared->modeless;
}

// value() gives a null QPointer for an unknown name, and data() is null once the screen was
// deleted, so both read as not loaded.
QWidget* find(const QString& name) { return registry().loaded.value(name).data(); }

bool isLoaded(const QString& name) { return find(name) != nullptr; }

QWidget* load(const QString& name)
{
    // Already loaded: the same instance with whatever was typed, and no second preparation.
    if (QWidget* existing = find(name))
        return existing;
    const auto factory = registry().factories.constFind(name);
    if (factory == registry().factories.constEnd())
        return nullptr;
    QWidget* form = (*factory)();
    if (!form)
        return nullptr;
    // A screen that called cancelLoading() in its constructor is deleted before anything records
    // it, so load() gives nullptr and a later call tries the factory again.
    if (form->property(kLoadingCancelled).toBool()) {
        delete form;
        return nullptr;
    }
    // Falls back to the registry name, so other code can find the screen by that name.
    if (form->objectName().isEmpty())
        form->setObjectName(name);
    // Every screen alike: reachable and named for the keyboard and a screen reader, and placed
    // where the user left it, wholly on the screen.
    Keyboard::prepare(form);
    AccessibleNames::fromBuddies(form);
    const Declaration* declared = declaration(name);
    if (!declared || !declared->placesItself)
        WindowPlace::follow(form, name);
    // Closing a screen unloads it; hiding it only takes it off the screen, everything kept.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // QDialog::done() only hides the dialog; connecting finished to close makes finishing unload
    // it too, through WA_DeleteOnClose.
    if (auto* dialog = qobject_cast<QDialog*>(form))
        QObject::connect(dialog, &QDialog::finished, dialog, &QWidget::close); // Escape, accept(), reject()
    registry().loaded.insert(name, form);
    return form;
}

void cancelLoading(QWidget* form) { form->setProperty(kLoadingCancelled, true); }

void unload(const QString& name)
{
    if (QWidget* form = find(name)) {
        // Taken out of the map before deletion, and hidden first so that the hide ends any modal
        // showing waiting on it.
        registry().loaded.remove(name);
        form->hide();
        delete form;
    }
}

void unloadAll()
{
    // The names are copied first because unload() removes entries from the hash being walked.
    const auto names = registry().loaded.keys();
    for (const QString& name : names)
        unload(name);
}

void unloadAllExcept(const QStringList& kept)
{
    const auto names = registry().loaded.keys();
    for (const QString& name : names) {
        if (!kept.contains(name))
            unload(name);
    }
}

namespace
{

// Ends a modal showing when its screen is hidden or destroyed.
class ModalEnd : public QObject
{
public:
    explicit ModalEnd(QEventLoop& loop)
        : m_loop(loop)
    {
    }

protected:
    // Returns false so the event still reaches the screen.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The window system hides a minimised window on its own; that does not end the showing.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            m_loop.quit();
        return false;
    }

private:
    QEventLoop& m_loop;
};

} // namespace

// A modal showing lasts until the screen is hidden or closed. Unlike QDialog::exec(), it never
// destroys a screen that was only hidden, so a screen hidden behind the receipt comes back as left.
void showModal(QWidget* form)
{
    if (!form || ModalLoops::ending())
        return;
    form->setWindowModality(Qt::ApplicationModal);
    // Non-blocking (tests): the screen is shown and the call returns at once, so the caller goes
    // on while it is open.
    if (!registry().modalBlocking) {
        form->show();
        return;
    }
    // The screen may delete itself while the loop runs, since closing unloads it, so afterwards it
    // is touched only through the guard.
    QPointer<QWidget> guard(form);
    QEventLoop loop;
    ModalEnd end(loop);
    form->installEventFilter(&end);
    // Destruction ends the loop as well, for a screen deleted without first being hidden.
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    const ModalLoops::Running running;
    // A screen that hid or was deleted during show() gets no loop, which would otherwise never
    // end.
    if (guard && guard->isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The filter object lives on this stack frame, so it is removed from a surviving screen before
    // it goes away.
    if (guard)
        guard->removeEventFilter(&end);
}

// An unknown or cancelled screen loads as nullptr, and showModal then does nothing.
void showModal(const QString& name) { showModal(load(name)); }

void showModeless(const QString& name)
{
    if (QWidget* form = load(name)) {
        // Modality is set back to none, since an earlier modal showing of the same instance left
        // it application-modal.
        form->setWindowModality(Qt::NonModal);
        form->show();
        form->raise();
        form->activateWindow();
    }
}

void setModalBlocking(bool blocking) { registry().modalBlocking = blocking; }
bool modalBlocking() { return registry().modalBlocking; }

} // namespace Forms
