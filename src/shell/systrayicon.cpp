#include "shell/systrayicon.h"

#include "data/database.h"
#include "data/textrules.h"
#include "shell/entries.h"
#include "shell/shellactions.h"
#include "shell/shellscreens.h"
#include "toolkit/forms.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>

namespace
{
constexpr int kToolTipField = 64; // characters, the terminating NUL included
} // namespace

SysTrayIcon::SysTrayIcon(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(ShellScreens::kTray);
    setWindowTitle(QStringLiteral("Form1"));
    auto* hook = new QWidget(this);
    hook->setObjectName(QStringLiteral("picHook"));

    buildMenu();
    const QIcon programIcon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                                  : QApplication::windowIcon();
    m_icon = new QSystemTrayIcon(programIcon, this);
    m_icon->setObjectName(QStringLiteral("trayIcon"));
    m_icon->setToolTip(toolTipFor(Database::CompanyName()));
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, &SysTrayIcon::handleActivation);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_icon->show();
}

SysTrayIcon::~SysTrayIcon() { m_icon->hide(); }

// The notification area shows one line: a break or a turning mark in the name would show there as
// it does on a receipt. Cut between two characters, never inside one.
QString SysTrayIcon::toolTipFor(const QString& hotelName)
{
    const QString text = QStringLiteral("Vantora.  ") + TextRules::printable(hotelName);
    QString kept = text.left(kToolTipField - 1);
    if (kept.size() < text.size() && kept.back().isHighSurrogate())
        kept.chop(1);
    return kept;
}

bool SysTrayIcon::iconShown() const { return m_icon->isVisible(); }

bool SysTrayIcon::shownInNotificationArea()
{
    const auto* tray = qobject_cast<SysTrayIcon*>(Forms::find(ShellScreens::kTray));
    return tray && tray->iconShown();
}

// The menu comes with a right click (the icon's context menu); left and double clicks do nothing.
void SysTrayIcon::handleActivation(QSystemTrayIcon::ActivationReason reason) { Q_UNUSED(reason); }

void SysTrayIcon::buildMenu()
{
    m_menu = new QMenu(QStringLiteral("File"), this);
    m_menu->setObjectName(QStringLiteral("file"));
    const QVector<ShellEntries::Own> own {
        ShellEntries::separator(25, QStringLiteral("se")),
        { 40, QStringLiteral("LogOff"), QStringLiteral("logof"), [this] { logOff(); }, {}, 0 },
        ShellEntries::separator(45, QStringLiteral("ser")),
        { 60, QStringLiteral("Minimize Window"), QStringLiteral("min"),
            [this] { setMainWindowState(Qt::WindowMinimized); }, {}, 0 },
        { 70, QStringLiteral("Maximize Window"), QStringLiteral("max"),
            [this] { setMainWindowState(Qt::WindowMaximized); }, {}, 0 },
        { 80, QStringLiteral("Exit"), QStringLiteral("exit"), [this] { exitNow(); }, {}, 0 },
    };
    const auto entryOf = [](const Forms::Declaration& declared) { return declared.tray; };
    for (const ShellEntries::Placed& placed : ShellEntries::place(entryOf, own)) {
        if (!placed.screen && placed.own.isSeparator()) {
            m_menu->addSeparator()->setObjectName(placed.own.name);
            continue;
        }
        const QString name = placed.screen ? placed.entry.name : placed.own.name;
        QAction* action = m_menu->addAction(placed.screen ? placed.entry.caption : placed.own.caption);
        action->setObjectName(name);
        if (placed.screen) {
            const QString form = placed.screen->name;
            const QString title = placed.entry.caption;
            connect(action, &QAction::triggered, this, [this, form, title] { openScreen(form, title); });
        } else {
            connect(action, &QAction::triggered, this, placed.own.action);
        }
        if (name == QLatin1String("min"))
            m_minimize = action;
        else if (name == QLatin1String("max"))
            m_maximize = action;
    }
    connect(m_menu, &QMenu::aboutToShow, this, &SysTrayIcon::offerWindowItems);
}

// The two window items work only on a main window that is on screen: one hidden by "LogOff"
// comes back through a login, never through the tray.
void SysTrayIcon::offerWindowItems()
{
    const QWidget* mainWindow = Forms::find(ShellScreens::kMainWindow);
    const bool shown = mainWindow && !mainWindow->isHidden();
    m_minimize->setEnabled(shown);
    m_maximize->setEnabled(shown);
}

void SysTrayIcon::openScreen(const QString& formName, const QString& refusalTitle)
{
    ShellActions::openScreen(formName, refusalTitle, false);
}

void SysTrayIcon::logOff() { ShellActions::logOff(ShellActions::MainWindowAtLogOff::Hidden); }

void SysTrayIcon::setMainWindowState(Qt::WindowState state)
{
    QWidget* mainWindow = Forms::find(ShellScreens::kMainWindow);
    if (!mainWindow || mainWindow->isHidden()) // logged off: showing it would skip the login
        return;
    if (state == Qt::WindowMinimized)
        mainWindow->showMinimized();
    else
        mainWindow->showMaximized();
}

// Ends at once: no question and no user-log row.
void SysTrayIcon::exitNow()
{
    m_icon->hide();
    ShellActions::endProgram();
}
