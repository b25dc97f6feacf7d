#include "shell/toolkit/forms.h"

#include <QDialog>
#include <QEventLoop>
#include <QHash>

namespace Forms
{
namespace
{

struct Registry {
    QHash<QString, Factory> factories;
    QHash<QString, QPointer<QWidget>> loaded;
    bool modalBlocking = true;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

void registerForm(const QString& name, Factory factory) { registry().factories.insert(name, std::move(factory)); }

bool isRegistered(const QString& name) { return registry().factories.contains(name); }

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
    if (form->objectName().isEmpty())
        form->setObjectName(name);
    form->setAttribute(Qt::WA_DeleteOnClose); // closing a screen unloads it
    registry().loaded.insert(name, form);
    return form;
}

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

void showModal(QWidget* form)
{
    if (!form)
        return;
    form->setWindowModality(Qt::ApplicationModal);
    if (!registry().modalBlocking) {
        form->show();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        dialog->exec();
        return;
    }
    QPointer<QWidget> guard(form);
    QEventLoop loop;
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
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
