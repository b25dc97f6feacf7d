/*
 * Keeps each screen's last position and size in the settings store and restores it when the screen
 * is next shown. `follow` attaches a Placement filter to the form. On the form's first Show, the
 * filter reads the stored rectangle, grows it to the form's minimum size and pulls it onto a
 * screen through `keepWithin`. On each later Hide or Close, unless the form is minimized, it
 * writes the geometry back. `besideTheDesk` separately works out a first rectangle from the screen
 * area, less the margins that `keepDeskInView` last set.
 */
#include "toolkit/windowplace.h"

#include "data/session.h"
#include "settings/appsettings.h"

#include <QCryptographicHash>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace WindowPlace
{
namespace
{

constexpr int kUserDigestDigits = 16;

// The folder is "-" when no one is logged in, and otherwise the first 16 hex digits of the SHA-256
// of the name's UTF-8 bytes. A key therefore reads "Windows/<folder>/<name>".
QString settingsKey(const QString& name)
{
    // Kept per user without listing the users in the store: under a digest of the user's name.
    const QString user = Session::currentUser();
    const QString folder = user.isEmpty()
        ? QStringLiteral("-")
        : QString::fromLatin1(
            QCryptographicHash::hash(user.toUtf8(), QCryptographicHash::Sha256).toHex().left(kUserDigestDigits));
    return QStringLiteral("Windows/%1/%2").arg(folder, name);
}

QRect stored(const QString& name)
{
    // The value is "x y width height". Any count of parts other than four, a part that is not an
    // integer, or a zero or negative size gives a null rect, so `place` keeps the form's own
    // geometry. For example, "10 20 800 600" gives QRect(10, 20, 800, 600), while "10 20 0 600"
    // gives a null rect.
    const QStringList parts = AppSettings::value(settingsKey(name)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return {};
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return {};
    }
    const QRect rect(values[0], values[1], values[2], values[3]);
    return rect.width() > 0 && rect.height() > 0 ? rect : QRect();
}

// Places kept before they went under digests were kept under the users' names: taken away.
void forgetNamedUsers()
{
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{%1}$").arg(kUserDigestDigits));
    // Only "-" and groups of exactly 16 lowercase hex digits survive. The check runs on every
    // store, so an old group disappears at the first save after an upgrade.
    for (const QString& group : AppSettings::childGroups(QStringLiteral("Windows"))) {
        if (group != QLatin1String("-") && !digest.match(group).hasMatch())
            AppSettings::remove(QStringLiteral("Windows/") + group);
    }
}

void store(const QString& name, const QRect& rect)
{
    forgetNamedUsers();
    AppSettings::setValue(settingsKey(name),
        QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
}

QRect availableFor(const QWidget* window, const QRect& wanted)
{
    // The screen under the wanted rect's centre comes first, then the window's own screen, then
    // the primary screen. A fixed 1024×768 area is used only when no screen exists at all.
    const QScreen* screen = wanted.isValid() ? QGuiApplication::screenAt(wanted.center()) : nullptr;
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The filter is parented to the form, so it is deleted with the form. `m_placed` keeps the
// placement to the first Show only, and stops a Hide before that first Show from storing a
// geometry that was never placed.
class Placement : public QObject
{
public:
    Placement(QWidget* form, const QString& name)
        : QObject(form)
        , m_name(name)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* form = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && !m_placed) {
            m_placed = true;
            place(form);
        } else if ((event->type() == QEvent::Hide || event->type() == QEvent::Close) && m_placed
            && !form->isMinimized()) {
            store(m_name, form->geometry());
        }
        // Returning false lets the form handle Show, Hide and Close as usual.
        return false;
    }

private:
    void place(QWidget* form) const
    {
        QRect rect = stored(m_name);
        // The larger of the layout's minimum size hint and any fixed minimum size. A stored size
        // grows to it but is never shrunk here.
        const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize());
        if (rect.isValid())
            rect.setSize(rect.size().expandedTo(least));
        else
            rect = QRect(form->pos(), form->size().expandedTo(least));
        form->setGeometry(rect);
        keepWithin(form, availableFor(form, rect));
    }

    QString m_name;
    bool m_placed = false;
};

} // namespace

void keepWithin(QWidget* window, const QRect& available)
{
    // The title bar and borders the window system adds, when it has said (before the first
    // showing it has not, and a title bar is allowed for).
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const int left = inner.left() - frame.left();
    // Before the first showing, frame and geometry are equal, so 30 pixels stand in for the title
    // bar. The other edges then count as 0.
    const int top = frame != inner ? inner.top() - frame.top() : 30;
    const int right = frame.right() - inner.right();
    const int bottom = frame.bottom() - inner.bottom();

    const QSize room(available.width() - left - right, available.height() - top - bottom);
    const QSize size = inner.size().boundedTo(room);
    // The +1 is there because QRect's right() is left + width − 1. For example, with an area 1920
    // wide, 1-pixel side frames and a 400-wide window at x 1800, x clamps to 1919 − 1 − 400 + 1 =
    // 1519, so the frame ends exactly at pixel 1919.
    const int x = std::clamp(inner.x(), available.left() + left, available.right() - right - size.width() + 1);
    const int y = std::clamp(inner.y(), available.top() + top, available.bottom() - bottom - size.height() + 1);
    window->setGeometry(QRect(QPoint(x, y), size));
}

void follow(QWidget* form, const QString& name) { form->installEventFilter(new Placement(form, name)); }

namespace
{
QMargins& deskInView()
{
    // The margins are shared by every call and start as zero margins until `keepDeskInView` sets
    // them.
    static QMargins margins;
    return margins;
}
} // namespace

void keepDeskInView(const QMargins& margins) { deskInView() = margins; }

QRect besideTheDesk(const QRect& available, Half half, const QSize& least)
{
    constexpr int kTitleBar = 30; // the window's own, which the window system adds above it
    QRect room = available.marginsRemoved(deskInView()).adjusted(0, kTitleBar, 0, 0);
    // For example, in a 1920-wide room with least width 800, 960 ≥ 800, so Left gives x 0 to 959
    // and Right starts at 960. With least width 1000, both halves get the whole room.
    if (room.width() / 2 >= least.width()) {
        room.setWidth(room.width() / 2);
        if (half == Half::Right)
            room.moveLeft(room.left() + room.width());
    }
    return room;
}

} // namespace WindowPlace
