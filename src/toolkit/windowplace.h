#pragma once

class QRect;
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

} // namespace WindowPlace
