/*
 * Shows a small application-modal window and a wait cursor for as long as the object lives, and
 * records each text it showed for tests. The constructor puts both up and draws them at once; the
 * destructor takes both away.
 */
#include "toolkit/busyindicator.h"

#include "toolkit/messages.h"

#include <QApplication>
#include <QProgressDialog>

namespace
{
QStringList& shownTexts()
{
    static QStringList texts;
    return texts;
}
} // namespace

// A range of 0 to 0 makes the bar move without showing a fraction done.
BusyIndicator::BusyIndicator(const QString& what)
    : m_window(new QProgressDialog(what, QString(), 0, 0, QApplication::activeWindow()))
{
    shownTexts() << what;
    m_window->setObjectName(QStringLiteral("busyIndicator"));
    m_window->setWindowTitle(Messages::applicationTitle());
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setCancelButton(nullptr);
    // Shown at once rather than after the dialog's usual delay, and with no cancel button.
    m_window->setMinimumDuration(0);
    m_window->setMinimumWidth(360);
    m_window->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The work that follows holds the event loop: the window is drawn now, clicks wait.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyIndicator::~BusyIndicator()
{
    QApplication::restoreOverrideCursor();
    // The QPointer is null if the window is already gone, and deleting null does nothing.
    delete m_window.data();
}

QStringList BusyIndicator::shown() { return shownTexts(); }

void BusyIndicator::clearShown() { shownTexts().clear(); }
