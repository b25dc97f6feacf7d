#pragma once

class QWidget;

// The names a screen reader says for a screen's controls, set once when the screen loads.
namespace AccessibleNames
{

// Every control a label is the buddy of is named after that label (without its mnemonic mark),
// unless the screen named it already; a date box so says which date it is. A table or list
// without a label is named after the screen.
void fromBuddies(QWidget* form);

} // namespace AccessibleNames
