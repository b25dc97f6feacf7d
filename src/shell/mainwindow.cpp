#include "shell/mainwindow.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/installlayout.h"
#include "data/session.h"
#include "shell/accessrights.h"
#include "shell/shellactions.h"
#include "shell/sidebar.h"
#include "shell/skins.h"
#include "shell/systrayicon.h"
#include "shell/toolkit/forms.h"
#include "shell/toolkit/keyboard.h"
#include "shell/toolkit/messages.h"
#include "shell/toolkit/opendatabase.h"
#include "shell/toolkit/screen.h"
#include "shell/toolkit/widgets.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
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

// The screens a visit to the about box closes.
const char* const kClosedByAbout[] = { "frmcheckIn", "frmCheckOut", "frmCharges", "frmStatus", "frmChangePassword",
    "frmSearchGuest", "frmEditGuest", "frmChangeRate" };

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Vantora"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildStatusBar();
    m_panels[1]->setText(Formats::longDate(Clock::today()));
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
    m_notice->setToolTip(text);
    m_notice->setVisible(!text.isEmpty());
}

void MainWindow::refreshClockPanels()
{
    m_panels[2]->setText(Formats::longTime(Clock::timeNow()));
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

void MainWindow::addScreenEntry(QMenu* menu, const QString& caption, const QString& name, const QString& formName)
{
    QAction* action = addEntry(menu, caption, name);
    connect(action, &QAction::triggered, this, [formName, caption] { ShellActions::openScreen(formName, caption); });
    m_screenEntries.append({ action, formName });
}

void MainWindow::addChiefEntry(
    QMenu* menu, const QString& caption, const QString& name, const QString& formName, const QString& refusalTitle)
{
    QAction* action = addEntry(menu, caption, name);
    connect(action, &QAction::triggered, this,
        [formName, refusalTitle] { ShellActions::openChiefScreen(formName, refusalTitle); });
    m_screenEntries.append({ action, formName });
}

void MainWindow::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    buildDailyMenus();
    buildAdminMenu();
    buildToolMenus();
    giveFunctionKeys();
    Keyboard::giveMnemonics(menuBar());
}

// The desk's daily work, from whichever window of the program has the focus.
void MainWindow::giveFunctionKeys()
{
    const std::pair<const char*, QKeySequence> keys[]
        = { { "mnuGuCheckIn", QKeySequence(Qt::Key_F2) }, { "mnuGuCheckOut", QKeySequence(Qt::Key_F3) },
              { "Res", QKeySequence(Qt::Key_F4) }, { "mnuRoomChart", QKeySequence(Qt::Key_F5) },
              { "mnuToday", QKeySequence(Qt::Key_F6) }, { "mnuSrchGuest", QKeySequence(QKeySequence::Find) } };
    for (const auto& [name, key] : keys) {
        if (auto* action = menuBar()->findChild<QAction*>(QString::fromLatin1(name))) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
    }
}

void MainWindow::buildDailyMenus()
{
    m_guests = addMenu(QStringLiteral("&Guests"), QStringLiteral("mnuGuests"));
    addScreenEntry(m_guests, QStringLiteral("Reservations"), QStringLiteral("Res"), QStringLiteral("frmreservations"));
    addScreenEntry(m_guests, QStringLiteral("Reservations List"), QStringLiteral("mnuReservationList"),
        QStringLiteral("frmReservationList"));
    addScreenEntry(m_guests, QStringLiteral("CheckIn"), QStringLiteral("mnuGuCheckIn"), QStringLiteral("frmcheckIn"));
    addScreenEntry(m_guests, QStringLiteral("Edit Entry"), QStringLiteral("mnuGuEdit"), QStringLiteral("frmEditGuest"));
    addScreenEntry(
        m_guests, QStringLiteral("CheckOut"), QStringLiteral("mnuGuCheckOut"), QStringLiteral("frmCheckOut"));

    QMenu* search = addMenu(QStringLiteral("&Search"), QStringLiteral("mnuSrch"));
    addScreenEntry(
        search, QStringLiteral("Current Status"), QStringLiteral("CurStatus"), QStringLiteral("frmCurrentRoomStatus"));
    addScreenEntry(
        search, QStringLiteral("Reservaion Status"), QStringLiteral("ResStatus"), QStringLiteral("frmReserveStatus"));
    addScreenEntry(search, QStringLiteral("Guest"), QStringLiteral("mnuSrchGuest"), QStringLiteral("frmSearchGuest"));

    QMenu* view = addMenu(QStringLiteral("View"), QStringLiteral("mnuView"));
    addScreenEntry(view, QStringLiteral("Charges"), QStringLiteral("mnuViewCharges"), QStringLiteral("frmCharges"));
    addScreenEntry(view, QStringLiteral("Room Chart"), QStringLiteral("mnuRoomChart"), QStringLiteral("frmRoomChart"));
    addScreenEntry(view, QStringLiteral("Today"), QStringLiteral("mnuToday"), QStringLiteral("frmToday"));
    addScreenEntry(
        view, QStringLiteral("Housekeeping"), QStringLiteral("mnuHousekeeping"), QStringLiteral("frmHousekeeping"));

    QMenu* reports = addMenu(QStringLiteral("Reports"), QStringLiteral("mnuReports"));
    addScreenEntry(
        reports, QStringLiteral("Account"), QStringLiteral("mnuAccountReport"), QStringLiteral("frmAccountReport"));
}

// Every entry but "Expenses" opens only for the user "CHIEF".
void MainWindow::buildAdminMenu()
{
    m_admin = addMenu(QStringLiteral("Administrator"), QStringLiteral("admin"));
    addChiefEntry(m_admin, QStringLiteral("Add User"), QStringLiteral("adduser"), QStringLiteral("frmAddUser"),
        QStringLiteral("Add User"));
    addChiefEntry(m_admin, QStringLiteral("Remove User"), QStringLiteral("mnuRemoveUser"),
        QStringLiteral("frmRemoveUser"), QStringLiteral("Remove User"));
    addChiefEntry(m_admin, QStringLiteral("View Users"), QStringLiteral("viewus"), QStringLiteral("frmViewUsers"),
        QStringLiteral("View User"));
    addChiefEntry(m_admin, QStringLiteral("Activity Log"), QStringLiteral("mnuActivityLog"),
        QStringLiteral("frmActivityLog"), QStringLiteral("Activity Log"));
    addScreenEntry(m_admin, QStringLiteral("Expenses"), QStringLiteral("payment"), QStringLiteral("frmGuestPayment"));
    m_admin->addSeparator();
    addChiefEntry(m_admin, QStringLiteral("Company Info"), QStringLiteral("comp"), QStringLiteral("frmCompany"),
        QStringLiteral("Company Info"));
    addChiefEntry(m_admin, QStringLiteral("Add/Remove Room Type"), QStringLiteral("mnuUtiChangeCharges"),
        QStringLiteral("frmChangeRate"), QStringLiteral("Change Charges"));
    addChiefEntry(m_admin, QStringLiteral("Add New Room"), QStringLiteral("mnuaddroom"), QStringLiteral("frmNewRoom"),
        QStringLiteral("New Room"));
    addChiefEntry(m_admin, QStringLiteral("Remove Room"), QStringLiteral("RemoveUs"), QStringLiteral("frmRemoveRoom"),
        QStringLiteral("Remove Room"));
    m_admin->addSeparator();
    addChiefEntry(m_admin, QStringLiteral("Backup Database"), QStringLiteral("backup"), QStringLiteral("frmBackup"),
        QStringLiteral("BackUp Database"));
    addChiefEntry(m_admin, QStringLiteral("Restore Backup"), QStringLiteral("mnuRestore"), QStringLiteral("frmRestore"),
        QStringLiteral("Restore Backup"));
}

void MainWindow::buildToolMenus()
{
    QMenu* utilities = addMenu(QStringLiteral("Utilities"), QStringLiteral("mnuUtilities"));
    addScreenEntry(utilities, QStringLiteral("Change Password"), QStringLiteral("mnuUtiChangePass"),
        QStringLiteral("frmChangePassword"));
    utilities->addSeparator();
    connect(addEntry(utilities, QStringLiteral("Calculator"), QStringLiteral("mnuUtiCal")), &QAction::triggered, this,
        [] { ShellActions::startCalculator(QStringLiteral("calc.exe")); });
    connect(addEntry(utilities, QStringLiteral("Notepad"), QStringLiteral("mnuUtiNotepad")), &QAction::triggered, this,
        [] { ShellActions::startNotepad(QStringLiteral("notepad.exe")); });

    QMenu* settings = addMenu(QStringLiteral("Settings"), QStringLiteral("set"));
    m_sideBarEntry = addEntry(settings, QStringLiteral("Side Bar"), QStringLiteral("sb"));
    m_sideBarEntry->setCheckable(true);
    m_sideBarEntry->setChecked(true);
    connect(m_sideBarEntry, &QAction::triggered, this, &MainWindow::toggleSideBar);
    connect(addEntry(settings, QStringLiteral("&Log Off"), QStringLiteral("mnuLogOff")), &QAction::triggered, this,
        &MainWindow::logOff);
    settings->addSeparator();
    buildSkinMenu(settings);

    QMenu* help = addMenu(QStringLiteral("&Help"), QStringLiteral("mnuHelp"));
    QAction* about = addEntry(help, QStringLiteral("About"), QStringLiteral("mnuHelpAbout"));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
    m_screenEntries.append({ about, QStringLiteral("frmAbout") });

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
    ShellActions::endSession();
    // Unloaded once this menu's handler has returned; the next login loads a fresh window.
    hide();
    deleteLater();
    Forms::showModeless(QStringLiteral("fmLogin"));
}

void MainWindow::showAbout()
{
    Forms::showModeless(QStringLiteral("frmAbout"));
    for (const char* name : kClosedByAbout)
        Forms::unload(QString::fromLatin1(name));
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
