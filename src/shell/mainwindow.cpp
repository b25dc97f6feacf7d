#include "shell/mainwindow.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/installlayout.h"
#include "data/session.h"
#include "shell/accessrights.h"
#include "shell/entries.h"
#include "shell/shellactions.h"
#include "shell/shellscreens.h"
#include "shell/sidebar.h"
#include "shell/skins.h"
#include "shell/systrayicon.h"
#include "toolkit/forms.h"
#include "toolkit/keyboard.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/screen.h"
#include "toolkit/widgets.h"
#include "toolkit/windowplace.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMargins>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace
{

// The state of a lock key from the keyboard's indicator light, where the system exposes it.
std::optional<bool> lockKeyOn(const QString& led)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList found = leds.entryList({ QStringLiteral("*::") + led }, QDir::Dirs | QDir::System);
    if (found.isEmpty())
        return std::nullopt;
    bool on = false;
    for (const QString& entry : found) {
        QFile brightness(leds.filePath(entry + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly))
            return std::nullopt;
        on = on || brightness.readAll().trimmed().toInt() > 0;
    }
    return on;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(ShellScreens::kMainWindow);
    setWindowTitle(QStringLiteral("Vantora"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildStatusBar();
    m_panels[1]->setText(Formats::date(Clock::today()));
    openDatabaseForScreen(); // the window opens all the same: the hotel's details stay as last read

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHotelBand(central);
    layout->addWidget(central->findChild<QWidget*>(QStringLiteral("Picture1")));
    layout->addWidget(buildClientArea(central), 1);
    setCentralWidget(central);

    buildMenus();
    applyRights(Session::currentAccessType());
    // The windows worked beside this one open clear of its title, menus and side bar.
    constexpr int kTitleBar = 30;
    WindowPlace::keepDeskInView(QMargins(m_sideBar->width() + 8, kTitleBar + menuBar()->sizeHint().height(), 0, 0));

    auto* clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("statusTimer"));
    connect(clock, &QTimer::timeout, this, &MainWindow::refreshClockPanels);
    clock->start(1000);
    refreshClockPanels();
    showFullSize();
}

// Maximised; where no window manager maximises windows, the window still fills the screen.
void MainWindow::showFullSize()
{
    setGeometry(Screen::available());
    showMaximized();
}

QString MainWindow::picturePath() { return InstallLayout::sharedFilesFolder() + QStringLiteral("/Hotel.gif"); }

void MainWindow::buildHotelBand(QWidget* central)
{
    auto* band = new QWidget(central);
    band->setObjectName(QStringLiteral("Picture1"));
    band->setFixedHeight(121); // 1815 twips
    auto* bandLayout = new QVBoxLayout(band);
    const char* names[] = { "Label1", "Label2", "Label3" };
    for (int i = 0; i < 3; ++i) {
        m_hotelLabels[i] = Widgets::plainText(new QLabel(band));
        m_hotelLabels[i]->setObjectName(QString::fromLatin1(names[i]));
        bandLayout->addWidget(m_hotelLabels[i]);
    }
    m_hotelLabels[0]->setStyleSheet(QStringLiteral("color: #c00000; font-size: 24px; font-weight: bold;"));
    showHotelDetails();
}

// As last read from the database: at load, and again at each login (a restored backup may
// hold another hotel's details).
void MainWindow::showHotelDetails()
{
    m_hotelLabels[0]->setText(Database::CompanyName());
    m_hotelLabels[1]->setText(Database::CompanyAddress());
    m_hotelLabels[2]->setText(Database::CompanyPhone());
}

// The area under the band: the hotel picture as background (a plain one when the picture is
// missing or unreadable) and the side bar docked at its top left.
QWidget* MainWindow::buildClientArea(QWidget* central)
{
    auto* client = new QLabel(central);
    client->setObjectName(QStringLiteral("MDIClient"));
    client->setAlignment(Qt::AlignCenter);
    client->setBackgroundRole(QPalette::Dark);
    client->setAutoFillBackground(true);
    client->setMinimumSize(1, 1);
    const QPixmap picture(picturePath());
    if (!picture.isNull())
        client->setPixmap(picture);

    m_sideBar = new SideBar(client);
    m_sideBar->move(0, 0);
    m_sideBar->adjustSize();
    m_sideBar->show();
    return client;
}

void MainWindow::buildStatusBar()
{
    auto* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    const QString stored[]
        = { QStringLiteral("Active User"), QString(), QString(), QStringLiteral("NUM"), QStringLiteral("CAPS") };
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = Widgets::plainText(new QLabel(stored[i], bar));
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        bar->addPermanentWidget(m_panels[i], i == 0 ? 1 : 0);
    }
    m_notice = new QLabel(bar);
    m_notice->setObjectName(QStringLiteral("StatusNotice"));
    m_notice->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_notice->hide();
    bar->addWidget(m_notice, 2);
}

void MainWindow::showNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->setToolTip(Widgets::toolTip(text));
    m_notice->setVisible(!text.isEmpty());
}

void MainWindow::refreshClockPanels()
{
    m_panels[2]->setText(Formats::time(Clock::timeNow()));
    // Unknown lock states leave their panels as they are.
    if (const auto num = lockKeyOn(QStringLiteral("numlock")))
        m_panels[3]->setEnabled(*num);
    if (const auto caps = lockKeyOn(QStringLiteral("capslock")))
        m_panels[4]->setEnabled(*caps);
}

QLabel* MainWindow::statusPanel(int number) const
{
    return number >= 1 && number <= 5 ? m_panels[number - 1] : nullptr;
}

QMenu* MainWindow::addMenu(const QString& caption, const QString& name)
{
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* MainWindow::addEntry(QMenu* menu, const QString& caption, const QString& name)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

void MainWindow::addScreenEntry(
    QMenu* menu, const QString& caption, const QString& name, const QString& formName, const QKeySequence& key)
{
    QAction* action = addEntry(menu, caption, name);
    if (!key.isEmpty()) {
        // The desk's daily work, from whichever window of the program has the focus.
        action->setShortcut(key);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    connect(action, &QAction::triggered, this, [formName, caption] { ShellActions::openDeclared(formName, caption); });
    m_screenEntries.append({ action, formName });
}

// The entries the screens declared for the menu and the shell's own, by their order.
void MainWindow::fillMenu(QMenu* menu, const QVector<ShellEntries::Own>& own)
{
    const QString menuName = menu->objectName();
    const auto entryOf = [&menuName](const Forms::Declaration& declared) -> std::optional<Forms::Entry> {
        if (declared.menu != menuName)
            return std::nullopt;
        return declared.menuEntry;
    };
    for (const ShellEntries::Placed& placed : ShellEntries::place(entryOf, own)) {
        if (placed.screen)
            addScreenEntry(menu, placed.entry.caption, placed.entry.name, placed.screen->name, placed.entry.key);
        else if (placed.own.isSeparator())
            menu->addSeparator();
        else
            connect(addEntry(menu, placed.own.caption, placed.own.name), &QAction::triggered, this, placed.own.action);
    }
}

void MainWindow::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    m_guests = addMenu(QStringLiteral("&Guests"), QString::fromLatin1(Forms::Menu::Guests));
    fillMenu(m_guests);
    fillMenu(addMenu(QStringLiteral("&Search"), QString::fromLatin1(Forms::Menu::Search)));
    fillMenu(addMenu(QStringLiteral("View"), QString::fromLatin1(Forms::Menu::View)));
    fillMenu(addMenu(QStringLiteral("Reports"), QString::fromLatin1(Forms::Menu::Reports)));
    // Users and expenses; the hotel and its rooms; backups.
    m_admin = addMenu(QStringLiteral("Administrator"), QString::fromLatin1(Forms::Menu::Administrator));
    fillMenu(m_admin, { ShellEntries::separator(55), ShellEntries::separator(95) });
    buildToolMenus();
    Keyboard::giveMnemonics(menuBar());
}

void MainWindow::buildToolMenus()
{
    ShellEntries::Own calculator { 20, QStringLiteral("Calculator"), QStringLiteral("mnuUtiCal"),
        [] { ShellActions::startCalculator(QStringLiteral("calc.exe")); }, {}, 0 };
    ShellEntries::Own notepad { 30, QStringLiteral("Notepad"), QStringLiteral("mnuUtiNotepad"),
        [] { ShellActions::startNotepad(QStringLiteral("notepad.exe")); }, {}, 0 };
    fillMenu(addMenu(QStringLiteral("Utilities"), QString::fromLatin1(Forms::Menu::Utilities)),
        { ShellEntries::separator(15), calculator, notepad });

    QMenu* settings = addMenu(QStringLiteral("Settings"), QStringLiteral("set"));
    m_sideBarEntry = addEntry(settings, QStringLiteral("Side Bar"), QStringLiteral("sb"));
    m_sideBarEntry->setCheckable(true);
    m_sideBarEntry->setChecked(true);
    connect(m_sideBarEntry, &QAction::triggered, this, &MainWindow::toggleSideBar);
    connect(addEntry(settings, QStringLiteral("&Log Off"), QStringLiteral("mnuLogOff")), &QAction::triggered, this,
        &MainWindow::logOff);
    settings->addSeparator();
    buildSkinMenu(settings);

    fillMenu(addMenu(QStringLiteral("&Help"), QString::fromLatin1(Forms::Menu::Help)));

    QAction* exit = menuBar()->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &MainWindow::exitProgram);
}

void MainWindow::buildSkinMenu(QMenu* settings)
{
    QMenu* skins = settings->addMenu(QStringLiteral("Application Skin"));
    skins->setObjectName(QStringLiteral("appskin"));
    skins->menuAction()->setObjectName(QStringLiteral("appskin"));
    struct SkinEntry {
        const char* caption;
        const char* name;
        int skin;
    };
    const SkinEntry entries[] = { { "Default", "def", 0 }, { "XP Blue", "xpblue", 2 },
        { "Win Classic", "winclassic", 6 }, { "Mac Grey", "macgrey", 1 }, { "Light Violet", "liviolet", 4 },
        { "Light Brown", "lightbr", 5 }, { "Cool Green", "coolgreen", 3 } };
    for (const SkinEntry& entry : entries) {
        QAction* action = addEntry(skins, QString::fromLatin1(entry.caption), QString::fromLatin1(entry.name));
        const int skin = entry.skin;
        connect(action, &QAction::triggered, this, [skin] { ApplySkin(skin); });
    }
}

// Every login decides every gated entry from its own access type, so nobody inherits the rights
// of the user before, and an entry whose screen is not part of the program never looks working.
void MainWindow::applyRights(const QString& accessType)
{
    for (const ScreenEntry& entry : std::as_const(m_screenEntries))
        entry.action->setEnabled(AccessRights::canOpen(accessType, entry.formName));
    const bool guests = AccessRights::grants(accessType, AccessRights::Area::Guests);
    m_guests->setEnabled(guests);
    m_guests->menuAction()->setEnabled(guests);
    const bool admin = AccessRights::grants(accessType, AccessRights::Area::Administrator);
    m_admin->setEnabled(admin);
    m_admin->menuAction()->setEnabled(admin);
}

void MainWindow::applyLogin(const QString& user, const QString& accessType)
{
    m_panels[0]->setText(user.isEmpty() ? QStringLiteral("Active User") : QStringLiteral("User Name :- ") + user);
    showHotelDetails();
    applyRights(accessType);
    m_sideBar->applyLogin(user);
    // A log-off from the tray icon hid the window; the next user gets it back.
    if (AccessRights::isKnownType(accessType) && isHidden())
        showFullSize();
}

void MainWindow::toggleSideBar()
{
    m_sideBar->setHidden(!m_sideBar->isHidden());
    m_sideBarEntry->setChecked(true);
}

void MainWindow::logOff()
{
    if (!Messages::askYesNo(QStringLiteral("Are you sure you want to Log Off?")))
        return;
    ShellActions::logOff(ShellActions::MainWindowAtLogOff::Closed);
}

void MainWindow::exitProgram()
{
    if (Messages::show(QStringLiteral("Are You Sure ?"), QStringLiteral("Warning"), QMessageBox::Information,
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    ShellActions::leaveProgram();
}

// Closing the window leaves the program running in its tray icon. Where the desktop has no
// notification area nothing would be left to reach it, so closing then ends the program.
void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (!SysTrayIcon::shownInNotificationArea())
        ShellActions::leaveProgram();
}
