// The desk's stores keep their own rights: a write by an access type the screens keep out, by
// nobody, or by an account removed at another desk is refused inside the write, with nothing
// written. The stays, the reservations, the rooms, the expenses and the shifts.
#include "accounts/drawerexpenses.h"
#include "accounts/ledger.h"
#include "closing/shiftbook.h"
#include "data/clock.h"
#include "data/session.h"
#include "departure.h"
#include "frontdesk/reservationstore.h"
#include "frontdesk/staystore.h"
#include "frontdesk/stayupdate.h"
#include "rightstable.h"
#include "rooms/housekeepingstore.h"
#include "rooms/reservationbook.h"
#include "rooms/roomcatalogue.h"
#include "testdatabase.h"

#include <QHash>
#include <QtTest>

#include <functional>

// Each data row names a user, one of the writes below, and whether that user may make it; the test
// builds the same small hotel for every row and hands the write to the shared rights check.
class TestStoreRights : public QObject
{
    Q_OBJECT

private slots:
    void write_byWhoIsLoggedIn_refusedWithNothingWritten_data();
    void write_byWhoIsLoggedIn_refusedWithNothingWritten();
};

namespace
{

// Every row starts its database at this fixed moment, so the dates that arrival and booking derive
// from Clock::today() are the same from run to run.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 30));
using namespace RightsTable;

// Money::nearest gives an optional and it is dereferenced unchecked, so this is only fed plain
// amounts such as 12 or 400.
Money rm(double ringgit) { return *Money::nearest(ringgit); }

StayStore::Guest guest(const QString& id)
{
    StayStore::Guest g;
    g.id = id;
    g.name = QStringLiteral("Guest ") + id;
    g.country = QStringLiteral("Malaysia");
    g.phone = QStringLiteral("012-000");
    return g;
}

// No advance is set and toAccounts is left as it is, so a check-in here takes no money; the guest
// is due out two days later.
StayStore::CheckInRequest arrival(const QString& id, const QString& roomNo)
{
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest = guest(id);
    in.roomType = QStringLiteral("Single Room");
    in.roomNo = roomNo;
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = Clock::today().addDays(2);
    return in;
}

// The stay runs from five to seven days ahead, so it never meets G1's two-night stay in room 101.
ReservationStore::Reservation booking(const QString& roomNo)
{
    return { Clock::today().addDays(5), Clock::today().addDays(7), guest(QStringLiteral("R1")),
        QStringLiteral("Single Room"), roomNo, Clock::now() };
}

// Everything the writes below could leave behind.
QString storedState()
{
    QStringList state;
    for (const char* table : { "CheckIn_Table", "CheckOut_Table", "tbl_Cust_Info", "Reservation_Table",
             "ReservationEnded_Table", "RoomType_Table", "Room_Table", "Housekeeping_Table", "tbl_accounts",
             "DrawerExpense_Table", "ShiftClose_Table", "FolioLine_Table", "userlog_Table" })
        state << QStringLiteral("%1=%2").arg(QLatin1String(table)).arg(TestDatabase::count(QString::fromLatin1(table)));
    // Only the phone of G1 is read besides the counts, because the "edit guest" write changes that
    // phone and adds no row that a count would see.
    state << TestDatabase::scalar(QStringLiteral("SELECT Phone FROM CheckIn_Table WHERE GuID = 'G1'")).toString();
    return state.join(QLatin1Char('|'));
}

using Write = std::function<bool(QString* error)>;

// The writes, on a hotel with G1 in house in room 101 and one reservation open.
QHash<QString, Write> writes(qint64 confirmation)
{
    // Keys must match the write names used in the data rows exactly; a row naming a key missing
    // here fails the QVERIFY in the test.
    QHash<QString, Write> all;
    all.insert(QStringLiteral("check in"),
        [](QString* error) { return StayStore::checkIn(arrival(QStringLiteral("G2"), QStringLiteral("102")), error); });
    all.insert(QStringLiteral("edit guest"), [](QString* error) {
        StayUpdate::Request edit;
        // The optional is dereferenced unchecked: the test has already checked G1 in before any
        // write runs.
        edit.stay = *StayStore::findStay(QStringLiteral("G1"));
        edit.guest = edit.stay.guest;
        edit.guest.phone = QStringLiteral("019-999");
        edit.roomType = edit.stay.roomType;
        edit.roomNo = edit.stay.roomNo;
        edit.checkOutDate = edit.stay.checkOutDate;
        edit.date = Clock::today();
        return StayUpdate::write(edit, error);
    });
    all.insert(QStringLiteral("check out"),
        [](QString* error) { return departure(*StayStore::findStay(QStringLiteral("G1")), error); });
    all.insert(QStringLiteral("make reservation"),
        [](QString* error) { return ReservationStore::add(booking(QStringLiteral("103")), error).has_value(); });
    // The confirmation is captured by value, so the change and cancel writes act on the
    // reservation the test opened.
    all.insert(QStringLiteral("change reservation"), [confirmation](QString* error) {
        return ReservationStore::change(confirmation, booking(QStringLiteral("104")), error);
    });
    all.insert(QStringLiteral("cancel reservation"), [confirmation](QString* error) {
        return ReservationBook::cancel(confirmation, QStringLiteral("plans changed"), Clock::now(), error);
    });
    all.insert(QStringLiteral("add room type"),
        [](QString* error) { return RoomCatalogue::addRoomType(QStringLiteral("Suite"), rm(400), error); });
    all.insert(QStringLiteral("add room"), [](QString* error) {
        return RoomCatalogue::addRoom(QStringLiteral("Single Room"), QStringLiteral("109"), error);
    });
    all.insert(QStringLiteral("remove room"), [](QString* error) {
        return RoomCatalogue::removeRoom(QStringLiteral("Single Room"), QStringLiteral("104"), nullptr, error);
    });
    all.insert(QStringLiteral("set room dirty"), [](QString* error) {
        return HousekeepingStore::setState({ QStringLiteral("103") }, HousekeepingStore::State::Dirty, error);
    });
    all.insert(QStringLiteral("set out of order"), [](QString* error) {
        return HousekeepingStore::setOutOfOrder(
            { QStringLiteral("103") }, { QStringLiteral("leaking tap"), Clock::today(), Clock::today() }, error);
    });
    all.insert(QStringLiteral("enter expense"), [](QString* error) {
        const Ledger::Row expense { QString::fromLatin1(Ledger::kExpense), QStringLiteral("V1"), Clock::today(),
            QStringLiteral("Kedai Ali"), QStringLiteral("Light bulbs"), rm(12) };
        return DrawerExpenses::record(expense, true, Clock::now(), error);
    });
    const auto closeShiftOf = [](const QString& user, QString* error) {
        const auto open = ShiftBook::open(user, Clock::now(), error);
        // A shift counts as closed only if both calls succeed; open failing stops the close, and
        // close's optional result becomes a bool.
        return open && ShiftBook::close(*open, { rm(0), std::nullopt, QString() }, error).has_value();
    };
    all.insert(QStringLiteral("close own shift"),
        [closeShiftOf](QString* error) { return closeShiftOf(Session::currentUser(), error); });
    // This closes kManager's shift on behalf of whoever is logged in, which the data refuses for
    // Front Office.
    all.insert(QStringLiteral("close manager's shift"),
        [closeShiftOf](QString* error) { return closeShiftOf(kManager, error); });
    return all;
}

} // namespace

void TestStoreRights::write_byWhoIsLoggedIn_refusedWithNothingWritten_data()
{
    addColumns();
    const auto row = addRow;
    // The guests' screens: Front Office and the Administrators.
    for (const char* write :
        { "check in", "edit guest", "check out", "make reservation", "change reservation", "cancel reservation" }) {
        // Personnel are refused every guest write, while Front Office may make each of them.
        row(kPersonnel, write, false);
        row(kFront, write, true);
    }
    row(kManager, "check in", true);
    // The rooms and their types: CHIEF's.
    for (const char* write : { "add room type", "add room", "remove room" }) {
        row(kFront, write, false);
        row(kManager, write, false);
        // Of the three access types tried, only CHIEF may change the room catalogue.
        row(kChief, write, true);
    }
    // Housekeeping and the shift: every user logged in, each their own shift.
    for (const char* write : { "set room dirty", "set out of order", "close own shift" }) {
        // A row with nobody logged in is refused these writes, which any logged-in Personnel user
        // may make.
        row(kNobody, write, false);
        row(kPersonnel, write, true);
    }
    row(kFront, "close manager's shift", false);
    // Expenses: the Administrators'.
    row(kFront, "enter expense", false);
    row(kManager, "enter expense", true);
    // An account removed at another desk writes nothing more, whatever it was allowed.
    for (const char* write : { "check in", "cancel reservation", "set room dirty", "close own shift" })
        row(kGone, write, false);
}

void TestStoreRights::write_byWhoIsLoggedIn_refusedWithNothingWritten()
{
    QFETCH(QString, user);
    QFETCH(QString, write);
    QFETCH(bool, allowed);
    // A fresh database for every row, so nothing a write leaves behind in one row is seen by the
    // next.
    TestDatabase db(kNow);
    addUsers();
    QString error;
    // The writes assume this hotel: G1 in room 101, and a reservation on room 103 whose
    // confirmation the change and cancel writes use.
    QVERIFY2(StayStore::checkIn(arrival(QStringLiteral("G1"), QStringLiteral("101")), &error), qPrintable(error));
    const std::optional<qint64> confirmation = ReservationStore::add(booking(QStringLiteral("103")), &error);
    QVERIFY2(confirmation, qPrintable(error));
    const QHash<QString, Write> all = writes(*confirmation);
    QVERIFY(all.contains(write));

    // storedState is passed as a function rather than a value, so it can be read both before and
    // after the write and the two readings compared.
    check(user, allowed, all.value(write), storedState, QStringLiteral("Only "));
}

QTEST_GUILESS_MAIN(TestStoreRights)
#include "test_storerights.moc"
