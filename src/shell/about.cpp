/*
 * Builds the About dialog: the program icon and title, the version from the build's version
 * macros, a fixed description and disclaimer, and two buttons. OK closes the dialog; System Info
 * tries to start an outside program and tells the user when it cannot.
 */
#include "shell/about.h"

#include "shell/shellscreens.h"
#include "toolkit/messages.h"
#include "toolkit/programs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{

// Creates a label already carrying its object name, so each text widget is set up in one call.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

About::About(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(ShellScreens::kAbout);
    const QString title = Messages::applicationTitle();
    setWindowTitle(QStringLiteral("About ") + title);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    // Falls back to a standard style icon when the application has set none, so the picture box is
    // never empty.
    const QIcon programIcon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* titleLabel = namedLabel(QStringLiteral("lblTitle"), title, this);
    titleLabel->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    auto* version = namedLabel(QStringLiteral("lblVersion"), versionText(), this);
    auto* description = namedLabel(QStringLiteral("lblDescription"),
        QStringLiteral("Application Description:          Hotel Booking and Reservations"), this);
    auto* disclaimer = namedLabel(QStringLiteral("lblDisclaimer"),
        QStringLiteral("Warning: this program is protected by copyright law and international treaties. "
                       "Unauthorised reproduction or distribution of this program, or of any part of it, "
                       "may result in civil and criminal penalties and will be prosecuted to the full "
                       "extent of the law."),
        this);
    disclaimer->setWordWrap(true);
    // Word wrap with a fixed width makes the disclaimer grow in height rather than widen the
    // dialog.
    disclaimer->setFixedWidth(330);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Only OK acts on Enter; without this a focused System Info button could take it as the
    // default.
    sysInfo->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    connect(sysInfo, &QPushButton::clicked, this, &About::StartSysInfo);

    auto* texts = new QVBoxLayout;
    texts->addWidget(titleLabel);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(description);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(disclaimer, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(bottom);
    // The dialog takes the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString About::versionText()
{
    // Each macro fills one number in turn: major 1, minor 1 and patch 0 give "Version 1.1.0".
    return QStringLiteral("Version %1.%2.%3")
        .arg(VANTORA_VERSION_MAJOR)
        .arg(VANTORA_VERSION_MINOR)
        .arg(VANTORA_VERSION_PATCH);
}

// This desktop's system-information program stands in for the one the name asks for.
void About::StartSysInfo()
{
    // When Programs::start reports failure, the user gets a message instead of nothing happening.
    if (!Programs::start(QStringLiteral("msinfo32.exe")))
        Messages::show(QStringLiteral("System Information Is Unavailable At This Time"));
}
