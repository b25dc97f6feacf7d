/*
 * Tests ApplySkin, which takes a skin number and recolours the application's menus and buttons.
 * seen() reads four colours back: the menu background from a newly polished QMenu, and the button
 * face, dark shadow and light highlight from the application palette. Numbers 0 to 6 are known
 * skins, each with its four colours, and any other number leaves the colours unchanged. The
 * application palette persists across test functions because all of them share one QApplication.
 */
#include "shell/skins.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QTest>

class SkinsTest : public QObject
{
    Q_OBJECT

private slots:
    void applySkin_setsItsFourColours_data();
    void applySkin_setsItsFourColours();
    void applySkin_laterSkinReplacesEveryColour();
    void applySkin_recoloursWindowsAlreadyOpen();
    void applySkin_unknownNumberChangesNothing_data();
    void applySkin_unknownNumberChangesNothing();

private:
    // Bundles the four colours so that a before and after reading can be compared field by field.
    struct Seen {
        QColor menu, face, shadow, highlight;
    };
    // A new temporary menu is built on each call, so the result reflects the menu class palette at
    // that moment and no widget survives the call.
    static Seen seen()
    {
        QMenu menu;
        menu.ensurePolished(); // a menu takes its class's palette when it is polished for showing
        return { menu.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button),
            QApplication::palette().color(QPalette::Dark), QApplication::palette().color(QPalette::Light) };
    }
};

void SkinsTest::applySkin_setsItsFourColours_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<QColor>("menu");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("shadow");
    QTest::addColumn<QColor>("highlight");

    // Only skin 0 has a menu colour different from its face. Skins 4 and 5 are the only ones with
    // a highlight that is not white.
    QTest::newRow("Default") << 0 << QColor(239, 238, 224) << QColor(240, 240, 224) << QColor(216, 210, 189)
                             << QColor(255, 255, 255);
    QTest::newRow("Mac Grey") << 1 << QColor(235, 235, 235) << QColor(235, 235, 235) << QColor(186, 186, 186)
                              << QColor(255, 255, 255);
    QTest::newRow("XP Blue") << 2 << QColor(211, 229, 251) << QColor(211, 229, 251) << QColor(139, 188, 254)
                             << QColor(255, 255, 255);
    QTest::newRow("Cool Green") << 3 << QColor(217, 238, 205) << QColor(217, 238, 205) << QColor(149, 207, 114)
                                << QColor(255, 255, 255);
    QTest::newRow("Light Violet") << 4 << QColor(220, 220, 223) << QColor(220, 220, 223) << QColor(185, 191, 199)
                                  << QColor(235, 244, 255);
    QTest::newRow("Light Brown") << 5 << QColor(218, 214, 206) << QColor(218, 214, 206) << QColor(167, 163, 155)
                                 << QColor(235, 231, 223);
    QTest::newRow("Win Classic") << 6 << QColor(212, 208, 200) << QColor(212, 208, 200) << QColor(128, 128, 128)
                                 << QColor(255, 255, 255);
}

void SkinsTest::applySkin_setsItsFourColours()
{
    QFETCH(int, skin);
    QFETCH(QColor, menu);
    QFETCH(QColor, face);
    QFETCH(QColor, shadow);
    QFETCH(QColor, highlight);

    ApplySkin(skin);
    const Seen colours = seen();
    QCOMPARE(colours.menu, menu);
    QCOMPARE(colours.face, face);
    QCOMPARE(colours.shadow, shadow);
    QCOMPARE(colours.highlight, highlight);
}

// Skin 6 applied after skin 2 must leave every colour at skin 6's values, so nothing from skin 2
// survives.
void SkinsTest::applySkin_laterSkinReplacesEveryColour()
{
    ApplySkin(2);
    ApplySkin(6);
    const Seen colours = seen();
    QCOMPARE(colours.menu, QColor(212, 208, 200));
    QCOMPARE(colours.face, QColor(212, 208, 200));
    QCOMPARE(colours.shadow, QColor(128, 128, 128));
    QCOMPARE(colours.highlight, QColor(255, 255, 255));
}

void SkinsTest::applySkin_recoloursWindowsAlreadyOpen()
{
    // The window, its menu and its button exist and are shown before the skin changes, so the test
    // checks recolouring of widgets already open.
    QMainWindow window;
    QMenu* menu = window.menuBar()->addMenu("Settings");
    auto* button = new QPushButton("OK", &window);
    window.show();
    // Polished now so the menu already holds a palette when the skin changes.
    menu->ensurePolished();

    ApplySkin(0);
    QCoreApplication::processEvents(); // open windows hear of the change through their event queue
    // These are skin 0's menu, face and shadow colours from the data table.
    QCOMPARE(menu->palette().color(QPalette::Window), QColor(239, 238, 224));
    QCOMPARE(window.menuBar()->palette().color(QPalette::Window), QColor(239, 238, 224));
    QCOMPARE(button->palette().color(QPalette::Button), QColor(240, 240, 224));
    QCOMPARE(button->palette().color(QPalette::Dark), QColor(216, 210, 189));
}

// 7 is one past the last known skin, 6. The value 255 and -1 lie outside the range too.
void SkinsTest::applySkin_unknownNumberChangesNothing_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("7") << 7;
    QTest::newRow("255") << 255;
    QTest::newRow("-1") << -1;
}

void SkinsTest::applySkin_unknownNumberChangesNothing()
{
    QFETCH(int, skin);
    // Skin 3 first gives a known starting point, whatever an earlier test left in the shared
    // application palette.
    ApplySkin(3);
    const Seen before = seen();
    ApplySkin(skin);
    const Seen after = seen();
    QCOMPARE(after.menu, before.menu);
    QCOMPARE(after.face, before.face);
    QCOMPARE(after.shadow, before.shadow);
    QCOMPARE(after.highlight, before.highlight);
}

QTEST_MAIN(SkinsTest)
#include "test_skins.moc"
