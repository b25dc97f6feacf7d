#pragma once

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QString>

// Small helpers for building a screen's controls under the names other code finds them by.
namespace Widgets
{

template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A box that shows a stored value the clerk may not edit.
inline QLineEdit* lockedBox(const char* name, QWidget* parent)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    return box;
}

// The clerk left a box (Tab, a click elsewhere). Focus moving to a pop-up or another window (a
// message box, the calendar) is not leaving it.
inline bool clerkLeft(QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace Widgets
