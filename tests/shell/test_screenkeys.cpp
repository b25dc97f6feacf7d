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
        save->setAutoDefault(false);
        form->addRow(QStringLiteral("Name"), name);
        form->addRow(QStringLiteral("Number"), number);
        form->addRow(save);
    }
};

template <class W> W* part(const char* name)
{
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
        AppSettings::useFile(m_dir.filePath(QStringLiteral("settings.ini")));
    }
    void init()
    {
        Forms::showModeless(QStringLiteral("frmKeys"));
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
    QTRY_COMPARE(pressed.size(), 1);
}

void ScreenKeysTest::enter_inABox_movesToTheNextBoxAndSavesNothing()
{
    QSignalSpy pressed(part<QPushButton>("cmdSave"), &QPushButton::clicked);
    part<QLineEdit>("txtName")->setFocus();
    QTest::keyClick(part<QLineEdit>("txtName"), Qt::Key_Return);
    QVERIFY(part<QLineEdit>("txtNumber")->hasFocus());
    QTest::keyClick(part<QLineEdit>("txtNumber"), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(part<QPushButton>("cmdSave")->hasFocus());
    QTest::qWait(200); // a press would be animated
    QCOMPARE(pressed.size(), 0);
}

void ScreenKeysTest::enter_inAWindowKeepingIt_isLeftToThatWindow()
{
    Keyboard::keepEnter(Forms::find(QStringLiteral("frmKeys")));
    part<QLineEdit>("txtName")->setFocus();
    QTest::keyClick(part<QLineEdit>("txtName"), Qt::Key_Return);
    QVERIFY(part<QLineEdit>("txtName")->hasFocus());
}

void ScreenKeysTest::place_isRememberedPerUser()
{
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    const QRect left(available.topLeft() + QPoint(40, 60), QSize(500, 300));
    Session::setCurrentUser(QStringLiteral("ANN"));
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
    Session::setCurrentUser({});
}

void ScreenKeysTest::place_offTheScreen_isBroughtWhollyOnIt()
{
    QWidget* form = Forms::find(QStringLiteral("frmKeys"));
    const QRect screen(0, 0, 1024, 768);
    form->setGeometry(900, 700, 1200, 300);
    WindowPlace::keepWithin(form, screen);
    QVERIFY2(screen.contains(form->frameGeometry()),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(form->x()).arg(form->y()).arg(form->width()).arg(form->height())));
    QCOMPARE(form->width(), 1024 - (form->frameGeometry().width() - form->geometry().width()));
}

QTEST_MAIN(ScreenKeysTest)
#include "test_screenkeys.moc"
