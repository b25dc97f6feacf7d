#pragma once

class QMargins;
class QRect;
class QSize;
class QString;
class QWidget;

// Where and how large each screen opens: as the user last left it (kept per user in the settings
// store, under a digest of the user's name), never smaller than its content asks, and always wholly on the screen it is
// shown on.
namespace WindowPlace
{

// Places the screen before it is shown and remembers its place whenever it is hidden or closed.
void follow(QWidget* form, const QString& name);
// Moves and shrinks the window as little as needed to lie wholly within `available`.
void keepWithin(QWidget* window, const QRect& available);

// The edges of the screen the main window keeps in view (its menus, its side bar), set by the
// main window; none until then.
void keepDeskInView(const QMargins& margins);
// Where a window worked beside the main window (the room chart, Today) first opens: on the screen
// less what the main window keeps in view, on its left or right half when the halves are at
// least `least` wide, else over all of it. `available` is the screen's area.
enum class Half { Left, Right };
QRect besideTheDesk(const QRect& available, Half half, const QSize& least);

} // namespace WindowPlace
