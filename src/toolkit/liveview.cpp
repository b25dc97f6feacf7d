/*
 * Rereads a view when data has changed, but only while the view is visible. Three triggers lead to
 * a reload: a commit at this desk, a periodic poll, and the window being activated. The poll and
 * activation compare the change mark seen at the last reload with the current one.
 */
#include "toolkit/liveview.h"

#include "data/deskchanges.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

LiveView::LiveView(QWidget* view, std::function<void()> reload)
    : QObject(view)
    , m_view(view)
    , m_reload(std::move(reload))
{
    // Taking the current mark as the baseline keeps the first poll from rereading at once.
    m_seen = changeMark();
    m_poll = new QTimer(this);
    m_poll->start(kPollMs);
    connect(m_poll, &QTimer::timeout, this, &LiveView::reloadIfChanged);
    // Once the writing screen's own work is over (its message boxes shown), not in the middle of it.
    connect(DeskChanges::instance(), &DeskChanges::committed, this, [this] {
        // Several commits in one pass of the event loop collapse into a single reload on the next
        // pass.
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            reloadNow();
        });
    });
    view->installEventFilter(this);
}

void LiveView::reloadIfChanged()
{
    if (m_view->isVisible() && changeMark() != m_seen)
        reloadNow();
}

void LiveView::reloadNow()
{
    // A hidden view leaves m_seen as it was, so the next poll or activation notices the change.
    if (!m_view->isVisible())
        return;
    m_seen = changeMark();
    m_reload();
}

bool LiveView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::WindowActivate)
        reloadIfChanged();
    // The event is never consumed; the view receives it as usual.
    return QObject::eventFilter(watched, event);
}
