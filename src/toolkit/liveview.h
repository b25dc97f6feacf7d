#pragma once

#include <QObject>

#include <functional>
#include <utility>

class QTimer;
class QWidget;

// Keeps a view of the rooms and bookings current while it stays open: it reads again at once when
// this desk commits a write, and when another desk has (seen on a timer, and when the window is
// activated).
class LiveView : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 20000;

    // `reload` rereads the view; it is called only while the view is shown.
    LiveView(QWidget* view, std::function<void()> reload);

    void reloadIfChanged(); // another desk's writes, if any
    void reloadNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_view = nullptr;
    std::function<void()> m_reload;
    std::pair<qint64, qint64> m_seen { -1, -1 };
    QTimer* m_poll = nullptr;
    bool m_pending = false;
};
