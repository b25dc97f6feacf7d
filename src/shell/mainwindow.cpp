#include "shell/mainwindow.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Vantora"));
    buildStatusBar();
    m_panels[1]->setText(Formats::longDate(Clock::today()));
    Database::OpenDatabase();
    buildHotelBand();
    showMaximized();
}

void MainWindow::buildHotelBand()
{
    auto* central = new QWidget(this);
    auto* band = new QWidget(central);
    band->setObjectName(QStringLiteral("Picture1"));
    band->setFixedHeight(121); // 1815 twips
    auto* bandLayout = new QVBoxLayout(band);
    const char* names[] = {"Label1", "Label2", "Label3"};
    const QString texts[] = {Database::CompanyName(), Database::CompanyAddress(), Database::CompanyPhone()};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(texts[i], band);
        label->setObjectName(QString::fromLatin1(names[i]));
        bandLayout->addWidget(label);
    }
    band->findChild<QLabel*>(QStringLiteral("Label1"))
        ->setStyleSheet(QStringLiteral("color: #c00000; font-size: 24px; font-weight: bold;"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addStretch();
    setCentralWidget(central);
}

void MainWindow::buildStatusBar()
{
    auto* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    const QString stored[] = {QStringLiteral("Active User"), QString(), QString(), QStringLiteral("NUM"),
                              QStringLiteral("CAPS")};
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(stored[i], bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        bar->addPermanentWidget(m_panels[i], i == 0 ? 1 : 0);
    }
}

QLabel* MainWindow::statusPanel(int number) const
{
    return number >= 1 && number <= 5 ? m_panels[number - 1] : nullptr;
}

void MainWindow::applyLogin(const QString& user, const QString& accessType)
{
    Q_UNUSED(accessType);
    m_panels[0]->setText(QStringLiteral("User Name :- ") + user);
}
