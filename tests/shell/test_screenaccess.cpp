#include "app/allscreens.h"
#include "data/session.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/keyboard.h"
#include "toolkit/messages.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <memory>

namespace
{

// Windows that are no screen the clerk works in: they come and go on their own.
const QStringList kNotScreens = { "frmSplash", "frmWelcome", "frmSYSTRAYICON" };

// What Tab may land on: shown, enabled, taking the focus by Tab, and in the screen's own window.
bool tabStop(const QWidget* widget, const QWidget* form)
{
    return widget->window() == form && widget->isVisibleTo(form) && widget->isEnabled()
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy();
}

QList<QWidget*> tabStops(QWidget* form)
{
    QList<QWidget*> stops;
    for (QWidget* widget : form->findChildren<QWidget*>())
        if (tabStop(widget, form))
            stops << widget;
    return stops;
}

QString describe(const QWidget* widget)
{
    return QStringLiteral("%1 (%2)").arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
}

// The Alt keys already taken on the screen by what is no button: the menus of its bar, the labels
// of its boxes.
QHash<QChar, QString> altKeysOfMenusAndLabels(QWidget* form)
{
    QHash<QChar, QString> taken;
    if (auto* window = qobject_cast<QMainWindow*>(form))
        for (QAction* menu : window->menuBar()->actions())
            if (const QChar key = Keyboard::mnemonicOf(menu->text()); !key.isNull())
                taken.insert(key, QStringLiteral("menu ") + menu->objectName());
    for (QLabel* label : form->findChildren<QLabel*>())
        if (const QChar key = Keyboard::mnemonicOf(label->text()); label->buddy() && !key.isNull())
            taken.insert(key, describe(label));
    return taken;
}

// The name a screen reader says for the control. On Linux a list's own name is the entry shown and
// its label comes as a relation: the name the screen gave it, else its label's, is what names it.
QString nameSaid(QWidget* widget)
{
    if (!widget->accessibleName().trimmed().isEmpty())
        return widget->accessibleName().trimmed();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return {};
    const auto labels = face->relations(QAccessible::Label);
    for (const auto& [label, relation] : labels)
        if (!label->text(QAccessible::Name).trimmed().isEmpty())
            return label->text(QAccessible::Name).trimmed();
    return face->text(QAccessible::Name).trimmed();
}

// What the control holds now: the text typed or shown, the entry chosen.
QString valueShown(QWidget* widget)
{
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return box->currentText();
    if (auto* box = qobject_cast<QLineEdit*>(widget))
        return box->text();
    if (auto* box = qobject_cast<QAbstractSpinBox*>(widget))
        return box->text();
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        return view->currentIndex().data().toString();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Value) : QString();
}

// Why the name says nothing of what the control is for; empty when it does. Its own value tells
// only what was chosen or typed ("Ledger"); a word that joins two labels ("to") names nothing.
QString namingFault(QWidget* widget)
{
    static const QStringList joiningWords { "to", "from", "and", "or", "of", "by", "at", "on", "in", "for", "until",
        "till", "with", "-" };
    QString name = nameSaid(widget);
    if (name.endsWith(QLatin1Char(':')))
        name = name.chopped(1).trimmed();
    const QString value = valueShown(widget).trimmed();
    if (name.isEmpty())
        return QStringLiteral("no name");
    if (!value.isEmpty() && name.compare(value, Qt::CaseInsensitive) == 0)
        return QStringLiteral("named only by its value \"%1\"").arg(name);
    if (joiningWords.contains(name, Qt::CaseInsensitive))
        return QStringLiteral("named only \"%1\"").arg(name);
    return {};
}

} // namespace

class TestScreenAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyScreen_focusableControlsHaveNames_data() { everyScreen_data(); }
    void everyScreen_focusableControlsHaveNames();
    void everyScreen_tabGoesRoundEveryControl_data() { everyScreen_data(); }
    void everyScreen_tabGoesRoundEveryControl();
    void everyScreen_buttonsHaveTheirOwnAltKeys_data() { everyScreen_data(); }
    void everyScreen_buttonsHaveTheirOwnAltKeys();
    void everyScreen_noTableKeepsTab_data() { everyScreen_data(); }
    void everyScreen_noTableKeepsTab();
    void everyScreen_fitsA1024By768Screen_data() { everyScreen_data(); }
    void everyScreen_fitsA1024By768Screen();
    void besideWindows_fitRightOfTheSideBarOnA1024By768Screen_data();
    void besideWindows_fitRightOfTheSideBarOnA1024By768Screen();
    void functionKeys_openTheDesksScreens_data();
    void functionKeys_openTheDesksScreens();
    void everyScreenTest_visitedEveryDeclaredScreen();

private:
    static void everyScreen_data();
    QWidget* open(const QString& name);
    QWidget* openScreenOfRow();

    std::unique_ptr<TestDatabase> m_db;
    QHash<QByteArray, QSet<QString>> m_visited; // by every-screen test, the screens it opened
};

void TestScreenAccess::initTestCase()
{
    registerAllScreens();
    Forms::setModalBlocking(false);
}

void TestScreenAccess::init()
{
    m_db = std::make_unique<TestDatabase>();
    Session::setCurrentUser(QString::fromLatin1(Session::kChief));
    Session::setCurrentAccessType(QString::fromLatin1(Session::kAdministrator));
}

void TestScreenAccess::cleanup()
{
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

void TestScreenAccess::everyScreen_data()
{
    QTest::addColumn<QString>("name");
    QStringList names;
    for (const Forms::Declaration* declared : Forms::declarations())
        if (!kNotScreens.contains(declared->name))
            names << declared->name;
    names.sort();
    for (const QString& name : std::as_const(names))
        QTest::newRow(qPrintable(name)) << name;
}

QWidget* TestScreenAccess::open(const QString& name)
{
    QWidget* form = Forms::load(name);
    if (!form)
        return nullptr;
    form->show();
    QApplication::setActiveWindow(form);
    return form;
}

// The screen of the row, opened, and noted as visited by the test running.
QWidget* TestScreenAccess::openScreenOfRow()
{
    QFETCH(QString, name);
    m_visited[QTest::currentTestFunction()].insert(name);
    return open(name);
}

void TestScreenAccess::everyScreen_focusableControlsHaveNames()
{
    QWidget* form = openScreenOfRow();
    QVERIFY(form);
    QStringList faults;
    QHash<QString, QString> listsByName; // two lists of one name cannot be told apart
    for (QWidget* widget : tabStops(form)) {
        if (const QString fault = namingFault(widget); !fault.isEmpty())
            faults << describe(widget) + QStringLiteral(": ") + fault;
        if (!qobject_cast<QAbstractItemView*>(widget))
            continue;
        const QString name = nameSaid(widget);
        if (listsByName.contains(name))
            faults << QStringLiteral("%1 and %2: both named \"%3\"").arg(listsByName[name], describe(widget), name);
        listsByName.insert(name, describe(widget));
    }
    QVERIFY2(
        faults.isEmpty(), qPrintable(form->objectName() + QStringLiteral(": ") + faults.join(QStringLiteral(", "))));
}

void TestScreenAccess::everyScreen_tabGoesRoundEveryControl()
{
    QWidget* form = openScreenOfRow();
    QVERIFY(form);
    const QList<QWidget*> stops = tabStops(form);
    if (stops.isEmpty())
        return;
    QWidget* first = form;
    do
        first = first->nextInFocusChain();
    while (!stops.contains(first) && first != form);
    QVERIFY(first != form);
    first->setFocus(Qt::TabFocusReason);
    QCOMPARE(form->focusWidget(), first);

    // A date box takes a Tab for each of its day, month and year before the focus moves on.
    QSet<QWidget*> reached { first };
    bool left = stops.size() == 1; // a screen of one button: Tab stays on it
    bool cameBack = false;
    for (int presses = 0; presses <= stops.size() * 4 + 4 && !cameBack; ++presses) {
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        left = left || form->focusWidget() != first;
        cameBack = left && form->focusWidget() == first;
        reached.insert(form->focusWidget());
    }
    QVERIFY2(cameBack, qPrintable(QStringLiteral("Tab stays at ") + describe(form->focusWidget())));
    QStringList missed;
    for (QWidget* widget : stops)
        if (!reached.contains(widget))
            missed << describe(widget);
    QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("never reached: ") + missed.join(QStringLiteral(", "))));
}

// Every button the clerk presses has an Alt key, and no other button or box label of its screen
// has the same one. The side bar's entries are the menus' entries again, reached by Alt through
// the menus.
void TestScreenAccess::everyScreen_buttonsHaveTheirOwnAltKeys()
{
    QWidget* form = openScreenOfRow();
    QVERIFY(form);
    QHash<QChar, QString> taken = altKeysOfMenusAndLabels(form);
    const QWidget* sideBar = form->findChild<QWidget*>(QStringLiteral("frmsidebar"));
    QStringList faults;
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        if (button->window() != form || (sideBar && sideBar->isAncestorOf(button)))
            continue;
        const QChar key = Keyboard::mnemonicOf(button->text());
        if (key.isNull())
            faults << describe(button) + QStringLiteral(" has no Alt key");
        else if (taken.contains(key))
            faults << QStringLiteral("%1 shares Alt+%2 with %3").arg(describe(button), key.toUpper(), taken[key]);
        else
            taken.insert(key, describe(button));
    }
    QVERIFY2(
        faults.isEmpty(), qPrintable(form->objectName() + QStringLiteral(": ") + faults.join(QStringLiteral(", "))));
}

void TestScreenAccess::everyScreen_noTableKeepsTab()
{
    QWidget* form = openScreenOfRow();
    QVERIFY(form);
    for (QAbstractItemView* view : form->findChildren<QAbstractItemView*>()) {
        if (!tabStop(view, form))
            continue;
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY2(form->focusWidget() != view, qPrintable(describe(view)));
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(form->focusWidget() != view, qPrintable(describe(view)));
    }
}

// What a screen asks for at least fits the smallest screen the desk is used on.
void TestScreenAccess::everyScreen_fitsA1024By768Screen()
{
    QWidget* form = openScreenOfRow();
    QVERIFY(form);
    if (qobject_cast<QMainWindow*>(form))
        return; // fills whatever screen it is on
    const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize());
    QVERIFY2(least.width() <= 1024 && least.height() <= 768 - 40,
        qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
}

void TestScreenAccess::besideWindows_fitRightOfTheSideBarOnA1024By768Screen_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("room chart") << "frmRoomChart";
    QTest::newRow("today") << "frmToday";
}

// The windows worked beside the main window leave its side bar (200 wide) in view.
void TestScreenAccess::besideWindows_fitRightOfTheSideBarOnA1024By768Screen()
{
    QFETCH(QString, name);
    QWidget* form = open(name);
    QVERIFY(form);
    QVERIFY2(
        form->minimumSizeHint().width() <= 1024 - 208, qPrintable(QString::number(form->minimumSizeHint().width())));
}

void TestScreenAccess::functionKeys_openTheDesksScreens_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opens");
    const int none = Qt::NoModifier;
    QTest::newRow("main window F2") << "frmMDI" << int(Qt::Key_F2) << none << "frmcheckIn";
    QTest::newRow("main window F3") << "frmMDI" << int(Qt::Key_F3) << none << "frmCheckOut";
    QTest::newRow("main window F4") << "frmMDI" << int(Qt::Key_F4) << none << "frmreservations";
    QTest::newRow("main window F5") << "frmMDI" << int(Qt::Key_F5) << none << "frmRoomChart";
    QTest::newRow("main window F6") << "frmMDI" << int(Qt::Key_F6) << none << "frmToday";
    QTest::newRow("main window F7") << "frmMDI" << int(Qt::Key_F7) << none << "frmFolio";
    QTest::newRow("main window Ctrl+F") << "frmMDI" << int(Qt::Key_F) << int(Qt::ControlModifier) << "frmSearchGuest";
    // The chart and Today stay open beside the desk's other work.
    QTest::newRow("room chart F2") << "frmRoomChart" << int(Qt::Key_F2) << none << "frmcheckIn";
    QTest::newRow("today F3") << "frmToday" << int(Qt::Key_F3) << none << "frmCheckOut";
    QTest::newRow("today F5") << "frmToday" << int(Qt::Key_F5) << none << "frmRoomChart";
}

void TestScreenAccess::functionKeys_openTheDesksScreens()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, opens);
    QVERIFY(open(QStringLiteral("frmMDI")));
    QWidget* window = from == QLatin1String("frmMDI") ? Forms::find(from) : open(from);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(!Forms::isLoaded(opens));
    QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(Forms::isLoaded(opens));
    QVERIFY(Forms::find(opens)->isVisible());
    if (from != QLatin1String("frmMDI"))
        QVERIFY(Forms::find(from)->isVisible());
}

// Every test named everyScreen_ went through every screen declared, but the windows that are no
// screen, so that a subsystem's screens cannot be left out of them. It needs the whole run.
void TestScreenAccess::everyScreenTest_visitedEveryDeclaredScreen()
{
    QStringList declared;
    for (const Forms::Declaration* declaration : Forms::declarations())
        declared << declaration->name;
    for (const QString& name : kNotScreens)
        QVERIFY2(declared.removeAll(name) == 1, qPrintable(name + QStringLiteral(" is declared no more")));
    QVERIFY(!declared.isEmpty());
    QStringList tests;
    for (int i = metaObject()->methodOffset(); i < metaObject()->methodCount(); ++i) {
        const QByteArray test = metaObject()->method(i).name();
        if (test.startsWith("everyScreen_") && !test.endsWith("_data"))
            tests << QString::fromLatin1(test);
    }
    QVERIFY(tests.contains(QStringLiteral("everyScreen_fitsA1024By768Screen")));
    for (const QString& test : std::as_const(tests)) {
        const QSet<QString> visited = m_visited.value(test.toLatin1());
        QStringList missed;
        for (const QString& name : std::as_const(declared))
            if (!visited.contains(name))
                missed << name;
        QVERIFY2(
            missed.isEmpty(), qPrintable(test + QStringLiteral(" never opened ") + missed.join(QStringLiteral(", "))));
    }
}

QTEST_MAIN(TestScreenAccess)
#include "test_screenaccess.moc"
