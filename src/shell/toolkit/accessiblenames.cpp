/*
 * For each label with a buddy that has no accessible name, names the buddy after the label text,
 * minus its mnemonic, trimmed, without a trailing colon.
 */
#include "shell/toolkit/accessiblenames.h"

#include "shell/toolkit/keyboard.h"

#include <QLabel>

namespace AccessibleNames
{

void fromBuddies(QWidget* form)
{
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        // Existing names stay, so when two labels share a buddy, the first one found names it.
        if (!buddy || !buddy->accessibleName().isEmpty())
            continue;
        QString name = Keyboard::withoutMnemonic(label->text()).trimmed();
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        buddy->setAccessibleName(name);
    }
}

} // namespace AccessibleNames
