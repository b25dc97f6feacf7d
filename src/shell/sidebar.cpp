#include "shell/sidebar.h"

#include "data/clock.h"
#include "data/formats.h"
#include "data/session.h"
#include "shell/shellactions.h"
#include "shell/toolkit/forms.h"
#include "shell/toolkit/messages.h"
#include "shell/toolkit/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

SideBar::SideBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmsidebar"));
    setWindowTitle(QStringLiteral("Side Bar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // Its own colours, whatever the surface it is docked on (which decides the text's role otherwise).
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setStyleSheet(
        QStringLiteral("#frmsidebar { background: #3a3a3a; } #frmsidebar QLabel { color: #f0f0f0; }"
                       "#frmsidebar QLabel:disabled { color: #8a8a8a; }"
                       "#frmsidebar QGroupBox { color: #f0f0f0; }"
                       "#frmsidebar QPushButton { color: #f0f0f0; border: 1px solid transparent; text-align: left;"
                       " padding: 1px 2px; }"
                       "#frmsidebar QPushButton:disabled { color: #8a8a8a; }"
                       "#frmsidebar QPushButton:focus { border: 1px dotted #f0f0f0; }"
                       "#frmsidebar #lblCaption { background: #1f4e79; padding: 2px 4px; font-weight: bold; }"));

    auto* caption = new QLabel(QStringLiteral("Side Bar"), this);
    caption->setObjectName(QStringLiteral("lblCaption"));
    auto* heading = new QLabel(QStringLiteral("PICK A TASK"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; padding-top: 4px;"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    addScreenShortcut(grid, "Check In", "Label6", "Image4", QStyle::SP_ArrowRight, "frmcheckIn");
    addScreenShortcut(grid, "Check Out", "Label7", "Image5", QStyle::SP_ArrowLeft, "frmCheckOut");
    addScreenShortcut(grid, "Search Guest", "Label8", "Image6", QStyle::SP_FileDialogContentsView, "frmSearchGuest");
    addShortcut(
        grid, "Remove a Room", "Label9", "Image7", QStyle::SP_TrashIcon, "frmRemoveRoom", [this] { removeRoom(); });
    addScreenShortcut(
        grid, "Expense Entry", "Label24", "Image19", QStyle::SP_FileDialogDetailedView, "frmGuestPayment");
    addScreenShortcut(
        grid, "Make Reservation", "Label22", "Image17", QStyle::SP_FileDialogNewFolder, "frmreservations");
    addScreenShortcut(grid, "Reservations List", "lblReservationList", "imgReservationList",
        QStyle::SP_FileDialogDetailedView, "frmReservationList");
    addScreenShortcut(
        grid, "Reservation Status", "ReserveStatus", "Image3", QStyle::SP_FileDialogInfoView, "frmReserveStatus");
    addScreenShortcut(
        grid, "Current Status", "lblCurrentStatus", "Image8", QStyle::SP_ComputerIcon, "frmCurrentRoomStatus");
    addScreenShortcut(grid, "Account Report", "Label20", "Image15", QStyle::SP_FileIcon, "frmAccountReport");
    addScreenShortcut(
        grid, "Room Chart", "lblRoomChart", "imgRoomChart", QStyle::SP_FileDialogListView, "frmRoomChart");
    addScreenShortcut(grid, "Today", "lblToday", "imgToday", QStyle::SP_MessageBoxInformation, "frmToday");
    addScreenShortcut(
        grid, "Housekeeping", "lblHousekeeping", "imgHousekeeping", QStyle::SP_DialogApplyButton, "frmHousekeeping");
    addShortcut(grid, "Calculator", "Label12", "Image10", QStyle::SP_DesktopIcon, {},
        [] { ShellActions::startCalculator(QStringLiteral("calc.exe")); });
    addShortcut(grid, "Notepad", "Label13", "Image11", QStyle::SP_FileLinkIcon, {},
        [] { ShellActions::startNotepad(QStringLiteral("notepad")); });
    addScreenShortcut(grid, "Change Password", "Label14", "Image12", QStyle::SP_DialogResetButton, "frmChangePassword");
    addShortcut(grid, "Log Off", "Label15", "Image13", QStyle::SP_BrowserReload, {}, [this] { logOff(); });
    addShortcut(grid, "Exit", "Label16", "Image14", QStyle::SP_DialogCloseButton, {}, [this] { exitProgram(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(caption);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(heading);
    body->addLayout(grid);
    body->addSpacing(6);
    body->addWidget(buildUserFrame());
    body->addWidget(buildTodayFrame());
    layout->addLayout(body);
    setFixedWidth(200);

    applyLogin(Session::currentUser());
}

void SideBar::addShortcut(QGridLayout* grid, const QString& caption, const QString& captionName,
    const QString& pictureName, int standardPixmap, const QString& formName, std::function<void()> action)
{
    Shortcut shortcut;
    shortcut.picture = new QLabel(this);
    shortcut.picture->setObjectName(pictureName);
    shortcut.picture->setPixmap(style()->standardIcon(QStyle::StandardPixmap(standardPixmap)).pixmap(20, 20));
    shortcut.caption = Widgets::button(caption, qPrintable(captionName), this);
    shortcut.caption->setFlat(true);
    shortcut.caption->setCursor(Qt::PointingHandCursor);
    shortcut.picture->setCursor(Qt::PointingHandCursor);
    shortcut.picture->installEventFilter(this);
    shortcut.formName = formName;
    shortcut.action = std::move(action);
    connect(shortcut.caption, &QPushButton::clicked, this, [task = shortcut.action] { task(); });
    const int row = grid->rowCount();
    grid->addWidget(shortcut.picture, row, 0);
    grid->addWidget(shortcut.caption, row, 1);
    m_shortcuts.append(shortcut);
}

void SideBar::addScreenShortcut(QGridLayout* grid, const QString& caption, const QString& captionName,
    const QString& pictureName, int standardPixmap, const QString& formName)
{
    addShortcut(grid, caption, captionName, pictureName, standardPixmap, formName,
        [formName, caption] { ShellActions::openScreen(formName, caption); });
}

QWidget* SideBar::buildUserFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("   User Name"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* intro = new QLabel(QStringLiteral("You are logged on as: "), frame);
    intro->setObjectName(QStringLiteral("Label18"));
    m_user = Widgets::plainText(new QLabel(frame));
    m_user->setObjectName(QStringLiteral("Label17"));
    m_user->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(intro);
    layout->addWidget(m_user);
    return frame;
}

QWidget* SideBar::buildTodayFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("    Today"), this);
    frame->setObjectName(QStringLiteral("Frame3"));
    const QDateTime now = Clock::now();
    const std::pair<const char*, QString> rows[] = {
        { "Date:", Formats::longDate(now.date()) },
        { "Time", Formats::longTime(now.time()) },
    };
    const char* names[][2] = { { "Label3", "Label2" }, { "Label4", "Label1" } };
    auto* layout = new QGridLayout(frame);
    for (int i = 0; i < 2; ++i) {
        auto* name = new QLabel(QString::fromLatin1(rows[i].first), frame);
        name->setObjectName(QString::fromLatin1(names[i][0]));
        auto* value = new QLabel(rows[i].second, frame);
        value->setObjectName(QString::fromLatin1(names[i][1]));
        value->setWordWrap(true);
        layout->addWidget(name, i, 0, Qt::AlignTop);
        layout->addWidget(value, i, 1);
    }
    return frame;
}

void SideBar::applyLogin(const QString& user)
{
    m_user->setText(user);
    for (const Shortcut& shortcut : std::as_const(m_shortcuts)) {
        const bool working = shortcut.formName.isEmpty() || Forms::isRegistered(shortcut.formName);
        shortcut.caption->setEnabled(working);
        shortcut.picture->setEnabled(working);
    }
}

bool SideBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (const Shortcut& shortcut : std::as_const(m_shortcuts)) {
            if (watched == shortcut.picture) {
                if (shortcut.caption->isEnabled())
                    shortcut.action();
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

void SideBar::removeRoom()
{
    ShellActions::openChiefScreen(QStringLiteral("frmRemoveRoom"), QStringLiteral("Remove Room"));
}

// The main window stays on screen behind the login, with nothing open to anyone until a login.
void SideBar::logOff()
{
    if (!Messages::askYesNo(QStringLiteral("Are you sure you want to Log Off User?")))
        return;
    ShellActions::endSession();
    Forms::showModeless(QStringLiteral("fmLogin"));
}

void SideBar::exitProgram()
{
    if (Messages::show(QStringLiteral("Are you sure you want to quit?"), {}, QMessageBox::Information,
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const QDateTime now = Clock::now();
    Messages::show(QStringLiteral("Thank you for using this application  "),
        QStringLiteral("  ") + Formats::shortDate(now.date()) + QLatin1Char(' ') + Formats::longTime(now.time()));
    ShellActions::recordLogOut();
    ShellActions::endProgram();
}
