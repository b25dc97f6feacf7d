#pragma once

class QDialog;
class QWidget;

// A screen the clerk fills in at length (a booking, a check-in) is not left by a slip of Cancel or
// Escape: while it holds something the clerk typed or chose since it opened or last saved, leaving it
// (Cancel, Escape, its close box) asks first, No being the default.
namespace UnsavedTyping
{

void askBeforeLeaving(QDialog* form);
// What was typed is saved or emptied by the screen itself: leaving asks nothing until the clerk types again.
void forget(QWidget* form);

} // namespace UnsavedTyping
