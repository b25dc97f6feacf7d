#pragma once

#include <QMessageBox>
#include <QString>
#include <QVector>

// Every message box of the program goes through here: a real QMessageBox with the exact text,
// title, icon and buttons. A box given no title shows "Vantora". Tests answer boxes in advance.
namespace Messages
{

using Button = QMessageBox::StandardButton;
using Buttons = QMessageBox::StandardButtons;

Button show(const QString& text, const QString& title = {}, QMessageBox::Icon icon = QMessageBox::NoIcon,
    Buttons buttons = QMessageBox::Ok);

// Information icon and an OK button, the system's usual refusal or confirmation.
void inform(const QString& text, const QString& title = {});
// Yes and No buttons; true when Yes was chosen.
bool askYesNo(const QString& text, const QString& title = {}, QMessageBox::Icon icon = QMessageBox::NoIcon);
// Yes and No for a step that is hard to undo: No is the default button and Escape answers No.
bool askYesNoDefaultNo(const QString& text, const QString& title = {}, QMessageBox::Icon icon = QMessageBox::Question);

QString applicationTitle(); // "Vantora"

// ---- for tests ----
struct Shown {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Buttons buttons;
    Qt::TextFormat format = Qt::PlainText;
    Button defaultButton = QMessageBox::NoButton; // the one preselected, when the caller chose one
};
// In test mode boxes are built but not shown: each is recorded and answered from the queue,
// or with No (for Yes/No boxes) or OK when the queue is empty.
void setTestMode(bool on);
void queueAnswer(Button answer);
QVector<Shown> shown();
Shown last();
void clearShown();

} // namespace Messages
