/*
 * Merges the entries that screens declare for one place with the shell's own items into one list,
 * ordered by each item's order number.
 */
#include "shell/entries.h"

#include <algorithm>

namespace ShellEntries
{

Own separator(int order, const QString& name)
{
    Own own;
    own.order = order;
    own.name = name;
    return own;
}

QVector<Placed> place(
    const std::function<std::optional<Forms::Entry>(const Forms::Declaration&)>& entryOf, const QVector<Own>& own)
{
    QVector<Placed> placed;
    for (const Forms::Declaration* declared : Forms::declarations()) {
        if (const std::optional<Forms::Entry> entry = entryOf(*declared))
            placed.append({ declared, *entry, {} });
    }
    for (const Own& item : own)
        placed.append({ nullptr, {}, item });
    const auto orderOf = [](const Placed& item) { return item.screen ? item.entry.order : item.own.order; };
    std::stable_sort(placed.begin(), placed.end(), [&](const Placed& left, const Placed& right) {
        if (orderOf(left) != orderOf(right))
            return orderOf(left) < orderOf(right);
        // At equal order a screen entry goes before a shell item; otherwise stable_sort keeps
        // declaration order first, then the given order of own items.
        return left.screen && !right.screen;
    });
    return placed;
}

} // namespace ShellEntries
