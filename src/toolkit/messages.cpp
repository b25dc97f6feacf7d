/*
 * Builds every message box and answers it in one of three ways. It runs it modally, counted as a
 * running loop for ModalLoops. While a session is ending it answers at once without building a
 * box. In test mode it records the box and takes the answer from a queue.
 */
#include "toolkit/messages.h"

#include "toolkit/modalloops.h"

#include <QApplication>
#include <QQueue>

namespace Messages
{
namespace
{

// Shared by the test-mode functions below. setTestMode() resets it, which clears both the queued
// answers and the recorded boxes.
struct TestState {
    bool on = false;
    QQueue<Button> answers;
    QVector<Shown> shown;
};

TestState& testState()
{
    static TestState s;
    return s;
}

// A Yes/No box that has no queued answer therefore gets No. A box with OK gets OK.
Button unansweredDefault(Buttons buttons)
{
    if (buttons.testFlag(QMessageBox::Ok))
        return QMessageBox::Ok;
    if (buttons.testFlag(QMessageBox::No))
        return QMessageBox::No;
    return QMessageBox::Cancel;
}

// What closing a box answers: its escape button as QMessageBox finds it.
Button closedAnswer(Buttons buttons)
{
    // The buttons are tried in the order Cancel, No, Abort, OK. Yes|No gives No, and a box with
    // none of these four gives NoButton.
    for (const Button button : { QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Ok }) {
        if (buttons.testFlag(button))
            return button;
    }
    return QMessageBox::NoButton;
}

} // namespace

QString applicationTitle() { return QStringLiteral("Vantora"); }

namespace
{

Button showBox(const QString& text, const QString& title, QMessageBox::Icon icon, Buttons buttons, Button defaultButton)
{
    // The session is ending under the screen that asks: the box would be closed at once.
    if (ModalLoops::ending())
        return defaultButton != QMessageBox::NoButton ? defaultButton : closedAnswer(buttons);
    QMessageBox box(icon, title.isEmpty() ? applicationTitle() : title, text, buttons, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("messageBox"));
    box.setTextFormat(Qt::PlainText); // names, addresses and file names are shown as typed
    // The default button is also made the escape button, so Escape and closing the box give the
    // same answer as the button that is preselected.
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
        box.setEscapeButton(defaultButton);
    }

    TestState& test = testState();
    if (test.on) {
        test.shown.append(
            { box.text(), box.windowTitle(), box.icon(), box.standardButtons(), box.textFormat(), defaultButton });
        // Queued answers are used in the order they were queued, one for each box.
        return test.answers.isEmpty() ? unansweredDefault(buttons) : test.answers.dequeue();
    }
    // Counting this loop lets ModalLoops::endAll wait until exec() has returned.
    const ModalLoops::Running running;
    return static_cast<Button>(box.exec());
}

} // namespace

Button show(const QString& text, const QString& title, QMessageBox::Icon icon, Buttons buttons)
{
    return showBox(text, title, icon, buttons, QMessageBox::NoButton);
}

void inform(const QString& text, const QString& title) { show(text, title, QMessageBox::Information); }

bool askYesNo(const QString& text, const QString& title, QMessageBox::Icon icon)
{
    return show(text, title, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool askYesNoDefaultNo(const QString& text, const QString& title, QMessageBox::Icon icon)
{
    return showBox(text, title, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void setTestMode(bool on)
{
    testState() = TestState {};
    testState().on = on;
}

void queueAnswer(Button answer) { testState().answers.enqueue(answer); }
QVector<Shown> shown() { return testState().shown; }
Shown last() { return testState().shown.isEmpty() ? Shown {} : testState().shown.last(); }
void clearShown() { testState().shown.clear(); }

} // namespace Messages
