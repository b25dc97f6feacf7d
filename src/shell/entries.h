#pragma once

#include "toolkit/forms.h"

#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// What one place lists (a menu of the main window, the side bar, the tray menu): the entries the
// screens declared for it and the shell's own, by their order.
namespace ShellEntries
{

// An entry of the shell's own (Calculator, Log Off...), or a separator (no caption).
struct Own {
    int order = 0;
    QString caption;
    QString name;
    std::function<void()> action;
    QString pictureName; // side bar
    int standardIcon = 0; // side bar: a QStyle::StandardPixmap

    bool isSeparator() const { return caption.isEmpty(); }
};
Own separator(int order, const QString& name = {});

struct Placed {
    const Forms::Declaration* screen = nullptr; // nullptr: the shell's own
    Forms::Entry entry; // the screen's entry
    Own own;
};

// entryOf picks a declaration's entry for this place, if it has one. At equal orders a screen's
// entry comes first.
QVector<Placed> place(
    const std::function<std::optional<Forms::Entry>(const Forms::Declaration&)>& entryOf, const QVector<Own>& own);

} // namespace ShellEntries
