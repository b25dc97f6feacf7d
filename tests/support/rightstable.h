#pragma once

#include "data/session.h"
#include "testdatabase.h"

#include <QtTest>

#include <functional>

// The users of a table of (who is logged in, store write, allowed), and the check each row makes:
// an allowed write goes through; a refused one leaves the stored state as it was and says why, and
// an account removed at another desk before the write has its session ended.
namespace RightsTable
{

inline const QString kFront = QStringLiteral("FRONT");
inline const QString kPersonnel = QStringLiteral("PERSON");
inline const QString kManager = QStringLiteral("MANAGER"); // an Administrator, not CHIEF
inline const QString kChief = QString::fromLatin1(Session::kChief);
inline const QString kGone = QStringLiteral("GONE"); // Front Office, removed at another desk before the write
inline const QString kNobody; // logged off

inline QString accessTypeOf(const QString& user)
{
    if (user == kPersonnel)
        return QString::fromLatin1(Session::kPersonnel);
    if (user == kManager || user == kChief)
        return QString::fromLatin1(Session::kAdministrator);
    return user.isEmpty() ? QString() : QString::fromLatin1(Session::kFrontOffice);
}

// FRONT, PERSON, MANAGER and GONE, with the others named (Front Office).
inline void addUsers(const QStringList& others = {})
{
    for (const QString& name : QStringList { kFront, kPersonnel, kManager, kGone } + others)
        TestDatabase::addUser(name, name, QStringLiteral("pw"), accessTypeOf(name));
}

inline void addColumns()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("allowed");
}

inline void addRow(const QString& user, const char* write, bool allowed)
{
    QTest::addRow("%s %s", user.isEmpty() ? "nobody" : qPrintable(user), write)
        << user << QString::fromLatin1(write) << allowed;
}

// Logs the user in and runs the write; `refusedAs` begins the message of a refusal by access type.
inline void check(const QString& user, bool allowed, const std::function<bool(QString*)>& write,
    const std::function<QString()>& storedState, const QString& refusedAs)
{
    Session::setCurrentUser(user);
    Session::setCurrentAccessType(accessTypeOf(user));
    if (user == kGone)
        TestDatabase::exec(QStringLiteral("DELETE FROM Password_Table WHERE UserName = ?"), { kGone });
    QStringList ended;
    Session::setEndedElsewhere([&](const QString& why) { ended << why; });
    const QString before = storedState();
    QString error;
    const bool written = write(&error);
    Session::setEndedElsewhere(nullptr);

    QVERIFY2(written == allowed, qPrintable(error));
    QCOMPARE(storedState() == before, !allowed);
    if (allowed)
        return;
    if (user == kGone) {
        QVERIFY2(error.startsWith(QStringLiteral("The account GONE was removed at another desk")), qPrintable(error));
        QCOMPARE(ended, QStringList { error });
        return;
    }
    QVERIFY(ended.isEmpty());
    const QString expected = user.isEmpty() ? QStringLiteral("Nobody is logged in") : refusedAs;
    QVERIFY2(error.startsWith(expected), qPrintable(error));
}

} // namespace RightsTable
