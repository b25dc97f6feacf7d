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
#include "rightstable.h"
#include "settings/appsettings.h"
#include "testdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Runs one check per data row of user, write and whether that user may do it.
class TestAdminStoreRights : public QObject
{
    Q_OBJECT

private slots:
    void write_byWhoIsLoggedIn_refusedWithNothingWritten_data();
    void write_byWhoIsLoggedIn_refusedWithNothingWritten();
};

namespace
{

using namespace RightsTable;

const QString kSpare = QStringLiteral("SPARE"); // an account the writes act on

// Everything the writes below could leave behind: the rows, the settings and the files.
QString storedState(const QStringList& folders)
{
    // The snapshot joins the row counts of the account and log tables, the passwords of SPARE and
    // of the current user, the hotel name, both backup settings and the file names in each folder.
    // A refused write that still adds a log row therefore changes it too.
    QStringList state;
    for (const char* table : { "Password_Table", "userlog_Table" })
        state << QString::number(TestDatabase::count(QString::fromLatin1(table)));
    // Session::currentUser() is read on each call, so the snapshot follows whoever is logged in at
    // that moment.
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
    // Keys are the write names used in the data rows. Each call returns true on success and fills
    // error otherwise; the backup writes capture the folder and file by value.
    QHash<QString, Write> all;
    all.insert(QStringLiteral("add user"), [](QString* error) {
        return UserAccounts::add(
            { QStringLiteral("Nora Aziz"), QStringLiteral("nora"), accessTypeOf(kFront) }, QStringLiteral("pw"), error);
    });
    all.insert(QStringLiteral("remove user"), [](QString* error) {
        int removed = 0;
        // Counts as done only when exactly one account was removed, so a true return that removed
        // nothing is not taken as allowed.
        return UserAccounts::removeByFullName(kSpare, &removed, error) && removed == 1;
    });
    all.insert(QStringLiteral("change own password"), [](QString* error) {
        // Acts on whoever is logged in, so the row's user decides whose password changes.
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
    // Each of the seven CHIEF-only writes gets three rows: kFront and kManager refused, kChief
    // allowed, 21 rows in all. Four more follow.
    addColumns();
    const auto row = addRow;
    for (const char* write : { "add user", "remove user", "change another's password", "hotel details", "back up",
             "backup schedule", "restore" }) {
        row(kFront, write, false);
        row(kManager, write, false);
        row(kChief, write, true);
    }
    // Changing one's own password is refused to kNobody and kGone but allowed to kPersonnel.
    row(kNobody, "change own password", false);
    row(kPersonnel, "change own password", true);
    row(kGone, "change own password", false);
    // A removed account is also refused a CHIEF-only write.
    row(kGone, "back up", false);
}

void TestAdminStoreRights::write_byWhoIsLoggedIn_refusedWithNothingWritten()
{
    QFETCH(QString, user);
    QFETCH(QString, write);
    QFETCH(bool, allowed);
    // The backup copy to restore from is made only for a file database, so restore rows stop here
    // when the database is on a server.
    if (write == QLatin1String("restore") && TestDatabase::onServer())
        QSKIP("a server database is restored with the server's own tools");
    TestDatabase db;
    addUsers({ kSpare });
    QTemporaryDir backups;
    const QString backupFile = QDir(backups.path()).filePath(QStringLiteral("made-before.mdb"));
    QString error;
    if (!TestDatabase::onServer())
        QVERIFY2(DatabaseBackup::copyTo(backupFile, &error), qPrintable(error));
    const QHash<QString, Write> all = writes(backups.path(), backupFile);
    QVERIFY(all.contains(write));

    // Both the database's folder and the backup folder are listed, so a stray backup or restored
    // file in either shows up in the snapshot.
    const QStringList folders { QFileInfo(db.filePath()).absolutePath(), backups.path() };
    // The snapshot is passed as a function rather than a value, so check can take it again
    // whenever it needs.
    check(
        user, allowed, all.value(write), [&folders] { return storedState(folders); }, QStringLiteral("Only CHIEF "));
}

QTEST_MAIN(TestAdminStoreRights)
#include "test_adminstorerights.moc"
