/*
 * Tests the shared record sets that Database hands out (rsRoom, rsCheckIn and the rest). Each set
 * is a snapshot read by Database::OpenDatabase, with its own current row and filter, and edits
 * made through it are written to the table at once. Rows inserted by plain SQL through
 * TestDatabase appear only after the next OpenDatabase, and a set obtained earlier keeps its old
 * rows. Other tests cover how values are stored and shown (ISO dates read back in short form,
 * leading numbers taken from text), a committed write from a second connection, and a locked
 * SQLite file, which marks sets as failed with no rows until they are read again. A misspelt
 * filter column must end the process, which is checked in a child process.
 */
#include "data/database.h"
#include "testdatabase.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// The shared record sets: snapshots with their own current row and filter, writing through at once.
class TestRecordSet : public QObject
{
    Q_OBJECT
private slots:
    void insertBySql_notSeenUntilOpenDatabase();
    void openDatabaseTwice_leavesFirstRowsAndNoFilter();
    void threeCheckInSets_keepSeparateCurrentRows();
    void addNew_numbersKeyAndIsSeenAtOnce();
    void update_and_delete_reachTheTable();
    void filter_findsQuotedValues();
    void dates_storedIsoAndReadInShortForm();
    void numbers_fromTextAreLeadingNumbers_data();
    void numbers_fromTextAreLeadingNumbers();
    void companyName_keptUntilNextOpen();
    void growthOnlyTable_appendReadsNothingAndStaysOrdered();
    void changeByAnotherProgram_seenAtNextOpen();
    void unchangedTables_nextOpenGivesIndependentSets();
    void lockedFile_openReportsTheTableAndKeepsNothing();
    void lockedFile_requeryShowsNoRowsUntilReadAgain();
    void mistypedFilterColumn_stopsTheProgram();

private:
    static void addStay(const QString& guestId, const QString& name);
};

void TestRecordSet::addStay(const QString& guestId, const QString& name)
{
    // Inserts one CheckIn_Table row with a fixed room, price and dates. guestId goes in the second
    // column and name in the third, which is why the tests read the name with text(2).
    TestDatabase::exec(QStringLiteral("INSERT INTO CheckIn_Table VALUES (?, ?, ?, '', '', '', '', ?, '', '', '', "
                                      "'Single Room', '101', 80, 0, 'Day', ?, 0)"),
        { QDate(2026, 12, 13), guestId, name, QTime(10, 0), QDate(2026, 12, 14) });
}

void TestRecordSet::insertBySql_notSeenUntilOpenDatabase()
{
    TestDatabase db;
    RecordSetPtr before = Database::rsCheckIn();
    QCOMPARE(before->recordCount(), 0);
    addStay(QStringLiteral("880101"), QStringLiteral("Ann"));
    // The insert went straight to the table, so the set read earlier still has no rows.
    QCOMPARE(before->recordCount(), 0);
    QVERIFY(before->eof());

    Database::OpenDatabase();
    QCOMPARE(Database::rsCheckIn()->recordCount(), 1);
    QCOMPARE(Database::rsCheckIn()->text(QStringLiteral("Name")), QStringLiteral("Ann"));
    QCOMPARE(before->recordCount(), 0); // a screen holding the old set keeps its stale copy
}

void TestRecordSet::openDatabaseTwice_leavesFirstRowsAndNoFilter()
{
    TestDatabase db;
    RecordSetPtr rooms = Database::rsRoom();
    // A filter and a moved row on the old set must not carry over to the sets the next
    // OpenDatabase builds.
    rooms->setFilter(QStringLiteral("RoomType"), QStringLiteral("Double Room"));
    rooms->moveNext();
    Database::OpenDatabase();
    Database::OpenDatabase();
    RecordSetPtr fresh = Database::rsRoom();
    // 15 is the whole Room_Table of the test database, not the Double Room subset, and the fresh
    // set starts on its first row, room 101.
    QCOMPARE(fresh->recordCount(), 15);
    QCOMPARE(fresh->text(2), QStringLiteral("101"));
}

void TestRecordSet::threeCheckInSets_keepSeparateCurrentRows()
{
    TestDatabase db;
    addStay(QStringLiteral("1"), QStringLiteral("First"));
    addStay(QStringLiteral("2"), QStringLiteral("Second"));
    Database::OpenDatabase();
    Database::rsCheckIn()->moveNext();
    QCOMPARE(Database::rsCheckIn()->text(2), QStringLiteral("Second"));
    // Moving rsCheckIn leaves rsCheckInB and rsCheckInC on the first row, so each of the three
    // sets keeps its own position.
    QCOMPARE(Database::rsCheckInB()->text(2), QStringLiteral("First"));
    QCOMPARE(Database::rsCheckInC()->text(2), QStringLiteral("First"));
}

void TestRecordSet::addNew_numbersKeyAndIsSeenAtOnce()
{
    TestDatabase db;
    RecordSetPtr types = Database::rsRoomType();
    types->addNew();
    types->setValue(QStringLiteral("RoomType"), QStringLiteral("Suite"));
    types->setValue(QStringLiteral("Price"), QStringLiteral("250"));
    // update writes the new row at once; on failure, lastError says why.
    QVERIFY2(types->update(), qPrintable(types->lastError()));
    // The test database holds four room types, so the new one makes five, and it becomes the
    // current row.
    QCOMPARE(types->recordCount(), 5);
    QCOMPARE(types->text(1), QStringLiteral("Suite"));
    // Column 0 is the key, given the number 5 for this fifth row.
    QCOMPARE(types->value(0).toInt(), 5);
    QCOMPARE(
        TestDatabase::scalar(QStringLiteral("SELECT Price FROM RoomType_Table WHERE RoomType = 'Suite'")).toInt(), 250);
}

void TestRecordSet::update_and_delete_reachTheTable()
{
    TestDatabase db;
    RecordSetPtr types = Database::rsRoomType();
    types->setFilter(QStringLiteral("RoomType"), QStringLiteral("Double Room"));
    // Column 2 is the price, and the only row the filter leaves, Double Room, is current.
    types->setValue(2, 135.5);
    QVERIFY(types->update());
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT Price FROM RoomType_Table WHERE RoomType = 'Double Room'"))
                 .toDouble(),
        135.5);
    QVERIFY(types->deleteCurrent());
    // Deleting the only row the filter shows leaves the set at its end.
    QVERIFY(types->eof());
    QCOMPARE(TestDatabase::count(QStringLiteral("RoomType_Table")), 3);
    types->clearFilter();
    // Clearing the filter shows the three remaining of the four types without a fresh
    // OpenDatabase.
    QCOMPARE(types->recordCount(), 3);
}

void TestRecordSet::filter_findsQuotedValues()
{
    TestDatabase db;
    TestDatabase::exec(QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES (?, ?)"),
        { QStringLiteral("King's Suite"), QStringLiteral("7'A") });
    Database::OpenDatabase();
    RecordSetPtr rooms = Database::rsRoom();
    // Both the filter value and the stored room number hold an apostrophe, which the filter must
    // match as ordinary text.
    rooms->setFilter(QStringLiteral("RoomType"), QStringLiteral("King's Suite"));
    QCOMPARE(rooms->recordCount(), 1);
    QCOMPARE(rooms->text(QStringLiteral("RoomNo")), QStringLiteral("7'A"));
    rooms->clearFilter();
    // 16 rows: the 15 of the test database plus the one just inserted.
    QCOMPARE(rooms->recordCount(), 16);
    QCOMPARE(rooms->text(2), QStringLiteral("101"));
}

void TestRecordSet::dates_storedIsoAndReadInShortForm()
{
    TestDatabase db;
    RecordSetPtr log = Database::rsUserLog();
    log->addNew();
    log->setValue(0, QStringLiteral("CHIEF"));
    log->setValue(2, QStringLiteral("05/01/2027")); // typed in the short form
    log->setValue(3, QTime(9, 5, 7));
    QVERIFY(log->update());
    // 05/01/2027 is read day first and stored as 2027-01-05, and the time is stored with its
    // seconds.
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT LogDate || ' ' || LogTime FROM userlog_Table")).toString(),
        QStringLiteral("2027-01-05 09:05:07"));
    Database::OpenDatabase();
    RecordSetPtr reread = Database::rsUserLog();
    // Read back, text shows the date in the short form again, while value gives a QDate.
    QCOMPARE(reread->text(2), QStringLiteral("05/01/2027"));
    QCOMPARE(reread->value(2).toDate(), QDate(2027, 1, 5));
    QCOMPARE(reread->text(3), QStringLiteral("09:05:07"));
}

void TestRecordSet::numbers_fromTextAreLeadingNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Each row gives the text typed as a price and what text(2) shows after update: the leading
    // number is kept and the rest dropped (45abc gives 45), and text with no leading number gives
    // 0.
    QTest::newRow("plain") << "120"
                           << "120";
    QTest::newRow("fraction") << "80.5"
                              << "80.5";
    QTest::newRow("trailing text") << "45abc"
                                   << "45";
    QTest::newRow("no number") << "abc"
                               << "0";
    QTest::newRow("empty") << ""
                           << "0";
}

void TestRecordSet::numbers_fromTextAreLeadingNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TestDatabase db;
    RecordSetPtr types = Database::rsRoomType();
    types->addNew();
    types->setValue(1, QStringLiteral("Typed"));
    types->setValue(2, typed);
    QVERIFY(types->update());
    QCOMPARE(types->text(2), shown);
}

void TestRecordSet::companyName_keptUntilNextOpen()
{
    TestDatabase db;
    // CompanyName is read at OpenDatabase, so a direct UPDATE is not seen until the next one.
    QCOMPARE(Database::CompanyName(), QStringLiteral("Test Hotel"));
    TestDatabase::exec(QStringLiteral("UPDATE Company_Table SET HotelName = ?"), { QStringLiteral("Seaview Inn") });
    QCOMPARE(Database::CompanyName(), QStringLiteral("Test Hotel"));
    Database::OpenDatabase();
    QCOMPARE(Database::CompanyName(), QStringLiteral("Seaview Inn"));
}

void TestRecordSet::growthOnlyTable_appendReadsNothingAndStaysOrdered()
{
    TestDatabase db;
    // Three older log rows, so the appended row has rows to stay ordered after.
    for (int i = 0; i < 3; ++i)
        TestDatabase::exec(QStringLiteral("INSERT INTO userlog_Table VALUES (?, 'Log In', '2026-01-01', "
                                          "'08:00:00', 'Successful')"),
            { QStringLiteral("old%1").arg(i) });
    Database::OpenDatabase();
    RecordSetPtr log = Database::rsUserLog();
    log->addNew();
    log->setValue(0, QStringLiteral("new"));
    QVERIFY(log->update());
    // Appending a row did not make the set read its rows: isLoaded stays false.
    QVERIFY(!log->isLoaded());
    // Written by another statement after opening: not part of this snapshot.
    TestDatabase::exec(QStringLiteral("INSERT INTO userlog_Table (UserName) VALUES ('later')"));
    // Four rows: the three old ones and the appended one; the row written afterwards by another
    // statement is not counted.
    QCOMPARE(log->recordCount(), 4);
    log->moveLast();
    // The appended row comes last, after the three older ones.
    QCOMPARE(log->text(0), QStringLiteral("new"));
}

// Another desk's write shows at the next OpenDatabase once it is committed, and not before: a
// snapshot taken in between must not be kept as if it were current.
void TestRecordSet::changeByAnotherProgram_seenAtNextOpen()
{
    TestDatabase db;
    // The test database starts with four room types.
    QCOMPARE(Database::rsRoomType()->recordCount(), 4);
    Database::OpenDatabase();
    {
        db.openSecondConnection(QStringLiteral("other"));
        QSqlDatabase other = QSqlDatabase::database(QStringLiteral("other"));
        QVERIFY(other.transaction());
        QSqlQuery insert(other);
        // The insert sits in the other connection's open transaction, so it is not yet committed.
        QVERIFY(insert.exec(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES ('Loft', 300)")));
        Database::OpenDatabase();
        // Still four: an uncommitted row must not enter the snapshot.
        QCOMPARE(Database::rsRoomType()->recordCount(), 4);
        QVERIFY(other.commit());
        Database::OpenDatabase();
        // After the commit, the next OpenDatabase sees the fifth type.
        QCOMPARE(Database::rsRoomType()->recordCount(), 5);
        // Run outside any transaction, this delete commits at once and removes room 101, one of
        // the 15.
        QVERIFY(insert.exec(QStringLiteral("DELETE FROM Room_Table WHERE RoomNo = '101'")));
        other.close();
    }
    // The block above has ended, so no handle to the other connection remains when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    Database::OpenDatabase();
    // 14 of the 15 rooms remain after the delete.
    QCOMPARE(Database::rsRoom()->recordCount(), 14);
}

void TestRecordSet::unchangedTables_nextOpenGivesIndependentSets()
{
    TestDatabase db;
    RecordSetPtr first = Database::rsRoom();
    first->moveNext();
    first->setValue(2, QStringLiteral("999")); // an edit not yet saved
    Database::OpenDatabase();
    RecordSetPtr second = Database::rsRoom();
    // The unsaved edit on the first set is not seen by the set the next OpenDatabase builds.
    QCOMPARE(second->text(2), QStringLiteral("101"));
    // Saving through the old set still writes to the table, although another set has been built
    // since.
    QVERIFY(first->update());
    QCOMPARE(second->recordCount(), 15);
    second->moveNext();
    QCOMPARE(second->text(2), QStringLiteral("102")); // opened before the change
    Database::OpenDatabase();
    Database::rsRoom()->moveNext();
    // A further OpenDatabase reads the saved 999 on the second row.
    QCOMPARE(Database::rsRoom()->text(2), QStringLiteral("999"));
}

// A file another connection holds locked: the failure is reported, never kept as the snapshot
// the next call starts from, and the sets of the failed call show no rows.
void TestRecordSet::lockedFile_openReportsTheTableAndKeepsNothing()
{
    // A held file lock is an SQLite case only, so the test is skipped on a server.
    if (TestDatabase::onServer())
        QSKIP("a locked file is SQLite's own case");
    TestDatabase db;
    addStay(QStringLiteral("880101"), QStringLiteral("Ann"));
    {
        // The lock lasts to the end of this block, and every read inside it must fail.
        FileLock lock(db.filePath());
        QVERIFY(!Database::OpenDatabase());
        // The error starts with the table whose read failed, here Rate_Table.
        QVERIFY2(
            Database::lastError().startsWith(QStringLiteral("table Rate_Table: ")), qPrintable(Database::lastError()));
        QVERIFY2(Database::lastError().contains(QStringLiteral("locked")), qPrintable(Database::lastError()));
        // Every set of the failed call, even a set for another table, reports the failure, is not
        // loaded and shows no rows, and its error names Rate_Table.
        for (const RecordSetPtr& set : { Database::rsPassword(), Database::rsCheckIn(), Database::rsUserLog() }) {
            QVERIFY(set->failedToRead());
            QVERIFY(!set->isLoaded());
            QCOMPARE(set->recordCount(), 0);
            QVERIFY(set->lastError().contains(QStringLiteral("Rate_Table")));
        }
        QCOMPARE(Database::CompanyName(), QStringLiteral("Test Hotel")); // as last read
        QVERIFY(!Database::OpenDatabase()); // still locked: read again, failed again
    }
    // With the lock released, the next OpenDatabase succeeds and clears lastError, and the stay
    // added before the lock and the one Password_Table row are back.
    QVERIFY(Database::OpenDatabase());
    QCOMPARE(Database::lastError(), QString());
    QVERIFY(!Database::rsCheckIn()->failedToRead());
    QCOMPARE(Database::rsCheckIn()->recordCount(), 1);
    QCOMPARE(Database::rsPassword()->recordCount(), 1);
}

void TestRecordSet::lockedFile_requeryShowsNoRowsUntilReadAgain()
{
    if (TestDatabase::onServer())
        QSKIP("a locked file is SQLite's own case");
    TestDatabase db;
    RecordSetPtr rooms = Database::rsRoom();
    const int rows = rooms->recordCount();
    QVERIFY(rows > 0);
    FileLock lock(db.filePath());
    // requery while the file is locked marks just this set as failed and empty.
    rooms->requery();
    QVERIFY(rooms->failedToRead());
    QVERIFY(rooms->eof());
    QCOMPARE(rooms->recordCount(), 0);
    // Reading a column of a failed, empty set gives an empty string, not an old value.
    QCOMPARE(rooms->text(QStringLiteral("RoomNo")), QString());
    QVERIFY2(rooms->lastError().startsWith(QStringLiteral("table Room_Table: ")), qPrintable(rooms->lastError()));

    lock.release();
    QCOMPARE(rooms->recordCount(), 0); // no silent retry on every look
    // Only an explicit requery reads again; it clears the failure and restores the earlier count.
    rooms->requery();
    QVERIFY(!rooms->failedToRead());
    QCOMPARE(rooms->recordCount(), rows);
}

// Run again as a child process that sets the filter: it must stop there, in every build type.
void TestRecordSet::mistypedFilterColumn_stopsTheProgram()
{
    // Set only in the child run started below, this branch makes the child reach the misspelt
    // filter; QFAIL runs only if setFilter returned.
    if (qEnvironmentVariableIsSet("VANTORA_TEST_FILTER_TYPO")) {
        TestDatabase db;
        Database::rsRoom()->setFilter(QStringLiteral("RoomTyp"), QStringLiteral("Double Room"));
        QFAIL("the filter on a missing column went on");
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VANTORA_TEST_FILTER_TYPO"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child runs only this test function, in the same binary.
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("mistypedFilterColumn_stopsTheProgram") });
    // A minute is allowed before the wait counts as a hang.
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    // A crash or a nonzero exit both pass; the merged channels put the child's message into
    // output.
    QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Room_Table has no column RoomTyp")), qPrintable(output));
    // The QFAIL text must be absent, which shows that setFilter never returned.
    QVERIFY2(!output.contains(QStringLiteral("went on")), qPrintable(output));
}

QTEST_MAIN(TestRecordSet)
#include "test_recordset.moc"
