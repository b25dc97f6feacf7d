#include "shell/systrayicon.h"

#include "data/database.h"
#include "shell/shellactions.h"
#include "shell/toolkit/forms.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>

namespace
{
const QString kMainWindow = QStringLiteral("frmMDI");
constexpr int kToolTipField = 64; // characters, the terminating NUL included
} // namespace

SysTrayIcon::SysTrayIcon(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmSYSTRAYICON"));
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

QString SysTrayIcon::toolTipFor(const QString& hotelName)
{
    return (QStringLiteral("Vantora.  ") + hotelName).left(kToolTipField - 1);
}

bool SysTrayIcon::iconShown() const { return m_icon->isVisible(); }

bool SysTrayIcon::shownInNotificationArea()
{
    const auto* tray = qobject_cast<SysTrayIcon*>(Forms::find(QStringLiteral("frmSYSTRAYICON")));
    return tray && tray->iconShown();
}

// The menu comes with a right click (the icon's context menu); left and double clicks do nothing.
void SysTrayIcon::handleActivation(QSystemTrayIcon::ActivationReason reason) { Q_UNUSED(reason); }

void SysTrayIcon::buildMenu()
{
    m_menu = new QMenu(QStringLiteral("File"), this);
    m_menu->setObjectName(QStringLiteral("file"));
    const auto add = [this](const char* name, const char* caption, auto handler) {
        QAction* action = m_menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // A screen nobody registered is not offered as working.
    const auto addScreen = [this, add](const char* name, const char* caption, const char* formName) {
        const QString form = QString::fromLatin1(formName);
        const QString title = QString::fromLatin1(caption);
        add(name, caption, [this, form, title] { openScreen(form, title); })->setEnabled(Forms::isRegistered(form));
    };
    const auto separator
        = [this](const char* name) { m_menu->addSeparator()->setObjectName(QString::fromLatin1(name)); };

    addScreen("checkin", "CheckIn", "frmcheckIn");
    addScreen("checkout", "Checkout", "frmCheckOut");
    separator("se");
    addScreen("view", "View Status of Hotel", "frmStatus");
    add("logof", "LogOff", [this] { logOff(); });
    separator("ser");
    addScreen("ab", "About", "frmAbout");
    m_minimize = add("min", "Minimize Window", [this] { setMainWindowState(Qt::WindowMinimized); });
    m_maximize = add("max", "Maximize Window", [this] { setMainWindowState(Qt::WindowMaximized); });
    add("exit", "Exit", [this] { exitNow(); });
    connect(m_menu, &QMenu::aboutToShow, this, &SysTrayIcon::offerWindowItems);
}

// The two window items work only on a main window that is on screen: one hidden by "LogOff"
// comes back through a login, never through the tray.
void SysTrayIcon::offerWindowItems()
{
    const QWidget* mainWindow = Forms::find(kMainWindow);
    const bool shown = mainWindow && !mainWindow->isHidden();
    m_minimize->setEnabled(shown);
    m_maximize->setEnabled(shown);
}

void SysTrayIcon::openScreen(const QString& formName, const QString& refusalTitle)
{
    ShellActions::openScreen(formName, refusalTitle, false);
}

void SysTrayIcon::logOff()
{
    ShellActions::endSession();
    if (QWidget* mainWindow = Forms::find(kMainWindow))
        mainWindow->hide();
    Forms::showModeless(QStringLiteral("fmLogin"));
}

void SysTrayIcon::setMainWindowState(Qt::WindowState state)
{
    QWidget* mainWindow = Forms::find(kMainWindow);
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
