/*
 * Checks that a database file locked by another program past the busy timeout is reported on each
 * screen, and never shown as an empty list or a count of nothing. Each test builds a fresh
 * TestDatabase and often adds one stay with addStay, so that the next read has rows to return. It
 * then holds a FileLock on the file for a scope. While that lock lives, opening a screen, choosing
 * a room type or asking for the hotel summary must fail with one critical message that names the
 * lock. Two tests release the lock and then check that the same screen reads normally again.
 */
#include "accounts/accountsscreens.h"
#include "frontdesk/frontdeskscreens.h"
#include "rooms/roomsscreens.h"
#include "rooms/roomstatus.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Another program holds the database file locked past the busy timeout: every screen says so,
// and none shows an empty list or a count of nothing as if it were the hotel's data.
class TestUnreadableDatabase : public QObject
{
    Q_OBJECT
private slots:
    // Registers the screens of the three areas, so that Forms can load each one by the form names
    // that the data rows use.
    void initTestCase()
    {
        registerFrontdeskScreens();
        registerRoomsScreens();
        registerAccountsScreens();
    }

    void screen_lockedFile_reportedAndNotShown_data();
    void screen_lockedFile_reportedAndNotShown();
    void checkOut_lockedFile_guestListedOnceFree();
    void currentStatus_lockedWhenShown_noRoomShownFree();
    void roomList_lockedWhenTypeChosen_reportedNoRoomListed_data();
    void roomList_lockedWhenTypeChosen_reportedNoRoomListed();
    void hotelSummary_failedCount_isNoZero();

private:
    static void addStay(const QString& guestId, const QString& roomNo);
    static void expectUnreadableReported();
};

// Writes one stay for guestId in roomNo, arriving 12/12/2026 at 10:00 and leaving 14/12/2026. The
// insert is positional, so the order of the values must follow the column order of CheckIn_Table.
void TestUnreadableDatabase::addStay(const QString& guestId, const QString& roomNo)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO CheckIn_Table VALUES (?, ?, 'Ann', '', '', '', '', ?, '', '', '', "
                                      "'Single Room', ?, 80, 0, 'Day', ?, 0)"),
        { QDate(2026, 12, 12), guestId, QTime(10, 0), roomNo, QDate(2026, 12, 14) });
}

// Requires exactly one message, critical, that opens with the table-level read failure and
// mentions the lock. A second message, such as a later warning about an empty list, fails the
// count.
void TestUnreadableDatabase::expectUnreadableReported()
{
    QCOMPARE(Messages::shown().size(), 1);
    QVERIFY2(Messages::last().text.startsWith(QStringLiteral("The hotel database could not be read: table")),
        qPrintable(Messages::last().text));
    QVERIFY2(Messages::last().text.contains(QStringLiteral("locked")), qPrintable(Messages::last().text));
    QCOMPARE(Messages::last().icon, QMessageBox::Critical);
}

void TestUnreadableDatabase::screen_lockedFile_reportedAndNotShown_data()
{
    QTest::addColumn<QString>("formName");
    // Each row is a screen that reads the database as it opens. The names keep the case under
    // which they are registered, such as frmcheckIn.
    QTest::newRow("check-out") << "frmCheckOut";
    QTest::newRow("check-in") << "frmcheckIn";
    QTest::newRow("reservations") << "frmreservations";
    QTest::newRow("guest editing") << "frmEditGuest";
    QTest::newRow("guest search") << "frmSearchGuest";
    QTest::newRow("expenses") << "frmGuestPayment";
    QTest::newRow("hotel status") << "frmStatus";
    QTest::newRow("current room status") << "frmCurrentRoomStatus";
    QTest::newRow("reservation status") << "frmReserveStatus";
}

void TestUnreadableDatabase::screen_lockedFile_reportedAndNotShown()
{
    QFETCH(QString, formName);
    TestDatabase db;
    addStay(QStringLiteral("880101"), QStringLiteral("101")); // the next opening must read the file
    // The lock lives to the end of the test, so the opening below meets it.
    FileLock lock(db.filePath());
    Forms::setModalBlocking(true); // a screen that were shown would hold the test here
    Forms::showModal(formName);
    Forms::setModalBlocking(false);
    // A failed read must leave the screen unloaded, with the read failure as its only message.
    QVERIFY(!Forms::isLoaded(formName));
    expectUnreadableReported();
}

void TestUnreadableDatabase::checkOut_lockedFile_guestListedOnceFree()
{
    TestDatabase db;
    addStay(QStringLiteral("880101"), QStringLiteral("101"));
    {
        // The lock is scoped to this block, so the second opening below reads a freed file.
        FileLock lock(db.filePath());
        Forms::showModal(QStringLiteral("frmCheckOut"));
        QVERIFY(!Forms::isLoaded(QStringLiteral("frmCheckOut")));
    }
    // Clears the earlier failure, so the last check proves that the second opening showed no
    // message.
    Messages::clearShown();
    Forms::showModal(QStringLiteral("frmCheckOut"));
    QWidget* checkOut = Forms::find(QStringLiteral("frmCheckOut"));
    QVERIFY(checkOut && checkOut->isVisible());
    auto* guests = checkOut->findChild<QComboBox*>(QStringLiteral("cboGuID"));
    QCOMPARE(guests->count(), 1);
    QCOMPARE(guests->itemText(0), QStringLiteral("880101"));
    QVERIFY(Messages::shown().isEmpty());
}

void TestUnreadableDatabase::currentStatus_lockedWhenShown_noRoomShownFree()
{
    TestDatabase db;
    addStay(QStringLiteral("880101"), QStringLiteral("101"));
    // The screen opens and the type is chosen before the lock is taken, so only the Show click
    // meets it. The grid must then stay empty rather than list rooms as free.
    Forms::showModal(QStringLiteral("frmCurrentRoomStatus"));
    QWidget* screen = Forms::find(QStringLiteral("frmCurrentRoomStatus"));
    auto* types = screen->findChild<QComboBox*>(QStringLiteral("cboRoomType"));
    types->setCurrentIndex(types->findText(QStringLiteral("Single Room")));
    FileLock lock(db.filePath());
    screen->findChild<QPushButton*>(QStringLiteral("cmdshow"))->click();
    expectUnreadableReported();
    QCOMPARE(screen->findChild<QTableWidget*>(QStringLiteral("FlxGdRooms"))->rowCount(), 0);
}

void TestUnreadableDatabase::roomList_lockedWhenTypeChosen_reportedNoRoomListed_data()
{
    QTest::addColumn<QString>("formName");
    QTest::newRow("check-in") << "frmcheckIn";
    QTest::newRow("reservations") << "frmreservations";
    QTest::newRow("remove room") << "frmRemoveRoom";
}

void TestUnreadableDatabase::roomList_lockedWhenTypeChosen_reportedNoRoomListed()
{
    QFETCH(QString, formName);
    TestDatabase db;
    // Loading happens unlocked; only the change of room type inside the block reads under the
    // lock.
    QWidget* screen = Forms::load(formName);
    QVERIFY(screen);
    auto* types = screen->findChild<QComboBox*>(QStringLiteral("cboRoomType"));
    auto* rooms = screen->findChild<QComboBox*>(QStringLiteral("cboRoomNo"));
    {
        FileLock lock(db.filePath());
        types->setCurrentIndex(types->findText(QStringLiteral("Double Room")));
        // This check is looser than expectUnreadableReported: the text need only start with the
        // read-failure prefix and mention the lock.
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY2(Messages::last().text.startsWith(QStringLiteral("The hotel database could not be read: ")),
            qPrintable(Messages::last().text));
        QVERIFY2(Messages::last().text.contains(QStringLiteral("locked")), qPrintable(Messages::last().text));
        QCOMPARE(rooms->count(), 0);
    }
    // Once the lock is released, choosing Single Room lists its five rooms, and the count of
    // messages stays at the one from the locked read.
    types->setCurrentIndex(types->findText(QStringLiteral("Single Room")));
    QCOMPARE(rooms->count(), 5);
    QCOMPARE(Messages::shown().size(), 1);
}

void TestUnreadableDatabase::hotelSummary_failedCount_isNoZero()
{
    TestDatabase db;
    FileLock lock(db.filePath());
    QString error;
    // A failed summary returns a false value and names both tables it reads in the error, instead
    // of yielding a count of zero.
    QVERIFY(!RoomStatus::hotelSummary(QDate(2026, 12, 13), &error));
    QVERIFY2(error.startsWith(QStringLiteral("tables Room_Table and CheckIn_Table: ")), qPrintable(error));
}

QTEST_MAIN(TestUnreadableDatabase)
#include "test_unreadabledatabase.moc"
