/*
 * A frameless greeting that shows the logged-in user, the login time and the date, rises from the
 * lower right of the screen when shown, and closes on any key. The constructor measures the full
 * height and fixes the bottom edge. showEvent fills in the texts, collapses the window to no
 * height and starts a 4 ms timer, and riseStep grows the window on each tick until it reaches full
 * height.
 */
#include "shell/welcome.h"

#include "data/clock.h"
#include "data/formats.h"
#include "data/session.h"
#include "shell/shellscreens.h"
#include "toolkit/screen.h"
#include "toolkit/widgets.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QString kHint = QStringLiteral("Press any key to continue");
}

Welcome::Welcome(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(ShellScreens::kWelcome);
    setWindowTitle(Session::currentUser());

    m_picture = new QFrame(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setToolTip(kHint);
    m_picture->setStyleSheet(QStringLiteral("#Picture1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                            "stop:0 #1f4e79, stop:1 #3d85c6); } QLabel { color: white; }"));
    m_user = Widgets::plainText(new QLabel(QStringLiteral("User name"), m_picture));
    m_user->setObjectName(QStringLiteral("lbl_user"));
    m_user->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    auto* line = new QFrame(m_picture);
    line->setFrameShape(QFrame::HLine);
    m_time = new QLabel(QStringLiteral("Login at :"), m_picture);
    m_time->setObjectName(QStringLiteral("lbl_time"));
    m_day = new QLabel(QStringLiteral("Today :"), m_picture);
    m_day->setObjectName(QStringLiteral("lbl_day"));
    for (QLabel* label : { m_user, m_time, m_day })
        label->setToolTip(kHint);
    auto* pictureLayout = new QVBoxLayout(m_picture);
    pictureLayout->addWidget(m_user);
    pictureLayout->addWidget(line);
    pictureLayout->addWidget(m_time);
    pictureLayout->addWidget(m_day);

    auto* hint = new QLabel(kHint, this);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(m_picture);
    layout->addWidget(hint);
    layout->setSizeConstraint(QLayout::SetNoConstraint); // the rise starts from no height at all
    setFixedWidth(260);
    adjustSize();
    // Measured with every label laid out, and never less than 130 pixels.
    m_fullHeight = qMax(sizeHint().height(), 130);

    const QRect screen = Screen::available();
    // The fixed bottom edge sits 450 twips above the bottom of the available area, and the right
    // edge 50 twips in from its right.
    m_bottom = screen.bottom() - Screen::twipsToPixels(450);
    move(screen.right() - (width() + Screen::twipsToPixels(50)), m_bottom);
    m_picture->hide();

    m_riseTimer = new QTimer(this);
    m_riseTimer->setObjectName(QStringLiteral("riseTimer"));
    m_riseTimer->setInterval(4);
    connect(m_riseTimer, &QTimer::timeout, this, &Welcome::riseStep);
}

void Welcome::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The texts are set on each showing, so a later showing gives the current user and time.
    const QDateTime now = Clock::now();
    m_user->setText(Session::currentUser());
    m_time->setText(QStringLiteral("Login at:") + Formats::time(now.time()));
    m_day->setText(QStringLiteral("Today:") + Formats::date(now.date()));
    m_picture->show();
    // Starts from zero height with its top at the fixed bottom edge; riseStep then moves the top
    // up.
    setGeometry(x(), m_bottom, width(), 0);
    m_riseTimer->start();
}

bool Welcome::isRising() const { return m_riseTimer->isActive(); }

// Grows by whole pixels with the bottom edge fixed, and always ends at the full height.
void Welcome::riseStep()
{
    // At least 1 pixel per tick, so the rise always ends. If 30 twips is 2 pixels and the full
    // height is 130, the rise takes 65 ticks of 4 ms.
    const int step = qMax(1, Screen::twipsToPixels(30));
    const int height = qMin(this->height() + step, m_fullHeight);
    setGeometry(x(), m_bottom - height, width(), height);
    if (height >= m_fullHeight)
        m_riseTimer->stop();
}

void Welcome::finishRise()
{
    // Ends because each step grows the window by at least one pixel and the timer stops at full
    // height.
    while (isRising())
        riseStep();
}

void Welcome::keyPressEvent(QKeyEvent* event)
{
    // Every key closes it, Escape included, and the key goes no further.
    event->accept();
    close();
}
