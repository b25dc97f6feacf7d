#pragma once

#include <QtGlobal>

#include <functional>

class QAction;
class QMenu;
class QPoint;

// The event loops the program runs while a message box, a menu, a modal screen or a dialog shows
// (each shown through the toolkit). Whatever opened one is still on the stack under it, so no
// screen may be destroyed until its loop has returned: a log-off ends them all first.
namespace ModalLoops
{

// Held for as long as one such loop runs.
class Running
{
public:
    Running();
    ~Running();
    Q_DISABLE_COPY_MOVE(Running)
};

int running();

// Closes every message box, menu and modal window shown, so that each loop returns to whoever
// opened it, and calls `then` once none runs any more: at once when none does, otherwise from the
// event loop after they have returned. Until `then` has run nothing new is shown: a message box
// is answered as if closed, a menu chooses nothing, a modal screen or dialog does not open.
// False, and `then` dropped, while an earlier ending is still under way.
bool endAll(std::function<void()> then);
bool ending();

// A menu shown where the user clicked, waiting for a choice; nullptr when none was made.
QAction* execMenu(QMenu& menu, const QPoint& at);

} // namespace ModalLoops
