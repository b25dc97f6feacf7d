#pragma once

#include <QColor>

#include <optional>

// The colour skins: four colours each, for menus and for the faces, shadows and highlights of
// buttons, frames and other raised surfaces. They colour this program's own windows.
struct SkinColours {
    QColor menu;
    QColor face;
    QColor shadow;
    QColor highlight;
};

// The colours of skin 0 to 6; nothing for any other number.
std::optional<SkinColours> skinColours(int skin);

// Applies the skin to the program's palette; any number without a skin changes nothing.
void ApplySkin(int skin);
