#pragma once

class QChar;
class QMenuBar;
class QString;
class QWidget;

// What every screen does for the clerk at the keyboard, set up once when the screen loads:
// - each box's label names it and carries a mnemonic (Alt+letter), unique within the window;
// - Tab and Shift+Tab pass over boxes the clerk may only read, and leave tables and lists (arrow
//   keys move between their cells);
// - Enter on a focused button presses it; Enter in a box moves to the next box and saves nothing.
namespace Keyboard
{

void prepare(QWidget* form);
// A window whose Enter belongs to its default button or its own handler (the login).
void keepEnter(QWidget* form);

// Gives every menu of the bar and every entry of a menu a mnemonic, unique within its menu; the
// ones already given are kept.
void giveMnemonics(QMenuBar* bar);

// The letter or digit after a single & of the text (lower case), or a null QChar for none.
QChar mnemonicOf(const QString& text);

// The label text without its mnemonic marks ("&Room No." gives "Room No.", "R&&D" gives "R&D").
QString withoutMnemonic(const QString& text);

} // namespace Keyboard
