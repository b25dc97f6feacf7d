/*
 * Shows a timed splash that hands over to the login screen. The constructor loads the login screen
 * disabled. showEvent opens the database, shows the company name, centres the dialog and starts a
 * 100 ms timer. Each tick of advance raises the bar by 3 and updates the status text. Past 198 the
 * timer stops, the login is enabled and shown modeless, and the splash closes.
 */
#include "shell/splash.h"

#include "data/database.h"
#include "shell/shellscreens.h"
#include "toolkit/forms.h"
#include "toolkit/opendatabase.h"
#include "toolkit/screen.h"
#include "toolkit/widgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// The bar takes the values 1, 4, 7 and so on (1 + 3k). Since 40, 70, 100 and 160 are all of that
// form, each message appears once. Any other value gives empty text, and the label keeps what it
// shows.
QString statusFor(int progress)
{
    switch (progress) {
    case 40:
        return QStringLiteral("Loading Personal Settings");
    case 70:
        return QStringLiteral("Applying Your Personal Settings");
    case 100:
        return QStringLiteral("Loading Database");
    case 160:
        return QStringLiteral("Please wait ....");
    default:
        return {};
    }
}

} // namespace

Splash::Splash(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(ShellScreens::kSplash);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#frmSplash { background: white; }"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setMinimumHeight(120);
    picture->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                          "stop:0 #1f4e79, stop:1 #6fa8dc);"));
    // The title is a child of the picture, so it sits over the gradient.
    auto* title = new QLabel(QStringLiteral("Vantora"), picture);
    title->setObjectName(QStringLiteral("lblProductName"));
    title->setStyleSheet(QStringLiteral("color: white; font-size: 40px; font-weight: bold; background: transparent;"));
    auto* pictureLayout = new QVBoxLayout(picture);
    pictureLayout->addWidget(title, 0, Qt::AlignCenter);

    // The placeholder text is replaced in showEvent.
    m_hotelName = Widgets::plainText(new QLabel(QStringLiteral("Label3"), this));
    m_hotelName->setObjectName(QStringLiteral("Label3"));
    m_hotelName->setAlignment(Qt::AlignCenter);
    m_hotelName->setStyleSheet(QStringLiteral("font-size: 18px; color: #1f4e79;"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label2"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PB"));
    m_progress->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(picture);
    layout->addWidget(m_hotelName);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    for (QWidget* w : { static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_progress) })
        layout->setAlignment(w, Qt::AlignHCenter);
    m_status->setMinimumWidth(380);
    m_progress->setMinimumWidth(380);
    resize(460, 300);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &Splash::advance);

    // The login screen loads behind the splash: it opens the database and lists the users.
    if (QWidget* login = Forms::load(ShellScreens::kLogin))
        login->setEnabled(false);
}

void Splash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // When the database does not open, the name line is left empty.
    m_hotelName->setText(openDatabaseForScreen() ? Database::CompanyName() : QString());
    // From 1 in steps of 3, the bar first passes 198 at 199, after 66 ticks (about 6.6 seconds).
    m_progress->setRange(1, 200);
    m_progress->setValue(1);
    // The dialog is centred within the screen's available area.
    move(Screen::available().center() - rect().center());
    m_timer->start();
}

void Splash::advance()
{
    m_progress->setValue(m_progress->value() + 3);
    const QString status = statusFor(m_progress->value());
    if (!status.isEmpty())
        m_status->setText(status);
    if (m_progress->value() > 198) {
        m_timer->stop();
        // load returns the login loaded by the constructor, or loads it again if it has been
        // unloaded since. With no login registered, the splash only closes.
        if (QWidget* login = Forms::load(ShellScreens::kLogin)) {
            login->setEnabled(true);
            Forms::showModeless(ShellScreens::kLogin);
        }
        close();
    }
}
