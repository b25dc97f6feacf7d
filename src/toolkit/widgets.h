#pragma once

#include "data/textrules.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTextDocument>

// Small helpers for building a screen's controls under the names other code finds them by.
namespace Widgets
{

template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A button that only a click (or Space while it has the focus) presses. It never becomes the
// dialog's default button, so Enter in a text box of the screen saves nothing.
inline QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

// A label for stored or typed text (a hotel's or a guest's name, a user name, a file name): shown
// as written, never read as rich text.
inline QLabel* plainText(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A tooltip holding stored or typed text: Qt shows a tooltip that looks like markup as rich text,
// so the text is given as rich text of its own, escaped ("<b>Ali" shows as typed). Empty for none.
inline QString toolTip(const QString& text)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(TextRules::printable(text), Qt::WhiteSpaceNormal);
}

// A box that shows a stored value the clerk may not edit.
inline QLineEdit* lockedBox(const char* name, QWidget* parent)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    return box;
}

// A screen's heading: its own text, bold and larger than the controls below it.
inline QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    return label;
}

// A box at least wide enough to show `characters` characters of the screen's font.
inline void fitFor(QLineEdit* box, int characters)
{
    const QFontMetrics metrics(box->font());
    box->setMinimumWidth(metrics.horizontalAdvance(QString(characters, QLatin1Char('x'))) + 12);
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
