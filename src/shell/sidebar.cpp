/*
 * Builds the side panel: a caption, a scrolling column of task shortcuts, and a user frame and a
 * date frame that stay below them. ShellEntries::place merges the panel's own four shortcuts with
 * the sideBar entries of declared screens, and each result becomes a picture label and a flat
 * button that share one action. The panel filters its parent's events so that it refits its height
 * on every resize. It also filters each picture's events so that a left-button release runs that
 * shortcut's action. applyLogin fills the user line, and logOff and exitProgram each ask a
 * question before acting.
 */
#include "shell/sidebar.h"

#include "data/clock.h"
#include "data/formats.h"
#include "data/session.h"
#include "shell/entries.h"
#include "shell/shellactions.h"
#include "shell/shellscreens.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// The tasks, scrolled when the window is too low to show them all: as high as they are, at most.
class TasksArea : public QScrollArea
{
public:
    // The scroll area takes the tasks widget as its content; widgetResizable lets that widget
    // follow the viewport's width.
    explicit TasksArea(QWidget* tasks, QWidget* parent)
        : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("scrTasks"));
        setFrameShape(QFrame::NoFrame);
        // The panel has a fixed width, so the tasks only ever scroll vertically.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(tasks);
        setFocusPolicy(Qt::NoFocus); // Tab goes to the tasks in it, scrolling to each
        viewport()->setAutoFillBackground(false); // the side bar's own colour shows through
    }
    // The hint is the tasks' own height, so fitInto never makes the panel taller than the tasks
    // need.
    QSize sizeHint() const override { return widget()->sizeHint(); }
};

} // namespace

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
                       "#frmsidebar QScrollArea, #frmsidebar #wgtTasks { background: transparent; }"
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
    // These four shortcuts give, in order, the caption, the button's object name, the action, the
    // picture's object name and the standard icon.
    const QVector<ShellEntries::Own> own {
        { 140, QStringLiteral("Calculator"), QStringLiteral("Label12"),
            [] { ShellActions::startCalculator(QStringLiteral("calc.exe")); }, QStringLiteral("Image10"),
            QStyle::SP_DesktopIcon },
        { 150, QStringLiteral("Notepad"), QStringLiteral("Label13"),
            [] { ShellActions::startNotepad(QStringLiteral("notepad")); }, QStringLiteral("Image11"),
            QStyle::SP_FileLinkIcon },
        { 170, QStringLiteral("Log Off"), QStringLiteral("Label15"), [this] { logOff(); }, QStringLiteral("Image13"),
            QStyle::SP_BrowserReload },
        { 180, QStringLiteral("Exit"), QStringLiteral("Label16"), [this] { exitProgram(); }, QStringLiteral("Image14"),
            QStyle::SP_DialogCloseButton },
    };
    // Declared screens take part through their sideBar entry.
    const auto entryOf = [](const Forms::Declaration& declared) { return declared.sideBar; };
    for (const ShellEntries::Placed& placed : ShellEntries::place(entryOf, own)) {
        // A placed screen opens by its form name. An item without a screen is one of the panel's
        // own shortcuts and keeps its lambda.
        if (placed.screen) {
            // The name and caption are copied so that the lambda still holds them once the loop's
            // placed item is gone.
            const QString formName = placed.screen->name;
            const QString caption = placed.entry.caption;
            addShortcut(grid, caption, placed.entry.name, placed.entry.pictureName, placed.entry.standardIcon,
                [formName, caption] { ShellActions::openDeclared(formName, caption); });
        } else {
            addShortcut(grid, placed.own.caption, placed.own.name, placed.own.pictureName, placed.own.standardIcon,
                placed.own.action);
        }
    }

    auto* layout = new QVBoxLayout(this);
    // There are no side or top margins, so the caption spans the whole width; the bottom keeps 6
    // pixels.
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(caption);
    auto* tasks = new QWidget(this);
    tasks->setObjectName(QStringLiteral("wgtTasks"));
    auto* tasksLayout = new QVBoxLayout(tasks);
    tasksLayout->setContentsMargins(8, 0, 8, 0);
    tasksLayout->addWidget(heading);
    tasksLayout->addLayout(grid);
    tasksLayout->addStretch(1);
    // Stretch 1 gives all spare height to the tasks, which pushes the user and today frames to the
    // bottom.
    layout->addWidget(new TasksArea(tasks, this), 1);
    // Who is logged on and the day stay in view below the tasks, however low the window.
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 0);
    body->addWidget(buildUserFrame());
    body->addWidget(buildTodayFrame());
    layout->addLayout(body);
    setFixedWidth(200);
    // With no parent, nothing calls fitInto, and the panel keeps its layout's size.
    if (parent)
        parent->installEventFilter(this); // the area it is docked on

    // The first user comes from the session; later logins call applyLogin.
    applyLogin(Session::currentUser());
}

// Both the button and the picture run the same action. The button runs it through clicked, and the
// picture through eventFilter, which checks the button's enabled state.
void SideBar::addShortcut(QGridLayout* grid, const QString& caption, const QString& captionName,
    const QString& pictureName, int standardPixmap, std::function<void()> action)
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
    shortcut.action = std::move(action);
    // The lambda holds its own copy of the action, independent of the Shortcut value appended
    // below.
    connect(shortcut.caption, &QPushButton::clicked, this, [task = shortcut.action] { task(); });
    // Each call starts a new row below the earlier ones: picture in column 0, caption in column 1.
    const int row = grid->rowCount();
    grid->addWidget(shortcut.picture, row, 0);
    grid->addWidget(shortcut.caption, row, 1);
    // The list lets eventFilter match a clicked picture to its button and action.
    m_shortcuts.append(shortcut);
}

QWidget* SideBar::buildUserFrame()
{
    // applyLogin later writes the bold name label made here.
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
    // The time is read once, so the date and time agree; the frame shows the panel's load time and
    // is not refreshed.
    const QDateTime now = Clock::now();
    const std::pair<const char*, QString> rows[] = {
        { "Date:", Formats::date(now.date()) },
        { "Time", Formats::time(now.time()) },
    };
    // Row i uses these object names: the first for the label's name, the second for its value.
    const char* names[][2] = { { "Label3", "Label2" }, { "Label4", "Label1" } };
    auto* layout = new QGridLayout(frame);
    for (int i = 0; i < 2; ++i) {
        auto* name = new QLabel(QString::fromLatin1(rows[i].first), frame);
        name->setObjectName(QString::fromLatin1(names[i][0]));
        auto* value = new QLabel(rows[i].second, frame);
        value->setObjectName(QString::fromLatin1(names[i][1]));
        value->setWordWrap(true);
        // AlignTop keeps the name level with the first line of a wrapped value.
        layout->addWidget(name, i, 0, Qt::AlignTop);
        layout->addWidget(value, i, 1);
    }
    return frame;
}

void SideBar::fitInto(int height)
{
    // The height is clamped between the minimum hint and the full hint. For example, with a
    // minimum of 150 and a hint of 400, a parent 300 high gives 300, 100 gives 150, and 600 gives
    // 400.
    resize(width(), std::max(minimumSizeHint().height(), std::min(sizeHint().height(), height)));
}

void SideBar::applyLogin(const QString& user) { m_user->setText(user); }

bool SideBar::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the parent handle its own resize as usual.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        fitInto(parentWidget()->height());
        return false;
    }
    // A left release on a picture runs its action only while the button is enabled, and the event
    // is consumed either way. Events on anything else go to QFrame.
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

// The main window stays on screen behind the login, with nothing open to anyone until a login.
void SideBar::logOff()
{
    if (!Messages::askYesNo(QStringLiteral("Are you sure you want to Log Off User?")))
        return;
    ShellActions::logOff(ShellActions::MainWindowAtLogOff::Kept);
}

void SideBar::exitProgram()
{
    // Any answer but Yes, including closing the box, leaves the program running.
    if (Messages::show(QStringLiteral("Are you sure you want to quit?"), {}, QMessageBox::Information,
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const QDateTime now = Clock::now();
    Messages::show(
        QStringLiteral("Thank you for using this application  "), QStringLiteral("  ") + Formats::moment(now));
    // The log-out is recorded before the program ends.
    ShellActions::recordLogOut();
    ShellActions::endProgram();
}
