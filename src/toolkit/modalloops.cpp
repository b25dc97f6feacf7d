#include "toolkit/modalloops.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace ModalLoops
{
namespace
{

struct State {
    int running = 0;
    bool ending = false;
    std::function<void()> then;
};

State& state()
{
    static State s;
    return s;
}

// A message box closes on its escape button, as Escape would answer it; any other modal window
// is only hidden, which ends its loop without running what its own Cancel or Close would do.
void closeShown()
{
    for (int tries = 0; tries < 100; ++tries) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            if (popup == QApplication::activePopupWidget())
                popup->hide();
            continue;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (qobject_cast<QMessageBox*>(modal))
                modal->close();
            if (modal == QApplication::activeModalWidget())
                modal->hide();
            continue;
        }
        return;
    }
}

void finishWhenReturned()
{
    State& s = state();
    if (s.running > 0 || QApplication::activePopupWidget() || QApplication::activeModalWidget()) {
        closeShown();
        // Not at once: a loop told to end returns once control is back in it.
        QTimer::singleShot(10, QCoreApplication::instance(), finishWhenReturned);
        return;
    }
    const std::function<void()> then = std::move(s.then);
    s.then = nullptr;
    if (then)
        then();
    s.ending = false;
}

} // namespace

Running::Running() { ++state().running; }
Running::~Running() { --state().running; }

int running() { return state().running; }

bool endAll(std::function<void()> then)
{
    State& s = state();
    if (s.ending)
        return false;
    s.ending = true;
    s.then = std::move(then);
    closeShown();
    finishWhenReturned();
    return true;
}

bool ending() { return state().ending; }

QAction* execMenu(QMenu& menu, const QPoint& at)
{
    if (ending())
        return nullptr;
    Running running;
    return menu.exec(at);
}

} // namespace ModalLoops
