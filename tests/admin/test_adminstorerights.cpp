// The administrative stores keep their own rights: the accounts, the hotel's details, the backups,
// their schedule and the restore are CHIEF's, a user's own password is theirs. A write by anyone
// else, by nobody, or by an account removed at another desk is refused with nothing written.
#include "admin/backupschedule.h"
#include "admin/backupstore.h"
#include "admin/hotelinformation.h"
#include "admin/useraccounts.h"
#include "data/clock.h"
#include "data/databasebackup.h"
#include "data/databaserestore.h"
#include "data/session.h"
#include "settings/appsettings.h"
#include "testdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

class TestAdminStoreRights : public QObject
{
    Q_OBJECT

private slots:
    void write_byWhoIsLoggedIn_refusedWithNothingWritten_data();
    void write_byWhoIsLoggedIn_refusedWithNothingWritten();
};

namespace
{

const QString kFront = QStringLiteral("FRONT");
const QString kPersonnel = QStringLiteral("PERSON");
const QString kManager = QStringLiteral("MANAGER"); // an Administrator, not CHIEF
const QString kChief = QString::fromLatin1(Session::kChief);
const QString kGone = QStringLiteral("GONE"); // Front Office, removed at another desk before the write
const QString kSpare = QStringLiteral("SPARE"); // an account the writes act on
const QString kNobody; // logged off

QString accessTypeOf(const QString& user)
{
    if (user == kPersonnel)
        return QString::fromLatin1(Session::kPersonnel);
    if (user == kManager || user == kChief)
        return QString::fromLatin1(Session::kAdministrator);
    return user.isEmpty() ? QString() : QString::fromLatin1(Session::kFrontOffice);
}

// Everything the writes below could leave behind: the rows, the settings and the files.
QString storedState(const QStringList& folders)
{
    QStringList state;
    for (const char* table : { "Password_Table", "userlog_Table" })
        state << QString::number(TestDatabase::count(QString::fromLatin1(table)));
    for (const QString& user : { kSpare, Session::currentUser() })
        state << TestDatabase::scalar(QStringLiteral("SELECT Pass FROM Password_Table WHERE UserName = ?"), { user })
                     .toString();
    state << TestDatabase::scalar(QStringLiteral("SELECT HotelName FROM Company_Table")).toString();
    state << AppSettings::value(QStringLiteral("AutoBackupDays")) << AppSettings::value(QStringLiteral("BackupPath"));
    for (const QString& folder : folders)
        state << QDir(folder).entryList(QDir::Files).join(QLatin1Char(','));
    return state.join(QLatin1Char('|'));
}

using Write = std::function<bool(QString* error)>;

QHash<QString, Write> writes(const QString& backupFolder, const QString& backupFile)
{
    QHash<QString, Write> all;
    all.insert(QStringLiteral("add user"), [](QString* error) {
        return UserAccounts::add(
            { QStringLiteral("Nora Aziz"), QStringLiteral("nora"), accessTypeOf(kFront) }, QStringLiteral("pw"), error);
    });
    all.insert(QStringLiteral("remove user"), [](QString* error) {
        int removed = 0;
        return UserAccounts::removeByFullName(kSpare, &removed, error) && removed == 1;
    });
    all.insert(QStringLiteral("change own password"), [](QString* error) {
        return UserAccounts::changePassword(Session::currentUser(), QStringLiteral("new"), error);
    });
    all.insert(QStringLiteral("change another's password"),
        [](QString* error) { return UserAccounts::changePassword(kSpare, QStringLiteral("new"), error); });
    all.insert(QStringLiteral("hotel details"), [](QString* error) {
        return HotelInformation::update({ QStringLiteral("Renamed Hotel"), QStringLiteral("Jalan 1"),
                                            QStringLiteral("03-1"), QString(), QString() },
            Clock::today(), error);
    });
    all.insert(QStringLiteral("back up"), [backupFolder](QString* error) {
        QString target;
        return BackupStore::backUp(backupFolder, &target, error);
    });
    all.insert(QStringLiteral("backup schedule"), [backupFolder](QString* error) {
        return BackupSchedule::save({ 3, backupFolder, 5 }, error);
    });
    all.insert(QStringLiteral("restore"), [backupFile](QString* error) {
        QString kept;
        return DatabaseRestore::restore(backupFile, Clock::now(), &kept, error);
    });
    return all;
}

} // namespace

void TestAdminStoreRights::write_byWhoIsLoggedIn_refusedWithNothingWritten_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("allowed");
    const auto row = [](const QString& user, const char* write, bool allowed) {
        QTest::addRow("%s %s", user.isEmpty() ? "nobody" : qPrintable(user), write)
            << user << QString::fromLatin1(write) << allowed;
    };
    for (const char* write : { "add user", "remove user", "change another's password", "hotel details", "back up",
             "backup schedule", "restore" }) {
        row(kFront, write, false);
        row(kManager, write, false);
        row(kChief, write, true);
    }
    row(kNobody, "change own password", false);
    row(kPersonnel, "change own password", true);
    row(kGone, "change own password", false);
    row(kGone, "back up", false);
}

void TestAdminStoreRights::write_byWhoIsLoggedIn_refusedWithNothingWritten()
{
    QFETCH(QString, user);
    QFETCH(QString, write);
    QFETCH(bool, allowed);
    if (write == QLatin1String("restore") && TestDatabase::onServer())
        QSKIP("a server database is restored with the server's own tools");
    TestDatabase db;
    for (const QString& name : { kFront, kPersonnel, kManager, kGone, kSpare })
        TestDatabase::addUser(name, name, QStringLiteral("pw"), accessTypeOf(name));
    QTemporaryDir backups;
    const QString backupFile = QDir(backups.path()).filePath(QStringLiteral("made-before.mdb"));
    QString error;
    if (!TestDatabase::onServer())
        QVERIFY2(DatabaseBackup::copyTo(backupFile, &error), qPrintable(error));
    const QHash<QString, Write> all = writes(backups.path(), backupFile);
    QVERIFY(all.contains(write));

    Session::setCurrentUser(user);
    Session::setCurrentAccessType(accessTypeOf(user));
    if (user == kGone)
        TestDatabase::exec(QStringLiteral("DELETE FROM Password_Table WHERE UserName = ?"), { kGone });
    QStringList ended;
    Session::setEndedElsewhere([&](const QString& why) { ended << why; });
    const QStringList folders { QFileInfo(db.filePath()).absolutePath(), backups.path() };
    const QString before = storedState(folders);
    error.clear();
    const bool written = all.value(write)(&error);
    Session::setEndedElsewhere(nullptr);

    QVERIFY2(written == allowed, qPrintable(error));
    QCOMPARE(storedState(folders) == before, !allowed);
    if (allowed)
        return;
    if (user == kGone) {
        QVERIFY2(error.startsWith(QStringLiteral("The account GONE was removed at another desk")), qPrintable(error));
        QCOMPARE(ended, QStringList { error });
        return;
    }
    QVERIFY(ended.isEmpty());
    const QString expected = user.isEmpty() ? QStringLiteral("Nobody is logged in") : QStringLiteral("Only CHIEF ");
    QVERIFY2(error.startsWith(expected), qPrintable(error));
}

QTEST_MAIN(TestAdminStoreRights)
#include "test_adminstorerights.moc"
