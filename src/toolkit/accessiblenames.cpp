#include "toolkit/accessiblenames.h"

#include "toolkit/keyboard.h"

#include <QAbstractItemView>
#include <QLabel>

namespace AccessibleNames
{

void fromBuddies(QWidget* form)
{
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        if (!buddy || !buddy->accessibleName().isEmpty())
            continue;
        QString name = Keyboard::withoutMnemonic(label->text()).trimmed();
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        buddy->setAccessibleName(name);
    }
    // A table or list no label names is the screen's own list: it is called after the screen.
    for (QAbstractItemView* view : form->findChildren<QAbstractItemView*>())
        if (view->window() == form && view->accessibleName().isEmpty())
            view->setAccessibleName(form->windowTitle().trimmed());
}

} // namespace AccessibleNames
