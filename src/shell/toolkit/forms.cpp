#include "shell/toolkit/forms.h"

#include "shell/toolkit/accessiblenames.h"
#include "shell/toolkit/keyboard.h"
#include "shell/toolkit/windowplace.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QSet>

namespace Forms
{
namespace
{

struct Registry {
    QHash<QString, Factory> factories;
    QHash<QString, QPointer<QWidget>> loaded;
    QSet<QString> modeless;
    QSet<QString> placeThemselves;
    std::function<bool(const QString&)> permits;
    bool modalBlocking = true;
};

Registry& registry()
{
    static Registry r;
    return r;
}

constexpr auto kLoadingCancelled = "formsLoadingCancelled";

} // namespace

void registerForm(const QString& name, Factory factory) { registry().factories.insert(name, std::move(factory)); }

bool isRegistered(const QString& name) { return registry().factories.contains(name); }

QStringList registeredNames() { return registry().factories.keys(); }
void setPermission(std::function<bool(const QString& name)> permits) { registry().permits = std::move(permits); }

bool permits(const QString& name) { return !registry().permits || registry().permits(name); }

void setOpensModeless(const QString& name) { registry().modeless.insert(name); }

bool opensModeless(const QString& name) { return registry().modeless.contains(name); }

void setPlacesItself(const QString& name) { registry().placeThemselves.insert(name); }

QWidget* find(const QString& name) { return registry().loaded.value(name).data(); }

bool isLoaded(const QString& name) { return find(name) != nullptr; }

QWidget* load(const QString& name)
{
    if (QWidget* existing = find(name))
        return existing;
    const auto factory = registry().factories.constFind(name);
    if (factory == registry().factories.constEnd())
        return nullptr;
    QWidget* form = (*factory)();
    if (!form)
        return nullptr;
    if (form->property(kLoadingCancelled).toBool()) {
        delete form;
        return nullptr;
    }
    if (form->objectName().isEmpty())
        form->setObjectName(name);
    // Every screen alike: reachable and named for the keyboard and a screen reader, and placed
    // where the user left it, wholly on the screen.
    Keyboard::prepare(form);
    AccessibleNames::fromBuddies(form);
    if (!registry().placeThemselves.contains(name))
        WindowPlace::follow(form, name);
    // Closing a screen unloads it; hiding it only takes it off the screen, everything kept.
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* dialog = qobject_cast<QDialog*>(form))
        QObject::connect(dialog, &QDialog::finished, dialog, &QWidget::close); // Escape, accept(), reject()
    registry().loaded.insert(name, form);
    return form;
}

void cancelLoading(QWidget* form) { form->setProperty(kLoadingCancelled, true); }

void unload(const QString& name)
{
    if (QWidget* form = find(name)) {
        registry().loaded.remove(name);
        form->hide();
        delete form;
    }
}

void unloadAll()
{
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
    if (!form)
        return;
    form->setWindowModality(Qt::ApplicationModal);
    if (!registry().modalBlocking) {
        form->show();
        return;
    }
    QPointer<QWidget> guard(form);
    QEventLoop loop;
    ModalEnd end(loop);
    form->installEventFilter(&end);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    if (guard && guard->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->removeEventFilter(&end);
}

void showModal(const QString& name) { showModal(load(name)); }

void showModeless(const QString& name)
{
    if (QWidget* form = load(name)) {
        form->setWindowModality(Qt::NonModal);
        form->show();
        form->raise();
        form->activateWindow();
    }
}

void setModalBlocking(bool blocking) { registry().modalBlocking = blocking; }
bool modalBlocking() { return registry().modalBlocking; }

} // namespace Forms
