/*
 * Sets up a loaded window for keyboard use and gives menu entries their Alt letters. prepare()
 * runs its steps in a fixed order: it binds labels to the box after them, gives those labels free
 * mnemonics, takes read-only boxes out of the Tab chain, stops Tab from moving inside tables and
 * lists, and hooks Enter on the window. Buddies must come before mnemonics, because a label only
 * gets a letter once it names a box. The mnemonic helpers collect the letters already in use first
 * and then choose from what is left.
 */
#include "toolkit/keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>

namespace Keyboard
{
namespace
{

// A dynamic property name: keepEnter() sets it on a window, and EnterKey then passes that window's
// Enter presses through untouched.
constexpr auto kKeepsEnter = "keyboardKeepsEnter";

// Searches depth first in layout order, entering a nested layout where it is met. It returns the
// first widget that accepts Tab focus, or nullptr when there is none.
QWidget* firstFocusable(QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget(); widget && (widget->focusPolicy() & Qt::TabFocus))
            return widget;
        if (QLayout* inner = item->layout())
            if (QWidget* found = firstFocusable(inner))
                return found;
    }
    return nullptr;
}

// A form's label whose field is a group of controls names the first control the clerk reaches.
bool takesInput(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus)
        && (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
            || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget));
}

// A caption set just before a box in a row or grid is that box's label.
void giveBuddiesInRows(QLayout* layout)
{
    // Pairs each item with the one after it, so the loop stops one short of the end. For example,
    // a QLabel "Name" followed by a QLineEdit is bound to it, but a caption followed by a button
    // is not. Labels that already have a buddy or have no text are left as they are.
    for (int i = 0; i + 1 < layout->count(); ++i) {
        auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
        QWidget* next = layout->itemAt(i + 1)->widget();
        if (label && !label->buddy() && !label->text().isEmpty() && next && takesInput(next))
            label->setBuddy(next);
    }
}

void giveBuddies(QWidget* form)
{
    // findChildren searches recursively, so nested layouts are covered too. Form layouts are
    // skipped here because their pairing goes by row role below, not by position.
    for (QLayout* layout : form->findChildren<QLayout*>())
        if (!qobject_cast<QFormLayout*>(layout))
            giveBuddiesInRows(layout);
    for (QFormLayout* layout : form->findChildren<QFormLayout*>()) {
        for (int row = 0; row < layout->rowCount(); ++row) {
            QLayoutItem* labelItem = layout->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* fieldItem = layout->itemAt(row, QFormLayout::FieldRole);
            auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
            if (!label || label->buddy() || !fieldItem)
                continue;
            QWidget* field = fieldItem->widget();
            // When the field cell holds a layout instead of a widget, the label names the first
            // control in that layout that Tab can reach.
            if (!field && fieldItem->layout())
                field = firstFocusable(fieldItem->layout());
            if (field && (field->focusPolicy() & Qt::TabFocus)) // not a figure shown beside its caption
                label->setBuddy(field);
        }
    }
}

// The first free letter that starts a word, else any free letter or digit of the text.
qsizetype freeMnemonicPlace(const QString& text, const QSet<QChar>& used)
{
    // Makes two passes: the first accepts only letters that start a word, the second accepts any
    // position. Only ASCII letters and digits count. For "Room No." with 'r' in use, 'R' is
    // rejected and 'N' at index 5 starts a word, so 5 is returned.
    for (bool wordStartsOnly : { true, false }) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
            if (c.isLetterOrNumber() && c.unicode() < 128 && (wordStart || !wordStartsOnly)
                && !used.contains(c.toLower()))
                return i;
        }
    }
    // Reached when every ASCII letter and digit of the text is already taken, or the text has
    // none.
    return -1;
}

// Gives each text without a mnemonic the first free one; texts given one keep it.
QStringList withMnemonics(const QStringList& texts)
{
    // Seeds the set with the mnemonics the texts already have, so new letters avoid them. A text
    // with no mnemonic adds a null QChar, which never matches the letters tested.
    QSet<QChar> used;
    for (const QString& text : texts)
        used.insert(mnemonicOf(text));
    QStringList given;
    for (const QString& text : texts) {
        // A text that already has a mnemonic gets place -1 and is passed through unchanged.
        const qsizetype place = mnemonicOf(text).isNull() ? freeMnemonicPlace(text, used) : -1;
        if (place < 0) {
            given << text;
            continue;
        }
        used.insert(text[place].toLower());
        // For example, "Check In" with nothing in use becomes "&Check In", and 'c' is then taken
        // for the texts after it.
        given << QString(text).insert(place, QLatin1Char('&'));
    }
    return given;
}

void giveActionMnemonics(const QList<QAction*>& actions)
{
    // named and texts are filled in step, so given[i] goes back to named[i]. Each submenu is
    // handled by its own call, so letters only need to be unique within one menu.
    QList<QAction*> named;
    QStringList texts;
    for (QAction* action : actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        named << action;
        texts << action->text();
        if (QMenu* menu = action->menu())
            giveActionMnemonics(menu->actions());
    }
    const QStringList given = withMnemonics(texts);
    for (qsizetype i = 0; i < named.size(); ++i)
        named[i]->setText(given[i]);
}

void giveLabelMnemonics(QWidget* form)
{
    // Letters of labels that already name a box, and of every button, are reserved. New label
    // letters therefore avoid the buttons of the same window.
    QSet<QChar> used;
    const auto labels = form->findChildren<QLabel*>();
    for (QLabel* label : labels)
        if (label->buddy())
            used.insert(mnemonicOf(label->text()));
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
        used.insert(mnemonicOf(button->text()));
    for (QLabel* label : labels) {
        // A figure shown beside its caption is no box to jump to.
        const bool namesABox = label->buddy() && (label->buddy()->focusPolicy() & Qt::TabFocus);
        if (!namesABox || !mnemonicOf(label->text()).isNull())
            continue;
        QString text = label->text();
        // Literal ampersands are doubled first so that "R&D" still shows its '&' instead of
        // underlining the D. The place is then found in the escaped text, so the insertion index
        // stays correct.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const qsizetype place = freeMnemonicPlace(text, used);
        if (place < 0)
            continue;
        used.insert(text[place].toLower());
        text.insert(place, QLatin1Char('&'));
        label->setText(text);
    }
}

// An editable combo box whose list is open keeps Enter, so the choice in the list is taken. Line
// edits, spin boxes, check boxes and radio buttons always move on.
bool movesOnWithEnter(const QWidget* widget)
{
    if (auto* box = qobject_cast<const QComboBox*>(widget))
        return !box->isEditable() || !box->view()->isVisible();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget);
}

// If any push button in the window is the default, Enter is left to it and is not turned into Tab.
bool hasDefaultButton(const QWidget* form)
{
    const auto buttons = form->findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isDefault(); });
}

// Installed on the window itself. It sees the key presses that the focused widget did not use,
// because those propagate up to the window.
class EnterKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Return or Enter is handled; the keypad Enter counts as plain. Enter with
        // Shift, Ctrl or Alt passes through.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* form = static_cast<QWidget*>(watched);
        QWidget* focus = form->focusWidget();
        if (!focus || form->property(kKeepsEnter).toBool())
            return false;
        // The key is swallowed even when the button is disabled, so Enter on a disabled button
        // does nothing at all.
        if (qobject_cast<QPushButton*>(focus) || qobject_cast<QToolButton*>(focus)) {
            auto* button = static_cast<QAbstractButton*>(focus);
            if (button->isEnabled())
                button->animateClick();
            return true;
        }
        // Moves focus by sending a synthetic Tab to the focused widget. Returning false in the
        // other cases lets the window's own handling, such as a default button, act on Enter.
        if (movesOnWithEnter(focus) && !hasDefaultButton(form)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(focus, &tab);
            return true;
        }
        return false;
    }
};

// A box the clerk may only read is no stop for Tab: a click still reaches it to select and copy.
void skipWhenReadOnly(QLineEdit* box) { box->setFocusPolicy(box->isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus); }

// The inner box of a date, number or list box belongs to that box's own focus.
bool standsAlone(const QLineEdit* box)
{
    // Checks the parent widget: the line edit inside a spin box, a date edit or a combo box gets
    // no focus policy of its own.
    return !qobject_cast<QAbstractSpinBox*>(box->parentWidget()) && !qobject_cast<QComboBox*>(box->parentWidget());
}

// Follows the boxes locked and unlocked while the screen is open (an edit begun, a figure typed).
class ReadOnlyBoxes : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends ReadOnlyChange whenever setReadOnly() changes the state, so the focus policy is
        // applied again. The event is never consumed.
        if (event->type() == QEvent::ReadOnlyChange)
            skipWhenReadOnly(static_cast<QLineEdit*>(watched));
        return false;
    }
};

void skipReadOnlyBoxes(QWidget* form)
{
    // One follower, owned by the window, serves every box. Only the boxes that exist when
    // prepare() runs are followed.
    auto* follower = new ReadOnlyBoxes(form);
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        if (!standsAlone(box))
            continue;
        skipWhenReadOnly(box);
        box->installEventFilter(follower);
    }
}

} // namespace

QChar mnemonicOf(const QString& text)
{
    // Each "&&" is skipped as a literal ampersand, and a lone '&' at the very end is ignored.
    // "&Room" gives 'r'; "R&&D" gives a null QChar.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}

QString withoutMnemonic(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    // An '&' followed by a character is dropped and that character is kept, so "&&" becomes '&'. A
    // trailing lone '&' is dropped too, so "Save&" gives "Save".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        plain.append(text[i]);
    }
    return plain;
}

void prepare(QWidget* form)
{
    // Buddies are set first because giveLabelMnemonics only gives letters to labels that have a
    // buddy.
    giveBuddies(form);
    giveLabelMnemonics(form);
    skipReadOnlyBoxes(form);
    // Turning off tabKeyNavigation makes Tab leave a table instead of moving between its cells.
    for (QAbstractItemView* view : form->findChildren<QAbstractItemView*>())
        if (view->window() == form) // not a list's pop-up
            view->setTabKeyNavigation(false);
    // Key presses a box or button leaves unused come up to the window, where Enter is handled.
    form->installEventFilter(new EnterKey(form));
}

void giveMnemonics(QMenuBar* bar) { giveActionMnemonics(bar->actions()); }

// Sets the property that EnterKey reads, at any time after prepare() as well.
void keepEnter(QWidget* form) { form->setProperty(kKeepsEnter, true); }

} // namespace Keyboard
