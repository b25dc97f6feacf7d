/*
 * Holds seven fixed colour sets, indexed by skin number. ApplySkin puts the face colour into the
 * palette's Button and Window roles, the shadow into Dark and the highlight into Light, and
 * installs the result as the application palette. It then installs a copy with the menu colour as
 * the palette for QMenu and QMenuBar.
 */
#include "shell/skins.h"

#include <QApplication>
#include <QPalette>

std::optional<SkinColours> skinColours(int skin)
{
    static const SkinColours skins[] = {
        { QColor(239, 238, 224), QColor(240, 240, 224), QColor(216, 210, 189), QColor(255, 255, 255) }, // Default
        { QColor(235, 235, 235), QColor(235, 235, 235), QColor(186, 186, 186), QColor(255, 255, 255) }, // Mac Grey
        { QColor(211, 229, 251), QColor(211, 229, 251), QColor(139, 188, 254), QColor(255, 255, 255) }, // XP Blue
        { QColor(217, 238, 205), QColor(217, 238, 205), QColor(149, 207, 114), QColor(255, 255, 255) }, // Cool Green
        { QColor(220, 220, 223), QColor(220, 220, 223), QColor(185, 191, 199), QColor(235, 244, 255) }, // Light Violet
        { QColor(218, 214, 206), QColor(218, 214, 206), QColor(167, 163, 155), QColor(235, 231, 223) }, // Light Brown
        { QColor(212, 208, 200), QColor(212, 208, 200), QColor(128, 128, 128), QColor(255, 255, 255) }, // Win Classic
    };
    // The table has seven entries, so 0 to 6 are valid; -1 or 7 gives nullopt.
    if (skin < 0 || skin >= int(std::size(skins)))
        return std::nullopt;
    return skins[skin];
}

void ApplySkin(int skin)
{
    const std::optional<SkinColours> colours = skinColours(skin);
    if (!colours)
        return;

    // Starting from the current palette leaves every role not set here as it was.
    QPalette palette = QApplication::palette();
    for (auto role : { QPalette::Button, QPalette::Window })
        palette.setColor(role, colours->face);
    palette.setColor(QPalette::Dark, colours->shadow);
    palette.setColor(QPalette::Light, colours->highlight);
    QApplication::setPalette(palette);

    // Menus draw from their own palette, so their background can differ from the button face.
    QPalette menus = palette;
    menus.setColor(QPalette::Window, colours->menu);
    menus.setColor(QPalette::Base, colours->menu);
    menus.setColor(QPalette::Button, colours->menu);
    // These palettes are per class, so they cover menus and menu bars alone, on top of the palette
    // set above.
    QApplication::setPalette(menus, "QMenu");
    QApplication::setPalette(menus, "QMenuBar");
}
