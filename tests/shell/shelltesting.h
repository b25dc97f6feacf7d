#pragma once

#include "data/passwords.h"
#include "data/session.h"
#include "shell/shellactions.h"
#include "testdatabase.h"
#include "toolkit/forms.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

// Small pieces the shell's screen tests share.
namespace ShellTesting
{

// Stands in for screens other parts of the program provide: an empty dialog under that name.
inline void registerStandIns(const QStringList& names)
{
    for (const QString& name : names) {
        Forms::registerForm(name, [name] {
            auto* dialog = new QDialog;
            dialog->setObjectName(name);
            return dialog;
        });
    }
}

// Adds an account; each password is hashed once per test program, as hashing is slow on purpose.
inline void addUser(const QString& userName, const QString& accessType)
{
    static QHash<QString, QString> hashes;
    if (!hashes.contains(userName))
        hashes.insert(userName, Passwords::hash(userName + QStringLiteral("-pass")));
    TestDatabase::exec(QStringLiteral("INSERT INTO Password_Table VALUES (?, ?, ?, ?)"),
        { userName, userName, hashes.value(userName), accessType });
}

// Logs in through the real login screen.
inline void logIn(const QString& user, const QString& password)
{
    QWidget* login = Forms::load(QStringLiteral("fmLogin"));
    QVERIFY(login);
    auto* names = login->findChild<QComboBox*>(QStringLiteral("cboUserName"));
    names->setCurrentIndex(names->findText(user));
    QVERIFY(names->currentIndex() >= 0);
    login->findChild<QLineEdit*>(QStringLiteral("txtpassword"))->setText(password);
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    Forms::unload(QStringLiteral("frmWelcome"));
}

// Logs in a user added with addUser.
inline void logIn(const QString& user) { logIn(user, user + QStringLiteral("-pass")); }

inline void logInAs(const QString& user, const QString& accessType)
{
    Session::setCurrentUser(user);
    Session::setCurrentAccessType(accessType);
}

// Destroys what was unloaded with deleteLater().
inline void flushUnloads() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

inline int userLogRows(const QString& activity)
{
    return TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("Activity = ?"), { activity });
}

// Counts the times the program would have ended.
struct ProgramEnds {
    int count = 0;
    ProgramEnds()
    {
        ShellActions::setEndHandler([this] { ++count; });
    }
    ~ProgramEnds() { ShellActions::setEndHandler({}); }
    Q_DISABLE_COPY_MOVE(ProgramEnds)
};

} // namespace ShellTesting
