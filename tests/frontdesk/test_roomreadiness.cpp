/*
 * Checks that a room marked out of order on a night a stay would use is refused on the check-in,
 * reservation and room-move screens, and that a check-in into a room whose housekeeping state is
 * not ready raises a question first. Each test gets a fresh TestDatabase, sets a room's state or
 * out-of-order range through HousekeepingStore, drives a screen through ScreenHelpers and judges
 * the outcome only by the message boxes shown and the rows stored. Screens are unloaded and their
 * deferred deletions run before the database is released.
 */
#include "../rooms/claimfixtures.h"
#include "data/clock.h"
#include "frontdesk/frontdeskscreens.h"
#include "rooms/housekeepingstore.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <memory>

using namespace ScreenHelpers;
using HousekeepingStore::State;

// A room out of order is refused at check-in, at a reservation and at a room move; a check-in
// into a room housekeeping has not made ready is asked about first, No unless the clerk says Yes.
class TestRoomReadiness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFrontdeskScreens(); }
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup()
    {
        Forms::unloadAll();
        processDeletes();
        m_db.reset();
    }

    void checkIn_outOfOrderNight_isRefused_data();
    void checkIn_outOfOrderNight_isRefused();
    void checkIn_roomNotCleaned_asksWithNoPreselected_data();
    void checkIn_roomNotCleaned_asksWithNoPreselected();
    void reservation_outOfOrderNight_isRefused();
    void roomMove_intoRoomOutOfOrder_isRefused();

private:
    QWidget* checkInTo(const QString& roomNo, int nights);
    static void outOfOrder(const QString& roomNo, const QDate& from, const QDate& to)
    {
        // The range is inclusive of both ends: marking 203 from the 14th to the 14th takes out
        // that one night, and the message names its last day.
        QVERIFY(HousekeepingStore::setOutOfOrder({ roomNo }, { QStringLiteral("broken air conditioner"), from, to }));
    }
    // Counts every stay; the fresh database holds none, so zero means the screen wrote nothing.
    static int stays() { return TestDatabase::count(QStringLiteral("CheckIn_Table")); }

    std::unique_ptr<TestDatabase> m_db;
};

// The check-in screen filled for a day stay in a 3 Bed Room, ready for "CheckIn".
QWidget* TestRoomReadiness::checkInTo(const QString& roomNo, int nights)
{
    QWidget* screen = Forms::load(QStringLiteral("frmcheckIn"));
    type(screen, "lblGID", QStringLiteral("IC-77"));
    type(screen, "txtname", QStringLiteral("Mei Ling"));
    choose(screen, "cboRoomType", QStringLiteral("3 Bed Room"));
    choose(screen, "cboRoomNo", roomNo);
    choose(screen, "cboStayType", QStringLiteral("Day"));
    // DtpFrom here is the departure, so nights = 3 covers tonight and the next two nights.
    control<QDateEdit>(screen, "DtpFrom")->setDate(Clock::today().addDays(nights));
    // Cleared last, so the caller's click is the only source of boxes read afterwards.
    Messages::clearShown();
    return screen;
}

void TestRoomReadiness::checkIn_outOfOrderNight_isRefused_data()
{
    QTest::addColumn<int>("firstNightAhead"); // of the out-of-order nights, from today
    QTest::addColumn<bool>("refused");
    // With three nights (today, +1, +2), an out-of-order range starting at +0 or +2 hits a night
    // of the stay; starting at +3, the departure day, it hits none.
    QTest::newRow("out of order tonight") << 0 << true;
    QTest::newRow("out of order on the last night") << 2 << true;
    QTest::newRow("out of order from the departure day") << 3 << false;
}

void TestRoomReadiness::checkIn_outOfOrderNight_isRefused()
{
    QFETCH(int, firstNightAhead);
    QFETCH(bool, refused);
    const QDate from = Clock::today().addDays(firstNightAhead);
    // The range always ends on 20/12/2026, whatever today is, and the refusal text quotes that
    // end.
    outOfOrder(QStringLiteral("301"), from, QDate(2026, 12, 20));
    click(checkInTo(QStringLiteral("301"), 3), "cmdAdd");
    if (refused) {
        // A refusal is a single box and no stay row: no question, no success message.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text,
            QStringLiteral("Room 301 is out of order until 20/12/2026: broken air conditioner."));
        QCOMPARE(stays(), 0);
    } else {
        QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully Checked In.."));
        QCOMPARE(stays(), 1);
    }
}

void TestRoomReadiness::checkIn_roomNotCleaned_asksWithNoPreselected_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("answer"); // to the question, when it is asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("checkedIn");
    // Only Dirty raises the question; for Inspected and Clean the answer column is never used,
    // because nothing is queued.
    QTest::newRow("dirty, answered No") << "Dirty" << int(QMessageBox::No) << true << false;
    QTest::newRow("dirty, answered Yes") << "Dirty" << int(QMessageBox::Yes) << true << true;
    QTest::newRow("inspected") << "Inspected" << int(QMessageBox::No) << false << true;
    QTest::newRow("clean") << "Clean" << int(QMessageBox::No) << false << true;
}

void TestRoomReadiness::checkIn_roomNotCleaned_asksWithNoPreselected()
{
    QFETCH(QString, state);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, checkedIn);
    // Finds the State whose display name equals the row's text and sets room 302 to it; a name
    // that matched none would leave the room's state unchanged.
    for (State s : HousekeepingStore::allStates())
        if (HousekeepingStore::stateName(s) == state)
            QVERIFY(HousekeepingStore::setState({ QStringLiteral("302") }, s));
    QWidget* screen = checkInTo(QStringLiteral("302"), 2);
    // Queuing only when a question is expected leaves no unused answer for a later box.
    if (asked)
        Messages::queueAnswer(QMessageBox::StandardButton(answer));
    click(screen, "cmdAdd");
    const QVector<Messages::Shown> boxes = Messages::shown();
    // For ready rooms the first box is the success message, so comparing its text gives false, as
    // `asked` expects; first() needs at least one box, which every row produces.
    QCOMPARE(boxes.first().text == QLatin1String("Room 302 has not been cleaned. Check in anyway?"), asked);
    if (asked) {
        QCOMPARE(boxes.first().buttons, Messages::Buttons(QMessageBox::Yes | QMessageBox::No));
        QCOMPARE(boxes.first().defaultButton, QMessageBox::No);
    }
    QCOMPARE(stays(), checkedIn ? 1 : 0);
}

void TestRoomReadiness::reservation_outOfOrderNight_isRefused()
{
    // Room 303 is out for the nights of the 18th to the 20th.
    outOfOrder(QStringLiteral("303"), QDate(2026, 12, 18), QDate(2026, 12, 20));
    QWidget* screen = Forms::load(QStringLiteral("frmreservations"));
    type(screen, "lblGID", QStringLiteral("IC-88"));
    for (const char* box : { "txtname", "txtaddress", "txtcity", "txtState", "txtCountry", "txtcompany",
             "txtdesignation", "txttelephone" })
        type(screen, box, QStringLiteral("x"));
    control<QDateEdit>(screen, "DTPCheckIn")->setDate(QDate(2026, 12, 16));
    // Arriving the 16th and leaving the 19th uses the nights of the 16th, 17th and 18th, the last
    // of them out of order.
    control<QDateEdit>(screen, "DTPCheckOut")->setDate(QDate(2026, 12, 19));
    choose(screen, "cboRoomType", QStringLiteral("3 Bed Room"));
    choose(screen, "cboRoomNo", QStringLiteral("303"));
    Messages::clearShown();
    click(screen, "cmdAdd");
    QCOMPARE(
        Messages::last().text, QStringLiteral("Room 303 is out of order until 20/12/2026: broken air conditioner."));
    QCOMPARE(TestDatabase::count(QStringLiteral("Reservation_Table")), 0);

    control<QDateEdit>(screen, "DTPCheckOut")->setDate(QDate(2026, 12, 18)); // leaves on the first night out
    // The same screen is clicked again without clearing, so only last() tells the second outcome.
    click(screen, "cmdAdd");
    QCOMPARE(Messages::last().text, QStringLiteral("Record Entered Successfully"));
    QCOMPARE(TestDatabase::count(QStringLiteral("Reservation_Table")), 1);
}

void TestRoomReadiness::roomMove_intoRoomOutOfOrder_isRefused()
{
    // Ann's stay in 101 runs from the 12th to the 15th; the screen picks it by the guest ID
    // IC-Ann.
    ClaimFixtures::addStay(QStringLiteral("101"), QStringLiteral("2026-12-12"), QStringLiteral("2026-12-15"),
        QStringLiteral("Ann"), QStringLiteral("Day"), QStringLiteral("Single Room"));
    // Only the night of the 14th is out, yet the move is still refused with the departure set to
    // the 15th.
    outOfOrder(QStringLiteral("203"), QDate(2026, 12, 14), QDate(2026, 12, 14));
    QWidget* screen = Forms::load(QStringLiteral("frmEditGuest"));
    choose(screen, "cboGuID", QStringLiteral("IC-Ann"));
    click(screen, "cmdEdit");
    control<QDateEdit>(screen, "DtpFrom")->setDate(QDate(2026, 12, 15));
    choose(screen, "cboRoomType", QStringLiteral("Double Room"));
    choose(screen, "cboRoomNo", QStringLiteral("203"));
    Messages::clearShown();
    click(screen, "cmdUpdate");
    QCOMPARE(
        Messages::last().text, QStringLiteral("Room 203 is out of order until 14/12/2026: broken air conditioner."));
    // The refused update left the one stay row still in 101.
    QCOMPARE(storedRows(QStringLiteral("SELECT RoomNo FROM CheckIn_Table")), QStringList { "101" });

    // Room 204 has no out-of-order night, so the same row is updated in place and stays the only
    // one.
    choose(screen, "cboRoomNo", QStringLiteral("204"));
    click(screen, "cmdUpdate");
    QCOMPARE(Messages::last().text, QStringLiteral("Record is Updated"));
    QCOMPARE(storedRows(QStringLiteral("SELECT RoomNo FROM CheckIn_Table")), QStringList { "204" });
}

QTEST_MAIN(TestRoomReadiness)
#include "test_roomreadiness.moc"
