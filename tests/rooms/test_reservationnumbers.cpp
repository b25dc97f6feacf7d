#include "data/clock.h"
#include "data/database.h"
#include "data/databasebackup.h"
#include "data/databaserestore.h"
#include "data/postgresbackup.h"
#include "data/transaction.h"
#include "layoutone.h"
#include "rooms/reservationbook.h"
#include "testdatabase.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

// Confirmation numbers stay on their bookings: kept by the booking, not by the row number SQLite
// hands out, through a deletion by another tool and a VACUUM, a backup and its restore, a change of
// the booking; and an older database's reservations are all numbered as it is opened.
class TestReservationNumbers : public QObject
{
    Q_OBJECT

private slots:
    void numbersStay_whenAnEarlierRowIsDeletedAndTheFileVacuumed();
    void numbersStay_throughABackupAndItsRestore();
    void olderDatabase_everyReservationNumberedAsItOpens_foundAtCheckInByIC();
    void changedBooking_keepsItsNumber();
    void identicalBookings_eachKeepItsOwnNumber();

private:
    struct Guest {
        QString name;
        QString guestId;
        QString roomNo;
        QDate arrival;
    };
    // The rowid of a booking written as another program writes it, without a number.
    static qint64 write(const Guest& guest);
    // A booking as the Reservations screen makes it: the row and its number, in one transaction.
    static qint64 book(const Guest& guest);
    // The open bookings' numbers, by guest name, as the Reservations List shows them.
    static QHash<QString, qint64> listed();
};

qint64 TestReservationNumbers::write(const Guest& g)
{
    QSqlQuery insert = Database::select(
        QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, Address, City, State, Country, "
                       "Company, Designation, Phone, RoomType, RoomNo, DOReserve) "
                       "VALUES (?, ?, ?, ?, '', '', '', '', '', '', '012-3456789', 'Single Room', ?, '2026-12-01') "
                       "RETURNING rowid"),
        { g.arrival, g.arrival.addDays(2), g.guestId, g.name, g.roomNo });
    const qint64 row = insert.next() ? insert.value(0).toLongLong() : 0;
    insert.finish();
    return row;
}

qint64 TestReservationNumbers::book(const Guest& guest)
{
    std::optional<qint64> confirmation;
    QString error;
    const bool ok = Transaction::run(
        Database::conn(),
        [&](QString* why) {
            confirmation = ReservationBook::number(write(guest), why);
            return confirmation.has_value();
        },
        &error);
    if (!ok)
        qFatal("The booking was not written: %s", qPrintable(error));
    return *confirmation;
}

QHash<QString, qint64> TestReservationNumbers::listed()
{
    QHash<QString, qint64> numbers;
    QString error;
    for (const ReservationBook::Booking& b : ReservationBook::list(ReservationBook::Filter::Open, &error))
        numbers.insert(b.name, b.confirmation);
    if (!error.isEmpty())
        qFatal("The reservations could not be listed: %s", qPrintable(error));
    return numbers;
}

const QDate kArrival(2026, 12, 20);

// What a tool that rebuilds a table does (a dump loaded again, a table editor): the rows are
// written again, and numbered afresh.
static void rebuildReservationTable()
{
    const QString columns = QStringLiteral("DOChkIn, DOChkOut, GUID, Name, Address, City, State, Country, Company, "
                                           "Designation, Phone, RoomType, RoomNo, DOReserve");
    TestDatabase::exec(
        QStringLiteral("CREATE TEMPORARY TABLE copied AS SELECT %1 FROM Reservation_Table ORDER BY rowid")
            .arg(columns));
    TestDatabase::exec(QStringLiteral("DELETE FROM Reservation_Table"));
    TestDatabase::exec(QStringLiteral("INSERT INTO Reservation_Table (%1) SELECT %1 FROM copied").arg(columns));
    TestDatabase::exec(QStringLiteral("DROP TABLE copied"));
}

// Another tool deletes the first reservation's row; VACUUM, and a tool rebuilding the table,
// renumber the rows: the others keep their numbers, the deleted one's number finds nothing, and a
// new booking alike the deleted one gets a number of its own.
void TestReservationNumbers::numbersStay_whenAnEarlierRowIsDeletedAndTheFileVacuumed()
{
    TestDatabase db;
    const Guest aina { QStringLiteral("Nurul Aina"), QStringLiteral("900101-01-1111"), QStringLiteral("101"),
        kArrival };
    const Guest hajar { QStringLiteral("Siti Hajar"), QStringLiteral("900202-02-2222"), QStringLiteral("102"),
        kArrival };
    const Guest tan { QStringLiteral("Tan Wei"), QStringLiteral("900303-03-3333"), QStringLiteral("103"), kArrival };
    const qint64 ainaNo = book(aina);
    const qint64 hajarNo = book(hajar);
    const qint64 tanNo = book(tan);
    QCOMPARE(
        listed(), (QHash<QString, qint64> { { aina.name, ainaNo }, { hajar.name, hajarNo }, { tan.name, tanNo } }));

    const auto rowOfHajar = [&] {
        return TestDatabase::scalar(
            QStringLiteral("SELECT rowid FROM Reservation_Table WHERE Name = ?"), { hajar.name })
            .toLongLong();
    };
    const qint64 hajarRow = rowOfHajar();
    TestDatabase::exec(QStringLiteral("DELETE FROM Reservation_Table WHERE Name = ?"), { aina.name });
    TestDatabase::exec(QStringLiteral("VACUUM"));
    QCOMPARE(listed(), (QHash<QString, qint64> { { hajar.name, hajarNo }, { tan.name, tanNo } }));
    rebuildReservationTable();
    QVERIFY(rowOfHajar() != hajarRow);
    if (!TestDatabase::onServer()) // Siti Hajar's row is now the first, where Nurul Aina's was
        QCOMPARE(rowOfHajar(), 1);

    QCOMPARE(listed(), (QHash<QString, qint64> { { hajar.name, hajarNo }, { tan.name, tanNo } }));
    QCOMPARE(ReservationBook::find(hajarNo)->name, hajar.name);
    QCOMPARE(ReservationBook::find(tanNo)->name, tan.name);
    QVERIFY(!ReservationBook::find(ainaNo));
    QCOMPARE(ReservationBook::openForCheckIn(tan.guestId, kArrival)->confirmation, tanNo);
    const qint64 row = *ReservationBook::rowOf(hajarNo);
    QCOMPARE(*ReservationBook::confirmationOf(row), hajarNo);

    const qint64 again = book(aina);
    QVERIFY(again > tanNo);
    QCOMPARE(ReservationBook::find(again)->name, aina.name);
    QVERIFY(!ReservationBook::find(ainaNo));
    QCOMPARE(listed().value(aina.name), again);
}

// A backup and its restore keep every number on its booking, a file's (copied with VACUUM INTO,
// restored over the database) and a server's (pg_dump, pg_restore into a new database).
void TestReservationNumbers::numbersStay_throughABackupAndItsRestore()
{
    TestDatabase db;
    const Guest aina { QStringLiteral("Nurul Aina"), QStringLiteral("900101-01-1111"), QStringLiteral("101"),
        kArrival };
    const Guest hajar { QStringLiteral("Siti Hajar"), QStringLiteral("900202-02-2222"), QStringLiteral("102"),
        kArrival };
    const Guest tan { QStringLiteral("Tan Wei"), QStringLiteral("900303-03-3333"), QStringLiteral("103"), kArrival };
    book(aina);
    book(hajar);
    book(tan);
    TestDatabase::exec(QStringLiteral("DELETE FROM Reservation_Table WHERE Name = ?"), { aina.name });
    const QHash<QString, qint64> before = listed();
    QCOMPARE(before.size(), 2);

    const QString backup = QDir(db.folder()).filePath(QStringLiteral("Backup_Orvik-12-13-2026.mdb"));
    QString error;
    if (!TestDatabase::onServer()) {
        QVERIFY2(DatabaseBackup::copyTo(backup, &error), qPrintable(error));
        TestDatabase::exec(QStringLiteral("DELETE FROM Reservation_Table"));
        QString kept;
        QVERIFY2(DatabaseRestore::restore(backup, QDateTime(QDate(2026, 12, 13), QTime(11, 0)), &kept, &error),
            qPrintable(error));
    } else {
        if (QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
            QSKIP("pg_dump is not installed");
        QVERIFY2(PostgresBackup::dump(db.filePath(), backup, &error), qPrintable(error));
        const QString restored = db.blankLocation();
        QVERIFY2(PostgresBackup::restore(backup, restored, &error), qPrintable(error));
        QCOMPARE(Database::attach(restored), QString());
    }
    QCOMPARE(listed(), before);
    QCOMPARE(ReservationBook::find(before.value(tan.name))->guestId, tan.guestId);
}

// A database of layout 1: two reservations numbered by their rows, two booked before numbers
// existed, one ended, and numbers given once to rows since deleted. Opened, every reservation
// has its number (the old ones as they were, the others after the highest ever given), without
// anyone opening the Reservations List: a check-in by the guest's IC finds the booking.
void TestReservationNumbers::olderDatabase_everyReservationNumberedAsItOpens_foundAtCheckInByIC()
{
    TestDatabase db;
    const Guest aina { QStringLiteral("Nurul Aina"), QStringLiteral("900101-01-1111"), QStringLiteral("101"),
        kArrival };
    const Guest hajar { QStringLiteral("Siti Hajar"), QStringLiteral("900202-02-2222"), QStringLiteral("102"),
        kArrival };
    const Guest tan { QStringLiteral("Tan Wei"), QStringLiteral("900303-03-3333"), QStringLiteral("103"),
        Clock::today() };
    const Guest lee { QStringLiteral("Lee Mei"), QStringLiteral("900404-04-4444"), QStringLiteral("104"), kArrival };
    LayoutOne::downgrade();
    const qint64 ainaRow = write(aina);
    const qint64 hajarRow = write(hajar);
    write(tan);
    write(lee);
    QCOMPARE(LayoutOne::numberRow(hajarRow), 1);
    QCOMPARE(LayoutOne::numberRow(ainaRow), 2);
    QCOMPARE(LayoutOne::numberRow(9001), 3); // a row deleted since (its number stays given)
    QCOMPARE(LayoutOne::numberRow(9002), 4);
    TestDatabase::exec(QStringLiteral("DELETE FROM ReservationNo_Table WHERE ConfNo = 4"));
    TestDatabase::exec(
        QStringLiteral("INSERT INTO ReservationEnded_Table (ConfNo, DOChkIn, DOChkOut, GUID, Name, "
                       "Status) VALUES (5, '2026-12-01', '2026-12-02', 'X', 'Gone Guest', 'Cancelled')"));
    Database::detach();

    QCOMPARE(Database::attach(db.ownerLocation()), QString());
    QCOMPARE(TestDatabase::count(QStringLiteral("ReservationNo_Table")), 4);
    QCOMPARE(ReservationBook::openForCheckIn(tan.guestId, Clock::today())->confirmation, 6);
    QCOMPARE(
        listed(), (QHash<QString, qint64> { { aina.name, 2 }, { hajar.name, 1 }, { tan.name, 6 }, { lee.name, 7 } }));
    QVERIFY(!ReservationBook::find(3));
    QCOMPARE(ReservationBook::find(5)->status, ReservationBook::Status::Cancelled);
    const Guest next { QStringLiteral("Wong Kit"), QStringLiteral("900505-05-5555"), QStringLiteral("105"), kArrival };
    QCOMPARE(book(next), 8);
}

// A booking changed (dates, room) keeps its number, and no other is given.
void TestReservationNumbers::changedBooking_keepsItsNumber()
{
    TestDatabase db;
    const Guest aina { QStringLiteral("Nurul Aina"), QStringLiteral("900101-01-1111"), QStringLiteral("101"),
        kArrival };
    const qint64 number = book(aina);
    QString error;
    QVERIFY2(Transaction::run(
                 Database::conn(),
                 [&](QString* why) {
                     const std::optional<qint64> row = ReservationBook::rowOf(number, why);
                     return row
                         && Database::execute(QStringLiteral("UPDATE Reservation_Table SET DOChkOut = '2026-12-25', "
                                                             "RoomNo = '105' WHERE rowid = ?"),
                             { *row }, why)
                         && ReservationBook::keepNumber(number, *row, why);
                 },
                 &error),
        qPrintable(error));
    const std::optional<ReservationBook::Booking> changed = ReservationBook::find(number);
    QVERIFY(changed);
    QCOMPARE(changed->roomNo, QStringLiteral("105"));
    QCOMPARE(changed->departure, QDate(2026, 12, 25));
    QVERIFY(ReservationBook::numberUnnumbered(&error));
    QCOMPARE(TestDatabase::count(QStringLiteral("ReservationNo_Table")), 1);
    QCOMPARE(listed().value(aina.name), number);
}

// The same booking made twice: two numbers; cancelling one leaves the other its own, through a VACUUM.
void TestReservationNumbers::identicalBookings_eachKeepItsOwnNumber()
{
    TestDatabase db;
    const Guest aina { QStringLiteral("Nurul Aina"), QStringLiteral("900101-01-1111"), QStringLiteral("101"),
        kArrival };
    const Guest between { QStringLiteral("Siti Hajar"), QStringLiteral("900202-02-2222"), QStringLiteral("102"),
        kArrival };
    const qint64 first = book(aina);
    book(between);
    const qint64 second = book(aina);
    QVERIFY(first != second);
    QCOMPARE(ReservationBook::find(first)->name, aina.name);
    QCOMPARE(ReservationBook::find(second)->name, aina.name);
    QVERIFY(*ReservationBook::rowOf(first) < *ReservationBook::rowOf(second));

    QString error;
    QVERIFY2(ReservationBook::cancel(first, QStringLiteral("booked twice"), Clock::now(), &error), qPrintable(error));
    TestDatabase::exec(QStringLiteral("VACUUM"));
    QCOMPARE(ReservationBook::find(first)->status, ReservationBook::Status::Cancelled);
    QCOMPARE(ReservationBook::find(second)->status, ReservationBook::Status::Open);
    QCOMPARE(ReservationBook::openForCheckIn(aina.guestId, kArrival)->confirmation, second);
    QCOMPARE(TestDatabase::count(QStringLiteral("Reservation_Table"), QStringLiteral("Name = ?"), { aina.name }), 1);
}

QTEST_MAIN(TestReservationNumbers)
#include "test_reservationnumbers.moc"
