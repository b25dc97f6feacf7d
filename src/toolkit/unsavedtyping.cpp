/*
 * Marks a dialog once the clerk edits a line box or picks from a combo box, and filters its Close
 * events and plain Escape presses so that the clerk is asked before leaving. Answering no swallows
 * the event, while answering yes clears the mark.
 */
#include "toolkit/unsavedtyping.h"

#include "toolkit/messages.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace UnsavedTyping
{
namespace
{

constexpr auto kTyped = "unsavedTyping";

bool leavingAllowed(QWidget* form)
{
    if (!form->property(kTyped).toBool())
        return true;
    if (!Messages::askYesNoDefaultNo(
            QStringLiteral("What was typed is not saved. Leave without saving it?"), form->windowTitle()))
        return false;
    forget(form); // the close that follows an Escape asks nothing more
    return true;
}

bool isEscape(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Escape with any modifier held is let through without a question.
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

class LeavingGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close && !isEscape(event))
            return false;
        if (leavingAllowed(static_cast<QWidget*>(watched)))
            return false;
        // For Close, ignore() is what keeps the window open; returning true also keeps the dialog
        // from seeing the Escape that would reject it.
        event->ignore();
        return true;
    }
};

} // namespace

void askBeforeLeaving(QDialog* form)
{
    const auto typed = [form] { form->setProperty(kTyped, true); };
    // Only the clerk's own edits: boxes the screen fills itself leave nothing to lose.
    for (QLineEdit* box : form->findChildren<QLineEdit*>())
        QObject::connect(box, &QLineEdit::textEdited, form, typed);
    for (QComboBox* list : form->findChildren<QComboBox*>())
        QObject::connect(list, &QComboBox::activated, form, typed);
    // Parented to the form, so the filter is destroyed with it.
    form->installEventFilter(new LeavingGuard(form));
}

void forget(QWidget* form) { form->setProperty(kTyped, false); }

} // namespace UnsavedTyping
