#pragma once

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

} // namespace Widgets
