#include "toolkit/messages.h"

#include <QApplication>
#include <QQueue>

namespace Messages
{
namespace
{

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

Button unansweredDefault(Buttons buttons)
{
    if (buttons.testFlag(QMessageBox::Ok))
        return QMessageBox::Ok;
    if (buttons.testFlag(QMessageBox::No))
        return QMessageBox::No;
    return QMessageBox::Cancel;
}

} // namespace

QString applicationTitle() { return QStringLiteral("Vantora"); }

namespace
{

Button showBox(const QString& text, const QString& title, QMessageBox::Icon icon, Buttons buttons, Button defaultButton)
{
    QMessageBox box(icon, title.isEmpty() ? applicationTitle() : title, text, buttons, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("messageBox"));
    box.setTextFormat(Qt::PlainText); // names, addresses and file names are shown as typed
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
        box.setEscapeButton(defaultButton);
    }

    TestState& test = testState();
    if (test.on) {
        test.shown.append(
            { box.text(), box.windowTitle(), box.icon(), box.standardButtons(), box.textFormat(), defaultButton });
        return test.answers.isEmpty() ? unansweredDefault(buttons) : test.answers.dequeue();
    }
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
