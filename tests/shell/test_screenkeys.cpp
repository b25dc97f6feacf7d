/*
 * Drives keys into a small dialog registered as frmKeys, which has two labelled boxes and a Save
 * button. init opens it modeless and makes it active before each test, and cleanup unloads it. Its
 * tests expect the labels to gain buddies, mnemonics and accessible names, and Enter in a box to
 * move on without pressing Save unless Keyboard::keepEnter hands Enter to the window. They also
 * expect Tab to skip read-only boxes. Other tests check WindowPlace: places remembered per user in
 * a settings file kept in a temporary directory, a window brought back within a screen, and the
 * rectangle besideTheDesk computes. part finds widgets in whichever frmKeys is loaded, so it needs
 * the dialog open.
 */
#include "data/session.h"
#include "settings/appsettings.h"
#include "toolkit/forms.h"
#include "toolkit/keyboard.h"
#include "toolkit/windowplace.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Two boxes with their labels and a Save button Enter must never press from a box.
class KeysScreen : public QDialog
{
public:
    KeysScreen()
    {
        setObjectName(QStringLiteral("frmKeys"));
        auto* form = new QFormLayout(this);
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("txtName"));
        auto* number = new QLineEdit(this);
        number->setObjectName(QStringLiteral("txtNumber"));
        auto* save = new QPushButton(QStringLiteral("Save"), this);
        save->setObjectName(QStringLiteral("cmdSave"));
        // With auto-default off, Save does not become the dialog's default button when focused, so
        // what Enter does below is not QDialog's own default-button press.
        save->setAutoDefault(false);
        // Labels are given without mnemonics; the label test expects "&Name" and "N&umber", so a
        // distinct letter is chosen for each once the form is built.
        form->addRow(QStringLiteral("Name"), name);
        form->addRow(QStringLiteral("Number"), number);
        form->addRow(save);
    }
};

template <class W> W* part(const char* name)
{
    // Looked up afresh on each call, since place_isRememberedPerUser unloads and reopens the
    // dialog, giving it new widgets.
    return Forms::find(QStringLiteral("frmKeys"))->findChild<W*>(QString::fromLatin1(name));
}

} // namespace

class ScreenKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Forms::registerForm<KeysScreen>(QStringLiteral("frmKeys"));
        Forms::setModalBlocking(false);
        QVERIFY(m_dir.isValid());
        // Places saved by the tests go to a file inside the temporary directory; cleanupTestCase
        // detaches it again with an empty path.
        AppSettings::useFile(m_dir.filePath(QStringLiteral("settings.ini")));
    }
    void init()
    {
        Forms::showModeless(QStringLiteral("frmKeys"));
        // Focus calls and key clicks only take effect in the active window, so hasFocus checks
        // below depend on this.
        QApplication::setActiveWindow(Forms::find(QStringLiteral("frmKeys")));
    }
    void cleanup() { Forms::unloadAll(); }
    void cleanupTestCase() { AppSettings::useFile({}); }

    void labels_becomeBuddiesWithMnemonicsAndNames();
    void enter_onAFocusedButton_pressesIt();
    void enter_inABox_movesToTheNextBoxAndSavesNothing();
    void enter_inAWindowKeepingIt_isLeftToThatWindow();
    void place_isRememberedPerUser();
    void place_offTheScreen_isBroughtWhollyOnIt();
    void place_besideTheDesk_data();
    void place_besideTheDesk();
    void tab_passesOverBoxesWhileTheyAreReadOnly();

private:
    QTemporaryDir m_dir;
};

void ScreenKeysTest::labels_becomeBuddiesWithMnemonicsAndNames()
{
    QStringList labels;
    for (const QLabel* label : Forms::find(QStringLiteral("frmKeys"))->findChildren<QLabel*>()) {
        QVERIFY(label->buddy());
        labels << label->text();
    }
    labels.sort();
    QCOMPARE(labels, QStringList({ "&Name", "N&umber" })); // unique within the window
    QCOMPARE(part<QLineEdit>("txtName")->accessibleName(), QStringLiteral("Name"));
    QCOMPARE(part<QLineEdit>("txtNumber")->accessibleName(), QStringLiteral("Number"));
}

void ScreenKeysTest::enter_onAFocusedButton_pressesIt()
{
    auto* save = part<QPushButton>("cmdSave");
    QSignalSpy pressed(save, &QPushButton::clicked);
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Return);
    // Polled, as the click may be delivered after keyClick returns.
    QTRY_COMPARE(pressed.size(), 1);
}

void ScreenKeysTest::enter_inABox_movesToTheNextBoxAndSavesNothing()
{
    QSignalSpy pressed(part<QPushButton>("cmdSave"), &QPushButton::clicked);
    part<QLineEdit>("txtName")->setFocus();
    QTest::keyClick(part<QLineEdit>("txtName"), Qt::Key_Return);
    QVERIFY(part<QLineEdit>("txtNumber")->hasFocus());
    // Keypad Enter must act as Return does: from the last box it moves focus to Save without
    // pressing it.
    QTest::keyClick(part<QLineEdit>("txtNumber"), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(part<QPushButton>("cmdSave")->hasFocus());
    QTest::qWait(200); // a press would be animated
    QCOMPARE(pressed.size(), 0);
}

void ScreenKeysTest::enter_inAWindowKeepingIt_isLeftToThatWindow()
{
    // Once the window keeps Enter, Return in a box no longer moves focus, so txtName keeps it.
    Keyboard::keepEnter(Forms::find(QStringLiteral("frmKeys")));
    part<QLineEdit>("txtName")->setFocus();
    QTest::keyClick(part<QLineEdit>("txtName"), Qt::Key_Return);
    QVERIFY(part<QLineEdit>("txtName")->hasFocus());
}

void ScreenKeysTest::place_isRememberedPerUser()
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    // A place 40 and 60 in from the available area's corner, 500 by 300; Ben, with no place saved,
    // must not get it.
    const QRect left(available.topLeft() + QPoint(40, 60), QSize(500, 300));
    Session::setCurrentUser(QStringLiteral("ANN"));
    // Reopened under Ann, as init showed the dialog before any user was set.
    Forms::unloadAll();
    Forms::showModeless(QStringLiteral("frmKeys"));
    Forms::find(QStringLiteral("frmKeys"))->setGeometry(left);
    Forms::unloadAll(); // closed where Ann left it

    Forms::showModeless(QStringLiteral("frmKeys"));
    QCOMPARE(Forms::find(QStringLiteral("frmKeys"))->geometry(), left);
    Forms::unloadAll();

    Session::setCurrentUser(QStringLiteral("BEN"));
    Forms::showModeless(QStringLiteral("frmKeys"));
    QVERIFY(Forms::find(QStringLiteral("frmKeys"))->geometry() != left);
    // Clearing the user keeps places saved by later tests from being filed under Ben.
    Session::setCurrentUser({});
}

void ScreenKeysTest::place_offTheScreen_isBroughtWhollyOnIt()
{
    QWidget* form = Forms::find(QStringLiteral("frmKeys"));
    const QRect screen(0, 0, 1024, 768);
    // 1200 wide from x 900 overruns a 1024-wide screen on the right; keepWithin must both move the
    // window left and narrow it.
    form->setGeometry(900, 700, 1200, 300);
    WindowPlace::keepWithin(form, screen);
    QVERIFY2(screen.contains(form->frameGeometry()),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(form->x()).arg(form->y()).arg(form->width()).arg(form->height())));
    // The frame adds its border to the width, so the client width left is 1024 less that border.
    QCOMPARE(form->width(), 1024 - (form->frameGeometry().width() - form->geometry().width()));
}

void ScreenKeysTest::place_besideTheDesk_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<int>("half");
    QTest::addColumn<QRect>("placed");
    const int left = int(WindowPlace::Half::Left);
    const int right = int(WindowPlace::Half::Right);
    // Clear of a side bar 200 wide and of the title and menus, 30 more for the window's own title.
    QTest::newRow("1024x768: all the room, left") << QRect(0, 0, 1024, 728) << left << QRect(208, 82, 816, 646);
    // On 1024 the room right of the bar is 1024 − 208 = 816 wide and either half is given all of
    // it; top is 52 + 30 = 82, height 728 − 82 = 646.
    QTest::newRow("1024x768: all the room, right") << QRect(0, 0, 1024, 728) << right << QRect(208, 82, 816, 646);
    // At 1920 the room of 1920 − 208 = 1712 splits into halves of 856: left starts at 208, right
    // at 208 + 856 = 1064; height 1040 − 82 = 958.
    QTest::newRow("1920 wide: left half") << QRect(0, 0, 1920, 1040) << left << QRect(208, 82, 856, 958);
    QTest::newRow("1920 wide: right half") << QRect(0, 0, 1920, 1040) << right << QRect(1064, 82, 856, 958);
}

void ScreenKeysTest::place_besideTheDesk()
{
    QFETCH(QRect, available);
    QFETCH(int, half);
    QFETCH(QRect, placed);
    // The desk's side bar and menus are kept clear through these margins; they are reset to none
    // afterwards so later placements are not shifted.
    WindowPlace::keepDeskInView(QMargins(208, 52, 0, 0));
    QCOMPARE(WindowPlace::besideTheDesk(available, WindowPlace::Half(half), QSize(700, 400)), placed);
    WindowPlace::keepDeskInView({});
}

// A box locked while the screen is open leaves the Tab order, and comes back when unlocked.
void ScreenKeysTest::tab_passesOverBoxesWhileTheyAreReadOnly()
{
    auto* name = part<QLineEdit>("txtName");
    name->setReadOnly(true);
    part<QPushButton>("cmdSave")->setFocus();
    // Tab from Save wraps to the first box, and while txtName is read-only it is passed over to
    // txtNumber.
    QTest::keyClick(part<QPushButton>("cmdSave"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), part<QLineEdit>("txtNumber"));
    // Made writable again, txtName is reached by the same Tab, so the skipping follows the box's
    // state at each press.
    name->setReadOnly(false);
    part<QPushButton>("cmdSave")->setFocus();
    QTest::keyClick(part<QPushButton>("cmdSave"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), name);
}

QTEST_MAIN(ScreenKeysTest)
#include "test_screenkeys.moc"
