#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QProgressDialog;

// Long work done on the spot (checking and copying a backup, the backup at login, a server dump):
// while it runs, a small window says what is being done and the cursor shows the program busy, so
// the clerk does not take a still window for a hung one. Made on the stack around the work.
class BusyIndicator
{
public:
    explicit BusyIndicator(const QString& what);
    ~BusyIndicator();
    Q_DISABLE_COPY_MOVE(BusyIndicator)

    // Tests: every text shown since the last clearShown(), oldest first.
    static QStringList shown();
    static void clearShown();

private:
    QPointer<QProgressDialog> m_window;
};
