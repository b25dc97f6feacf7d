/*
 * Tests the front-desk check-out screen against a fresh test database whose clock is fixed per
 * test. Stays are inserted straight into CheckIn_Table, then the screen is reloaded so it lists
 * them. Each test drives the screen through named controls: choosing a guest, typing, clicking,
 * and pressing keys. It then checks what the screen shows and what check-out wrote to
 * CheckOut_Table, tbl_accounts, the folio tables and the user log. Answers to the screen's
 * questions are queued before the click that asks them, because each question is answered while
 * that click is still running.
 */
#include "data/clock.h"
#include "data/database.h"
#include "data/money.h"
#include "data/session.h"
#include "folio/foliostore.h"
#include "frontdesk/checkout.h"
#include "frontdesk/frontdeskscreens.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <memory>

using namespace ScreenHelpers;

namespace
{

// The parts of one CheckIn_Table row that the tests vary. With the defaults, a Day stay in Single
// Room 101 checked in on 12 Dec 2026 with RM 80 paid is billed RM 80 under the 13:30, 13 Dec clock
// set by init. So a default stay ends with nothing due.
struct StayRow {
    QString guestId;
    QString name;
    QString roomType = QStringLiteral("Single Room");
    QString roomNo = QStringLiteral("101");
    // What was paid at check-in. The screen's balance is the bill less this amount, e.g. 80 - 100
    // gives -20 when 100 was paid.
    double advance = 80;
    double extraPersons = 0;
    QString stayType = QStringLiteral("Day");
    // Also used by addStay, which stores the day after this date in the next-to-last value.
    QDate checkedInOn = QDate(2026, 12, 12);
    // Only an Hour stay's bill depends on this in the tests shown: 4.5 hours gives RM 37.50.
    double hours = 0;
};

// Inserts positional values, so their order must match CheckIn_Table's column order. The address,
// time 18:05, company, job and phone are the same for every stay, which lets guest-detail and
// archive checks compare against fixed text.
void addStay(const StayRow& s)
{
    TestDatabase::exec(
        QStringLiteral("INSERT INTO CheckIn_Table VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { s.checkedInOn, s.guestId, s.name, "1 Quay St", "Cork", "Munster", "Ireland", QTime(18, 5, 0), "Acme", "Chef",
            "555", s.roomType, s.roomNo, s.advance, s.extraPersons, s.stayType, s.checkedInOn.addDays(1), s.hours });
}

} // namespace

// Every test runs on its own TestDatabase, built by init and dropped by cleanup. A stay added
// after the screen is loaded only appears after reopen.
class TestCheckOut : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test, so that Forms::load can build "frmCheckOut" in every test.
    void initTestCase() { registerFrontdeskScreens(); }
    void init();
    void cleanup();

    void load_listsTheStaysInTableOrderWithNothingChosen();
    void choosing_secondGuest_loadsThatStay();
    void arrowKeys_loadEachStayAndKeepTheFocusInTheList();
    void tab_fromTheGuestList_reachesCheckOutPassingNoReadOnlyBox();
    void findStay_narrowsTheList_data();
    void findStay_narrowsTheList();
    void findStay_narrowingOutTheChosenStay_leavesNothingToCheckOut();
    void choosing_dayStays_pricesDaysAndLateHours_data();
    void choosing_dayStays_pricesDaysAndLateHours();
    void choosing_hourStayAfterDayStay_emptiesExtraHoursAndPersons();
    void choosing_unpricedRoomType_stopsNamingTheType();
    void choosing_sameGuestAgain_reloadsTheStay();
    void choosing_anotherGuest_loadsOnce();
    void choosing_unpricedStay_showsNoFigureOfTheStayBefore_data();
    void choosing_unpricedStay_showsNoFigureOfTheStayBefore();
    void choosing_stayOfNeitherDayNorHour_checksOutWithoutFigures();
    void choosing_unreadablePrice_isReportedAsADatabaseError();
    void overHeads_edit_recomputesBillAndBalance();
    void checkOut_billEqualToPaid_writesArchiveBothIncomeRowsAndLog();
    void checkOut_billBelowPaid_writesNoOverHeadsRow();
    void checkOut_withoutToAccounts_leavesTheBalanceOwed();
    void checkOut_duplicateGuestId_endsTheChosenStayOnly();
    void checkOut_bigBill_isPricedAndStored();
    void checkOut_failingHalfWay_leavesNothingWritten();
    void checkOut_overHeadsNotHeld_refusedQuotingThem_data();
    void checkOut_overHeadsNotHeld_refusedQuotingThem();
    void checkOut_guestIdWithEmoji_referencesKeepWholeCharacters();
    void showBill_fillsTheReceiptWithTheBill();
    void receiptPrint_leavesAClosedCheckInScreenAlone();
    void flow_showBillCancelCheckOut_throughTheModalLoop();
    void checkOut_folioBalanceDue_settledOrLeftOwedOnlyByAnAdministratorWithAReason();

private:
    // Looks the screen up by name on each call, so after reopen it returns the newly loaded
    // instance rather than a stale pointer.
    QWidget* screen() const { return Forms::find(QStringLiteral("frmCheckOut")); }
    void reopen();
    void chooseOnlyStay(const StayRow& stay);
    void checkOutAnswering(QMessageBox::StandardButton answer = QMessageBox::Yes);
    void startAt(const QDateTime& now);

    // Owns the database for the current test. Replacing or resetting it ends that database.
    std::unique_ptr<TestDatabase> m_db;
};

// Every default figure in the tests, such as one day and one late hour for a stay from the 12th,
// is computed against 13:30 on 13 Dec 2026.
void TestCheckOut::init() { startAt(QDateTime(QDate(2026, 12, 13), QTime(13, 30))); }

// Tests that need another clock call this before adding stays, because the stays must go into the
// database built with that clock.
void TestCheckOut::startAt(const QDateTime& now)
{
    // Resetting first destroys the old database before the new one is built; a plain assignment
    // would build the new one while the old one still existed.
    m_db.reset();
    m_db = std::make_unique<TestDatabase>(now);
}

void TestCheckOut::cleanup() { m_db.reset(); }

// Unloading before loading makes the screen read CheckIn_Table afresh. A failing QVERIFY here only
// returns from reopen, but QTest still records the failure.
void TestCheckOut::reopen()
{
    Forms::unload(QStringLiteral("frmCheckOut"));
    QVERIFY(Forms::load<CheckOut>(QStringLiteral("frmCheckOut")));
}

// The stay is the only one in house when the screen opens, and its guest is chosen.
void TestCheckOut::chooseOnlyStay(const StayRow& stay)
{
    // The stay must be in the table before the screen loads, because the guest list is filled when
    // the screen loads.
    addStay(stay);
    reopen();
    choose(screen(), "cboGuID", stay.guestId);
}

// CheckOut pressed, the question before the stay ends answered.
void TestCheckOut::checkOutAnswering(QMessageBox::StandardButton answer)
{
    // The answer is queued first because the question is shown during the click and is answered
    // from the queue before the click returns.
    Messages::queueAnswer(answer);
    click(screen(), "cmdDelete");
}

// The figures of the stay are shown, not typed: Tab goes from the guest to what the clerk decides.
void TestCheckOut::tab_fromTheGuestList_reachesCheckOutPassingNoReadOnlyBox()
{
    chooseOnlyStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    screen()->show();
    QApplication::setActiveWindow(screen());
    auto* list = control<QComboBox>(screen(), "cboGuID");
    // Focus starts in the guest list with a Tab reason, as if the clerk had tabbed there.
    list->setFocus(Qt::TabFocusReason);
    QStringList passed;
    // Eight presses at most, so a tab chain that never reaches cmdDelete ends the loop and fails
    // at the comparison below instead of hanging.
    for (int presses = 0; presses < 8 && screen()->focusWidget()->objectName() != QLatin1String("cmdDelete");
         ++presses) {
        QTest::keyClick(screen()->focusWidget(), Qt::Key_Tab);
        // Every read-only line edit that the focus lands on is recorded; the test expects none.
        auto* box = qobject_cast<QLineEdit*>(screen()->focusWidget());
        if (box && box->isReadOnly())
            passed << box->objectName();
    }
    QCOMPARE(screen()->focusWidget()->objectName(), QStringLiteral("cmdDelete"));
    QCOMPARE(passed, QStringList());
}

// Down in the guest list loads the next stay and leaves the focus there: a Space meant for the
// list never reaches CheckOut.
void TestCheckOut::arrowKeys_loadEachStayAndKeepTheFocusInTheList()
{
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    addStay({ QStringLiteral("B2"), QStringLiteral("Bob"), QStringLiteral("Double Room"), QStringLiteral("201") });
    reopen();
    screen()->show();
    QApplication::setActiveWindow(screen());
    auto* list = control<QComboBox>(screen(), "cboGuID");
    // Starting in the find box and tabbing out reaches the list the way the keyboard does, rather
    // than by setFocus on the list itself.
    control<QLineEdit>(screen(), "txtFindStay")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<QLineEdit>(screen(), "txtFindStay"), Qt::Key_Tab); // the find box comes first
    QTRY_VERIFY(list->hasFocus());
    // The list opens with nothing chosen (index -1), so the first Down chooses the first stay,
    // Ann.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(text(screen(), "txtname"), QStringLiteral("Ann"));
    QVERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(text(screen(), "txtname"), QStringLiteral("Bob"));
    QCOMPARE(text(screen(), "txtRoomNo"), QStringLiteral("201"));
    QVERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Space); // opens the list at most; checks nobody out
    // The key goes to whatever has the focus, so it also closes the popup if Space opened one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Both stays still in CheckIn_Table and no message shown prove that Space checked nobody out.
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 2);
    QVERIFY(Messages::shown().isEmpty());
}

// Three stays: IC-100 Tina Tan in 101, IC-200 Lim Mei Ling in 201, X9 Stan Lee in 301. "tAN"
// matches Tina Tan and Stan Lee but not the third name, whatever the case. "ic-" matches the two
// IC ids only. "zzz" leaves the list empty.
void TestCheckOut::findStay_narrowsTheList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("nothing typed") << "" << QStringList({ "IC-100", "IC-200", "X9" });
    QTest::newRow("room number") << "201" << QStringList({ "IC-200" });
    QTest::newRow("start of a room number") << "10" << QStringList({ "IC-100" });
    QTest::newRow("part of a name, any case") << "tAN" << QStringList({ "IC-100", "X9" });
    QTest::newRow("part of an ID") << "ic-" << QStringList({ "IC-100", "IC-200" });
    QTest::newRow("nothing answers") << "zzz" << QStringList();
}

void TestCheckOut::findStay_narrowsTheList()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    addStay({ QStringLiteral("IC-100"), QStringLiteral("Tina Tan") });
    addStay({ QStringLiteral("IC-200"), QStringLiteral("Lim Mei Ling"), QStringLiteral("Double Room"),
        QStringLiteral("201") });
    addStay({ QStringLiteral("X9"), QStringLiteral("Stan Lee"), QStringLiteral("3 Bed Room"), QStringLiteral("301") });
    reopen();
    type(screen(), "txtFindStay", typed);
    QCOMPARE(items(screen(), "cboGuID"), listed);
    // The one stay a search leaves is chosen; otherwise the clerk chooses.
    const bool onlyOne = !typed.isEmpty() && listed.size() == 1;
    // The empty search lists all three, so nothing is chosen. Only a typed search that leaves
    // exactly one entry chooses that entry by itself.
    QCOMPARE(control<QComboBox>(screen(), "cboGuID")->currentIndex(), onlyOne ? 0 : -1);
    if (listed.isEmpty())
        return;
    // The entry chosen is the stay it names, not the one at that place in the whole list.
    choose(screen(), "cboGuID", listed.last());
    QCOMPARE(text(screen(), "txtRoomNo").isEmpty(), false);
    // The room caption must follow the loaded stay, e.g. "Room 201" after IC-200 is chosen.
    QCOMPARE(caption(screen(), "lblStayRoom"), QStringLiteral("Room ") + text(screen(), "txtRoomNo"));
    QVERIFY(control<QPushButton>(screen(), "cmdDelete")->isEnabled());
}

void TestCheckOut::findStay_narrowingOutTheChosenStay_leavesNothingToCheckOut()
{
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    addStay({ QStringLiteral("B2"), QStringLiteral("Bob"), QStringLiteral("Double Room"), QStringLiteral("201") });
    reopen();
    type(screen(), "txtFindStay", QStringLiteral("201"));
    choose(screen(), "cboGuID", QStringLiteral("B2"));
    QCOMPARE(text(screen(), "txtname"), QStringLiteral("Bob"));
    // "20" still matches room 201, so B2 stays in the list and stays chosen.
    type(screen(), "txtFindStay", QStringLiteral("20")); // still answers: stays chosen
    QCOMPARE(control<QComboBox>(screen(), "cboGuID")->currentText(), QStringLiteral("B2"));
    // "Carl" matches nothing: the list empties, the choice goes back to -1, the loaded stay is
    // cleared, and CheckOut is disabled.
    type(screen(), "txtFindStay", QStringLiteral("Carl"));
    QVERIFY(items(screen(), "cboGuID").isEmpty());
    QCOMPARE(control<QComboBox>(screen(), "cboGuID")->currentIndex(), -1);
    QVERIFY(text(screen(), "txtname").isEmpty());
    QVERIFY(!control<QPushButton>(screen(), "cmdDelete")->isEnabled());
    // Clearing the screen after an empty search must not also clear what the clerk typed.
    QCOMPARE(text(screen(), "txtFindStay"), QStringLiteral("Carl"));
    // The one stay found is chosen; checking it out takes it off the list and leaves the other
    // stay in house.
    type(screen(), "txtFindStay", QStringLiteral("Ann"));
    QCOMPARE(control<QComboBox>(screen(), "cboGuID")->currentText(), QStringLiteral("A1"));
    QCOMPARE(text(screen(), "txtname"), QStringLiteral("Ann"));
    checkOutAnswering();
    // Only A1 leaves CheckIn_Table. The list is empty afterwards because the search "Ann" is still
    // applied and now matches no stay.
    QCOMPARE(storedRows(QStringLiteral("SELECT GuID FROM CheckIn_Table")), QStringList({ "B2" }));
    QVERIFY(items(screen(), "cboGuID").isEmpty());
    // Clearing the search lists every stay still in house, which is only B2.
    type(screen(), "txtFindStay", QString());
    QCOMPARE(items(screen(), "cboGuID"), QStringList({ "B2" }));
}

void TestCheckOut::load_listsTheStaysInTableOrderWithNothingChosen()
{
    // Z9 is inserted before A1, so an alphabetical list would fail the order check below.
    addStay({ QStringLiteral("Z9"), QStringLiteral("Zed") });
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    reopen();
    QCOMPARE(items(screen(), "cboGuID"), QStringList({ "Z9", "A1" }));
    QCOMPARE(control<QComboBox>(screen(), "cboGuID")->currentIndex(), -1);
    QVERIFY(!control<QPushButton>(screen(), "cmdDelete")->isEnabled());
    // "To Accounts" starts ticked; unticking it is what leaves a balance owed on the folio.
    QVERIFY(control<QCheckBox>(screen(), "Check1")->isChecked());
    QVERIFY(control<QLineEdit>(screen(), "txtname")->isReadOnly());
    QCOMPARE(control<QComboBox>(screen(), "cboSettleMethod")->currentIndex(), -1);
    // The screen's date comes from the test clock, shown day first.
    QCOMPARE(caption(screen(), "lbldate"), QStringLiteral("13/12/2026"));
    QCOMPARE(screen()->windowTitle(), QStringLiteral("CheckOut Information"));
}

void TestCheckOut::choosing_secondGuest_loadsThatStay()
{
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    // The name contains a single quote, which must come through the load unchanged.
    StayRow second { QStringLiteral("B2"), QStringLiteral("Sean O'Neil"), QStringLiteral("Double Room"),
        QStringLiteral("202") };
    // A Double Room day is billed RM 120.00 here, so paying 100 leaves 20 due.
    second.advance = 100;
    addStay(second);
    reopen();
    choose(screen(), "cboGuID", QStringLiteral("B2"));
    QCOMPARE(guestDetails(screen()),
        QStringList({ "Sean O'Neil", "1 Quay St", "Cork", "Munster", "Ireland", "Acme", "Chef", "555" }));
    QCOMPARE(text(screen(), "txtRoomType"), QStringLiteral("Double Room"));
    QCOMPARE(text(screen(), "txtRoomNo"), QStringLiteral("202"));
    QCOMPARE(text(screen(), "txtadvance"), QStringLiteral("RM 100.00"));
    QCOMPARE(text(screen(), "txtDOChkin"), QStringLiteral("12/12/2026"));
    QCOMPARE(text(screen(), "txtTOChkIn"), QStringLiteral("18:05"));
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 120.00"));
    QVERIFY(control<QPushButton>(screen(), "cmdDelete")->isEnabled());
}

// Days count from the check-in date: 12 to 13 is 1, 1 to 3 is 2, 10 to 13 is 3. Leaving at 10:30
// adds no late hour. The balance is always the bill less the default RM 80 paid: 80-80=0,
// 160-80=80, 275-80=195.
void TestCheckOut::choosing_dayStays_pricesDaysAndLateHours_data()
{
    QTest::addColumn<QDate>("checkedInOn");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("extraPersons");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("lateHours");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("balance");
    QTest::newRow("yesterday, out at 13:30")
        << QDate(2026, 12, 12) << QDateTime(QDate(2026, 12, 13), QTime(13, 30)) << 0.0 << "1 Day(s) / 1 Hour(s)"
        << "1 Hour(s)"
        << "80"
        << "0";
    // Leaving in the morning of the departure day: the nights alone.
    QTest::newRow("1st to 3rd at 10:30") << QDate(2026, 12, 1) << QDateTime(QDate(2026, 12, 3), QTime(10, 30)) << 0.0
                                         << "2 Day(s) / 0 Hour(s)"
                                         << "0 Hour(s)"
                                         << "160"
                                         << "80";
    QTest::newRow("2 extra persons for 3 days at 15:00")
        << QDate(2026, 12, 10) << QDateTime(QDate(2026, 12, 13), QTime(15, 0)) << 2.0 << "3 Day(s) / 3 Hour(s)"
        << "3 Hour(s)"
        << "275"
        << "195";
}

void TestCheckOut::choosing_dayStays_pricesDaysAndLateHours()
{
    QFETCH(QDate, checkedInOn);
    QFETCH(QDateTime, now);
    QFETCH(double, extraPersons);
    QFETCH(QString, days);
    QFETCH(QString, lateHours);
    QFETCH(QString, bill);
    QFETCH(QString, balance);
    // Rebuilds the database with this row's clock before the stay is added.
    startAt(now);
    StayRow stay { QStringLiteral("A1"), QStringLiteral("Ann") };
    stay.checkedInOn = checkedInOn;
    stay.extraPersons = extraPersons;
    chooseOnlyStay(stay);
    QCOMPARE(caption(screen(), "Label8"), days);
    QCOMPARE(caption(screen(), "Label7"), lateHours);
    QCOMPARE(caption(screen(), "Label6"), QString::number(extraPersons));
    // Expected amounts go through Money so they are compared in the screen's RM formatting, e.g.
    // "80" becomes the same text as "RM 80.00".
    QCOMPARE(caption(screen(), "Label5"), Money::read(bill)->text());
    // With nothing else on the folio, the over-heads box and the balance box both show the bill
    // less the advance.
    QCOMPARE(text(screen(), "txtDiscount"), Money::read(balance)->text());
    QCOMPARE(text(screen(), "txtBalance"), Money::read(balance)->text());
}

// The Day stay is chosen first with 2 extra persons, so a stale "2" would show if choosing the
// Hour stay did not clear the Day-only captions.
void TestCheckOut::choosing_hourStayAfterDayStay_emptiesExtraHoursAndPersons()
{
    StayRow day { QStringLiteral("D1"), QStringLiteral("Dee") };
    day.extraPersons = 2;
    addStay(day);
    StayRow hour { QStringLiteral("H1"), QStringLiteral("Hal") };
    hour.stayType = QStringLiteral("Hour");
    hour.hours = 4.5;
    hour.advance = 38;
    addStay(hour);
    reopen();
    choose(screen(), "cboGuID", QStringLiteral("D1"));
    QCOMPARE(caption(screen(), "Label6"), QStringLiteral("2"));
    choose(screen(), "cboGuID", QStringLiteral("H1"));
    // The Hour stay is billed RM 37.50 for 4.5 hours against RM 38 paid, so RM 0.50 is owed back
    // to the guest and shows as a negative balance.
    QCOMPARE(caption(screen(), "Label8"), QStringLiteral("4.5 Hours"));
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 37.50"));
    QCOMPARE(text(screen(), "txtDiscount"), QStringLiteral("-RM 0.50"));
    QCOMPARE(text(screen(), "txtBalance"), QStringLiteral("-RM 0.50"));
    QVERIFY(caption(screen(), "Label7").isEmpty());
    QVERIFY(caption(screen(), "Label6").isEmpty());
    // Owed to the guest: paid back once the clerk says how.
    checkOutAnswering();
    // The first attempt is refused because no repayment method was chosen, and nothing is written.
    QCOMPARE(Messages::last().text, QStringLiteral("Choose how the balance is paid back."));
    choose(screen(), "cboSettleMethod", QStringLiteral("Cash"));
    checkOutAnswering();
    // Two messages follow the confirmation question, so the question is third from last.
    QCOMPARE(Messages::shown().at(Messages::shown().size() - 3).text,
        QStringLiteral("Pay back RM 0.50 by Cash.\nCheck Hal out of room 101?"));
    // The archive keeps the -0.5 as over heads and a balance of 0, because the refund row settles
    // it.
    QCOMPARE(storedRows(QStringLiteral("SELECT ExtraPerson, BillAmount, OverHeads, Balance FROM CheckOut_Table")),
        QStringList({ "0|37.5|-0.5|0" }));
    QCOMPARE(storedRows(QStringLiteral("SELECT purpose, amount FROM tbl_accounts WHERE purpose = 'Folio Refund'")),
        QStringList({ "Folio Refund|-0.5" }));
}

// "Old Wing" has no row in RoomType_Table. A1 is chosen first so that CheckOut is shown going from
// enabled to disabled.
void TestCheckOut::choosing_unpricedRoomType_stopsNamingTheType()
{
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    addStay({ QStringLiteral("B2"), QStringLiteral("Bob"), QStringLiteral("Old Wing") });
    reopen();
    choose(screen(), "cboGuID", QStringLiteral("A1"));
    QVERIFY(control<QPushButton>(screen(), "cmdDelete")->isEnabled());
    choose(screen(), "cboGuID", QStringLiteral("B2"));
    QCOMPARE(Messages::shown().size(), 1);
    // The message names the unpriced type in quotes.
    QVERIFY(Messages::last().text.contains(QStringLiteral("\"Old Wing\"")));
    QVERIFY(!control<QPushButton>(screen(), "cmdDelete")->isEnabled());
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table")), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 2);
}

// After "give the room type a price and choose the guest again", choosing the one guest listed
// loads the stay again although the entry shown does not change.
void TestCheckOut::choosing_sameGuestAgain_reloadsTheStay()
{
    chooseOnlyStay({ QStringLiteral("B2"), QStringLiteral("Bob"), QStringLiteral("Old Wing") });
    QVERIFY(Messages::last().text.contains(QStringLiteral("Give the room type a price and choose the guest again")));
    QVERIFY(!control<QPushButton>(screen(), "cmdDelete")->isEnabled());
    // The price is added while the screen stays open. Only choosing the guest again can pick it
    // up.
    TestDatabase::exec(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES ('Old Wing', 90)"));
    choose(screen(), "cboGuID", QStringLiteral("B2"));
    // RM 90 for one day against RM 80 paid leaves RM 10.
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 90.00"));
    QCOMPARE(text(screen(), "txtBalance"), QStringLiteral("RM 10.00"));
    QVERIFY(control<QPushButton>(screen(), "cmdDelete")->isEnabled());
    // Still only the one message from the first load, so the reload found the price without a
    // second complaint.
    QCOMPARE(Messages::shown().size(), 1);
}

void TestCheckOut::choosing_anotherGuest_loadsOnce()
{
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann"), QStringLiteral("Old Wing") });
    addStay({ QStringLiteral("B2"), QStringLiteral("Bob"), QStringLiteral("East Wing") });
    reopen();
    choose(screen(), "cboGuID", QStringLiteral("A1"));
    choose(screen(), "cboGuID", QStringLiteral("B2"));
    // Each choice loads its stay once, so there is one message per unpriced type, in the order the
    // types were chosen.
    QCOMPARE(Messages::shown().size(), 2);
    QVERIFY(Messages::shown()[0].text.contains(QStringLiteral("\"Old Wing\"")));
    QVERIFY(Messages::shown()[1].text.contains(QStringLiteral("\"East Wing\"")));
}

// A stay that cannot be priced after one that was: every figure is empty, none is the other
// stay's, and the clerk is told why.
void TestCheckOut::choosing_unpricedStay_showsNoFigureOfTheStayBefore_data()
{
    QTest::addColumn<QString>("stayType");
    QTest::addColumn<double>("extraPersons");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("checkOutEnabled");
    QTest::addColumn<QString>("bill");
    // A stay the program does not price shows its own folio: what it paid for, nothing added.
    QTest::newRow("no stay type") << "" << 0.0 << "neither \"Day\" nor \"Hour\"" << true << "80";
    QTest::newRow("stay type Week") << "Week" << 0.0 << "neither \"Day\" nor \"Hour\"" << true << "80";
    // 1e19 extra persons makes the bill too large to compute, so no bill is shown and CheckOut is
    // disabled.
    QTest::newRow("bill beyond 64 bits") << "Day" << 1e19 << "too large to be held" << false << "";
}

void TestCheckOut::choosing_unpricedStay_showsNoFigureOfTheStayBefore()
{
    QFETCH(QString, stayType);
    QFETCH(double, extraPersons);
    QFETCH(QString, reason);
    QFETCH(bool, checkOutEnabled);
    QFETCH(QString, bill);
    // D1 is billed RM 90.00 with 2 extra persons. Choosing it first puts figures on the screen
    // that the unpriced stay must clear.
    StayRow priced { QStringLiteral("D1"), QStringLiteral("Dee") };
    priced.extraPersons = 2;
    priced.advance = 50;
    addStay(priced);
    StayRow unpriced { QStringLiteral("U1"), QStringLiteral("Uma") };
    unpriced.stayType = stayType;
    unpriced.extraPersons = extraPersons;
    addStay(unpriced);
    reopen();
    choose(screen(), "cboGuID", QStringLiteral("D1"));
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 90.00"));
    choose(screen(), "cboGuID", QStringLiteral("U1"));
    QCOMPARE(text(screen(), "txtname"), QStringLiteral("Uma"));
    for (const char* label : { "Label8", "Label7", "Label6" })
        QVERIFY2(caption(screen(), label).isEmpty(), label);
    // A priced unpriced stay shows RM 80 with a zero balance; the overflowing one shows no amount
    // at all.
    QCOMPARE(caption(screen(), "Label5"), bill.isEmpty() ? QString() : Money::read(bill)->text());
    QCOMPARE(text(screen(), "txtBalance"), bill.isEmpty() ? QString() : QStringLiteral("RM 0.00"));
    QCOMPARE(Messages::shown().size(), 1);
    QVERIFY2(Messages::last().text.contains(reason), qPrintable(Messages::last().text));
    QCOMPARE(control<QPushButton>(screen(), "cmdDelete")->isEnabled(), checkOutEnabled);
}

void TestCheckOut::choosing_stayOfNeitherDayNorHour_checksOutWithoutFigures()
{
    addStay({ QStringLiteral("D1"), QStringLiteral("Dee") });
    StayRow unpriced { QStringLiteral("U1"), QStringLiteral("Uma") };
    unpriced.stayType = QString();
    addStay(unpriced);
    reopen();
    choose(screen(), "cboGuID", QStringLiteral("D1"));
    choose(screen(), "cboGuID", QStringLiteral("U1"));
    checkOutAnswering();
    QCOMPARE(checkOutOutcome(), QStringLiteral("Record Is Successfully Checked Out"));
    // The archive row holds the advance as the bill, with a zero balance and zero extra persons.
    QCOMPARE(storedRows(QStringLiteral("SELECT GuID, Advance, Balance, BillAmount, ExtraPerson, OverHeads "
                                       "FROM CheckOut_Table")),
        QStringList({ "U1|80|0|80|0|0" })); // the bill is what was paid plus the over heads (none)
    // The advance an earlier version took without booking it is booked once, when the stay got its folio.
    QCOMPARE(storedRows(QStringLiteral("SELECT purpose, amount FROM tbl_accounts WHERE name = 'Uma'")),
        QStringList({ "Pay at Checkout|80" }));
}

void TestCheckOut::choosing_unreadablePrice_isReportedAsADatabaseError()
{
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    // The screen is loaded before the table is renamed, so only the price query made when the
    // guest is chosen fails.
    reopen();
    TestDatabase::asOwner(QStringLiteral("ALTER TABLE RoomType_Table RENAME TO RoomType_Gone"));
    choose(screen(), "cboGuID", QStringLiteral("A1"));
    QCOMPARE(Messages::shown().size(), 1);
    QVERIFY(Messages::last().text.contains(QStringLiteral("could not be read from the database")));
    // A failed read must not be reported as if the type simply had no price.
    QVERIFY(!Messages::last().text.contains(QStringLiteral("no price")));
    QVERIFY(!control<QPushButton>(screen(), "cmdDelete")->isEnabled());
    QVERIFY(caption(screen(), "Label5").isEmpty());
}

// A stay the program does not price is charged the over heads the clerk types.
void TestCheckOut::overHeads_edit_recomputesBillAndBalance()
{
    StayRow stay { QStringLiteral("A1"), QStringLiteral("Ann") };
    // With no stay type, the over-heads box becomes editable.
    stay.stayType = QString();
    stay.advance = 100;
    chooseOnlyStay(stay);
    QVERIFY(!control<QLineEdit>(screen(), "txtDiscount")->isReadOnly());
    // 50 typed on RM 100 paid gives bill = paid + over heads = 150, and balance = bill - paid =
    // 50.
    type(screen(), "txtDiscount", QStringLiteral("50"));
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 150.00"));
    QCOMPARE(text(screen(), "txtBalance"), QStringLiteral("RM 50.00"));
}

void TestCheckOut::checkOut_billEqualToPaid_writesArchiveBothIncomeRowsAndLog()
{
    addStay({ QStringLiteral("A1234567"), QStringLiteral("Sean O'Neil") });
    addStay({ QStringLiteral("B2"), QStringLiteral("Bob") });
    reopen();
    choose(screen(), "cboGuID", QStringLiteral("A1234567"));
    QCOMPARE(text(screen(), "txtDiscount"), QStringLiteral("RM 0.00"));
    QCOMPARE(text(screen(), "txtBalance"), QStringLiteral("RM 0.00"));
    // The clock moves after the guest is chosen. The archive keeps 13:30, the time the stay was
    // loaded, while the user log gets 13:45, the time CheckOut was pressed.
    Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(13, 45)));
    QVERIFY(control<QLineEdit>(screen(), "txtDiscount")->isReadOnly());
    QStringList printed;
    // Print jobs go to this list instead of a printer until resetTestSink.
    Printing::setTestSink([&](const Printing::Job& job) { printed << job.text; });
    // Yes to check out, OK to the success, Yes to the final invoice offered then.
    for (const auto answer : { QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Yes })
        Messages::queueAnswer(answer);
    click(screen(), "cmdDelete");
    Printing::resetTestSink();
    QCOMPARE(printed.size(), 1);
    QVERIFY2(printed[0].contains(QStringLiteral("INVOICE INV-000001")), qPrintable(printed[0]));
    QVERIFY(printed[0].contains(QRegularExpression(QStringLiteral("Balance +RM 0.00"))));
    QCOMPARE(Messages::shown().size(), 3);
    QCOMPARE(Messages::last().title, QStringLiteral("Final Invoice"));
    QCOMPARE(Messages::shown().first().text, QStringLiteral("Nothing is due.\nCheck Sean O'Neil out of room 101?"));
    // The confirmation defaults to No, so pressing Enter on it checks nobody out.
    QCOMPARE(Messages::shown().first().defaultButton, QMessageBox::No);
    QCOMPARE(checkOutOutcome(), QStringLiteral("Record Is Successfully Checked Out"));
    QCOMPARE(Messages::last().icon, QMessageBox::NoIcon);

    QSqlQuery archived = Database::select(QStringLiteral("SELECT * FROM CheckOut_Table"));
    QVERIFY(archived.next());
    // The reference at the end is the check-out date as ddMMyy, 131226, followed by the first four
    // characters of the guest ID, A123.
    const QVariantList expected { "2026-12-13", "13:30:00", "A1234567", "Sean O'Neil", "1 Quay St", "Cork", "Munster",
        "Ireland", "Acme", "Chef", "555", "Single Room", "101", 80, "2026-12-12", "18:05:00", 0, 80, 0, 0,
        "131226A123" };
    // Each value is compared as text, so the stored column types do not matter.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(archived.value(i).toString(), expected[i].toString());
    QVERIFY(!archived.next());

    // Nothing was due: no row of 0.00. The advance an earlier version left unbooked is booked once.
    QCOMPARE(storedRows(QStringLiteral("SELECT * FROM tbl_accounts ORDER BY rowid")),
        QStringList({ "Income|131226A123|2026-12-13|Sean O'Neil|Pay at Checkout|80" }));

    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 1);
    // The other guest, B2, is still in house.
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table"), QStringLiteral("GuID = 'B2'")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"),
                 QStringLiteral("Activity = 'Check Out' AND UserName = 'CHIEF' AND LogTime = '13:45:00'")),
        1);

    // After a check-out the list is refilled from the table with nothing chosen, and every box and
    // figure on the screen is emptied.
    QCOMPARE(items(screen(), "cboGuID"), QStringList({ "B2" }));
    QCOMPARE(control<QComboBox>(screen(), "cboGuID")->currentIndex(), -1);
    QVERIFY(!control<QPushButton>(screen(), "cmdDelete")->isEnabled());
    for (QLineEdit* box : screen()->findChildren<QLineEdit*>())
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    for (const char* label : { "Label8", "Label7", "Label6", "Label5" })
        QVERIFY2(caption(screen(), label).isEmpty(), label);
}

void TestCheckOut::checkOut_billBelowPaid_writesNoOverHeadsRow()
{
    StayRow stay { QStringLiteral("A1"), QStringLiteral("Ann") };
    stay.advance = 100;
    chooseOnlyStay(stay);
    // RM 100 paid against an RM 80 bill gives -20 over heads, and the amount to pay back is
    // offered as RM 20.00.
    QCOMPARE(text(screen(), "txtDiscount"), QStringLiteral("-RM 20.00"));
    QCOMPARE(text(screen(), "txtFolioSettle"), QStringLiteral("RM 20.00"));
    choose(screen(), "cboSettleMethod", QStringLiteral("Card"));
    checkOutAnswering();
    // The advance and the refund each get their own row. No over-heads row is written.
    QCOMPARE(storedRows(QStringLiteral("SELECT purpose, amount FROM tbl_accounts ORDER BY rowid")),
        QStringList({ "Pay at Checkout|100", "Folio Refund|-20" }));
    QCOMPARE(storedRows(QStringLiteral("SELECT Balance, OverHeads FROM CheckOut_Table")), QStringList({ "0|-20" }));
}

// "To Accounts" unticked: nothing is taken now; the balance stays owed on the folio, which only an
// Administrator allows, with the reason.
void TestCheckOut::checkOut_withoutToAccounts_leavesTheBalanceOwed()
{
    StayRow stay { QStringLiteral("A1"), QStringLiteral("Ann") };
    stay.advance = 50;
    chooseOnlyStay(stay);
    control<QCheckBox>(screen(), "Check1")->setChecked(false);
    // RM 50 paid against RM 80 leaves RM 30 due. With no reason given, the first attempt is
    // refused and the stay stays in house.
    checkOutAnswering();
    QVERIFY2(
        Messages::last().text.contains(QStringLiteral("RM 30.00 is still due")), qPrintable(Messages::last().text));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 1);
    type(screen(), "txtOwedReason", QStringLiteral("Company pays"));
    checkOutAnswering();
    QCOMPARE(checkOutOutcome(), QStringLiteral("Record Is Successfully Checked Out"));
    QStringList asked;
    for (const auto& shown : Messages::shown())
        asked << shown.text;
    QVERIFY2(asked.contains(QStringLiteral("Leave RM 30.00 owed on the folio.\nCheck Ann out of room 101?")),
        qPrintable(asked.join(QLatin1Char('|'))));
    QCOMPARE(
        storedRows(QStringLiteral("SELECT purpose, amount FROM tbl_accounts")), QStringList({ "Pay at Checkout|50" }));
    // The archive keeps the full bill and the RM 30 still owed, and that folio is listed as owed.
    QCOMPARE(storedRows(QStringLiteral("SELECT BillAmount, Balance FROM CheckOut_Table")), QStringList({ "80|30" }));
    QCOMPARE(FolioStore::owedFolios()->size(), 1);
}

void TestCheckOut::checkOut_duplicateGuestId_endsTheChosenStayOnly()
{
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann"), QStringLiteral("Single Room"), QStringLiteral("101") });
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann"), QStringLiteral("Double Room"), QStringLiteral("202") });
    reopen();
    QCOMPARE(items(screen(), "cboGuID"), QStringList({ "A1", "A1" }));
    // The entry is chosen by position, because both entries read "A1".
    control<QComboBox>(screen(), "cboGuID")->setCurrentIndex(1);
    QCOMPARE(text(screen(), "txtRoomNo"), QStringLiteral("202")); // the second entry is the second stay
    QCOMPARE(caption(screen(), "lblStayRoom"), QStringLiteral("Room 202"));
    checkOutAnswering();
    // Only the stay of room 202 ends. The one left is 101, and it loads from the one remaining
    // entry.
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table"), QStringLiteral("RoomNo = '101'")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 1);
    QCOMPARE(items(screen(), "cboGuID"), QStringList({ "A1" }));
    control<QComboBox>(screen(), "cboGuID")->setCurrentIndex(0);
    QCOMPARE(text(screen(), "txtRoomNo"), QStringLiteral("101"));
}

void TestCheckOut::checkOut_bigBill_isPricedAndStored()
{
    // Two days in this room, from the 11th to the 13th, at 20000 each make a bill of 40,000, fully
    // covered by the amount paid.
    TestDatabase::exec(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES ('Palace', 20000)"));
    StayRow stay { QStringLiteral("K1"), QStringLiteral("King"), QStringLiteral("Palace"), QStringLiteral("P1") };
    stay.checkedInOn = QDate(2026, 12, 11);
    stay.advance = 40000;
    chooseOnlyStay(stay);
    QCOMPARE(caption(screen(), "Label5"), QStringLiteral("RM 40,000.00"));
    QCOMPARE(text(screen(), "txtBalance"), QStringLiteral("RM 0.00"));
    checkOutAnswering();
    QCOMPARE(checkOutOutcome(), QStringLiteral("Record Is Successfully Checked Out"));
    // The bill is stored as a whole 40000, read back as a 64-bit integer.
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT BillAmount FROM CheckOut_Table")).toLongLong(), 40000);
}

void TestCheckOut::checkOut_failingHalfWay_leavesNothingWritten()
{
    // The archive row and the income rows are written before the stay is removed; removing it fails.
    TestDatabase::refuseWrites(
        QStringLiteral("DELETE"), QStringLiteral("CheckIn_Table"), QStringLiteral("stays are locked"));
    chooseOnlyStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    // The counts are taken after the stay is chosen, so only what check-out writes is compared
    // against them.
    const int ledgerRows = TestDatabase::count(QStringLiteral("tbl_accounts"));
    const int folioLines = TestDatabase::count(QStringLiteral("FolioLine_Table"));
    checkOutAnswering();
    // The two messages are the confirmation and then the error, which must not claim success.
    QCOMPARE(Messages::shown().size(), 2);
    QVERIFY(Messages::last().text.contains(QStringLiteral("stays are locked")));
    QVERIFY(!Messages::last().text.contains(QStringLiteral("Successfully")));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table")), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), ledgerRows);
    QCOMPARE(TestDatabase::count(QStringLiteral("FolioLine_Table")), folioLines);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("Activity = 'Check Out'")), 0);
    // The stay is still listed and loaded, so the clerk can try again.
    QCOMPARE(items(screen(), "cboGuID"), QStringList({ "A1" }));
    QCOMPARE(text(screen(), "txtname"), QStringLiteral("Ann"));
}

void TestCheckOut::checkOut_overHeadsNotHeld_refusedQuotingThem_data()
{
    QTest::addColumn<QString>("overHeads");
    QTest::addColumn<QString>("why");
    // 13 digits before the decimal point is the limit quoted back to the clerk. The amount is
    // shown exactly as it was typed.
    const QString tooLarge = QStringLiteral(" is too large: at most 13 digits before the decimal point.");
    QTest::newRow("30 digits") << "123456789012345678901234567890"
                               << "\"123456789012345678901234567890\"" + tooLarge;
    QTest::newRow("30 digits below 0") << "-123456789012345678901234567890"
                                       << "\"-123456789012345678901234567890\"" + tooLarge;
    QTest::newRow("1e19") << "1e19"
                          << "\"1e19\"" + tooLarge;
    QTest::newRow("text after the number") << "50abc"
                                           << "\"50abc\" is not a number.";
    QTest::newRow("a fraction of a sen") << "20.125"
                                         << "\"20.125\" has more than 2 decimals.";
}

void TestCheckOut::checkOut_overHeadsNotHeld_refusedQuotingThem()
{
    QFETCH(QString, overHeads);
    QFETCH(QString, why);
    chooseOnlyStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    const int ledgerRows = TestDatabase::count(QStringLiteral("tbl_accounts"));
    type(screen(), "txtFolioSettle", overHeads);
    // No answer is queued, because a refused amount stops check-out before the confirmation
    // question. Exactly one message, the refusal, is shown.
    click(screen(), "cmdDelete");
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(
        Messages::last().text, QStringLiteral("The guest was not checked out; nothing was saved.\nThe amount ") + why);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table")), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), ledgerRows);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 1);
}

void TestCheckOut::checkOut_guestIdWithEmoji_referencesKeepWholeCharacters()
{
    // Cut by UTF-16 units, the fourth character would be half an emoji: no valid text once stored.
    chooseOnlyStay({ QStringLiteral("x😀😀y-77"), QStringLiteral("Ann") });
    checkOutAnswering();
    // The four characters after the date are x, the two emoji and y. Each emoji counts as one
    // character even though it takes two UTF-16 units.
    const QString reference = QStringLiteral("131226x😀😀y");
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT RefNo FROM CheckOut_Table")).toString(), reference);
    QCOMPARE(ScreenHelpers::storedRows(QStringLiteral("SELECT ref_no FROM tbl_accounts")), QStringList({ reference }));
}

void TestCheckOut::showBill_fillsTheReceiptWithTheBill()
{
    StayRow stay { QStringLiteral("X9Z"), QStringLiteral("Sean O'Neil") };
    stay.advance = 50;
    addStay(stay);
    reopen();
    screen()->show();
    choose(screen(), "cboGuID", QStringLiteral("X9Z"));
    // Show Bill hides the check-out screen and opens the receipt.
    click(screen(), "Command1");
    QVERIFY(!screen()->isVisible());
    QWidget* bill = Forms::find(QStringLiteral("frmBill"));
    QVERIFY(bill && bill->isVisible());
    // The receipt shows no invoice number until it is printed.
    QCOMPARE(caption(bill, "Label14"), QStringLiteral("(given when printed)"));
    // The folio: the night, what was paid before it, and the one balance.
    QVERIFY2(caption(bill, "lblReceiptLines").contains(QStringLiteral("Room 101, night of 12/12/2026")),
        qPrintable(caption(bill, "lblReceiptLines")));
    QCOMPARE(caption(bill, "lblPaid"), QStringLiteral("RM 50.00"));
    // RM 80 for the night less RM 50 paid leaves RM 30.
    QCOMPARE(caption(bill, "lblReceiptBalance"), QStringLiteral("RM 30.00"));
    QCOMPARE(caption(bill, "lblCustIC"), QStringLiteral("X9Z"));
    QCOMPARE(caption(bill, "lblCustname"), QStringLiteral("Sean O'Neil"));
    QCOMPARE(caption(bill, "lblCheckIn"), QStringLiteral("12/12/2026 18:05"));
    QCOMPARE(caption(bill, "lblCheckOut"), QStringLiteral("13/12/2026 13:30"));
    QCOMPARE(caption(bill, "lblTotalBill"), QStringLiteral("RM 80.00"));
    QCOMPARE(caption(bill, "lblVIP"), QStringLiteral("RM 0.00"));
    QCOMPARE(caption(bill, "lblTotal"), QStringLiteral("RM 80.00"));
    // Cancel closes the receipt; the hidden check-out screen keeps the stay.
    click(bill, "cmdCancel");
    // Lets the receipt's pending deletion run, so isLoaded reflects the close.
    processDeletes();
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmBill")));
    QCOMPARE(text(screen(), "txtname"), QStringLiteral("Sean O'Neil"));
}

void TestCheckOut::receiptPrint_leavesAClosedCheckInScreenAlone()
{
    chooseOnlyStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    click(screen(), "Command1");
    QStringList printed;
    bool toDefaultPrinter = false;
    // Records the text and the printer choice of each job sent.
    Printing::setTestSink([&](const Printing::Job& job) {
        printed << job.text;
        toDefaultPrinter = job.toDefaultPrinter;
    });
    click(Forms::find(QStringLiteral("frmBill")), "cmdPrint");
    QCOMPARE(printed.size(), 1);
    QVERIFY(printed.first().contains(QStringLiteral("RM 80.00")));
    QVERIFY(toDefaultPrinter); // a receipt goes out without asking which printer
    // Printing the receipt must not leave the check-in screen loaded or show any message.
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmcheckIn")));
    QVERIFY(Messages::shown().isEmpty());
}

// The clerk's whole flow as the menu runs it: check-out shown modally, Show Bill hides it behind
// the receipt, Cancel closes the receipt, the menu shows check-out again with the stay, CheckOut.
void TestCheckOut::flow_showBillCancelCheckOut_throughTheModalLoop()
{
    addStay({ QStringLiteral("A1234567"), QStringLiteral("Sean O'Neil") });
    addStay({ QStringLiteral("B2"), QStringLiteral("Bob") });
    Forms::unload(QStringLiteral("frmCheckOut"));
    bool receiptWasModal = false;
    QString receiptTotal;
    // The lambda runs while the check-out screen is shown modally. whileShown is set up before
    // Command1 is clicked, and its lambda runs while the receipt is shown.
    showModalWith(QStringLiteral("frmCheckOut"), [&] {
        choose(screen(), "cboGuID", QStringLiteral("A1234567"));
        whileShown([&] {
            QWidget* bill = Forms::find(QStringLiteral("frmBill"));
            receiptWasModal
                = bill && bill->isVisible() && QApplication::activeModalWidget() == bill && !screen()->isVisible();
            receiptTotal = caption(bill, "lblTotal");
            click(bill, "cmdCancel");
        });
        click(screen(), "Command1");
    });
    QVERIFY(receiptWasModal);
    QCOMPARE(receiptTotal, QStringLiteral("RM 80.00"));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmBill")));
    QVERIFY(Forms::isLoaded(QStringLiteral("frmCheckOut")));

    QString name;
    QString bill;
    bool checkOutEnabled = false;
    // The second modal showing still holds the chosen stay. CheckOut is answered Yes, and Cancel
    // then closes the screen.
    showModalWith(QStringLiteral("frmCheckOut"), [&] {
        name = text(screen(), "txtname");
        bill = caption(screen(), "Label5");
        checkOutEnabled = control<QPushButton>(screen(), "cmdDelete")->isEnabled();
        checkOutAnswering();
        click(screen(), "cmdCancel");
    });
    QCOMPARE(name, QStringLiteral("Sean O'Neil"));
    QCOMPARE(bill, QStringLiteral("RM 80.00"));
    QVERIFY(checkOutEnabled);
    QCOMPARE(checkOutOutcome(), QStringLiteral("Record Is Successfully Checked Out"));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmCheckOut")));
    QCOMPARE(storedRows(QStringLiteral("SELECT GuID, BillAmount, DOChk, TOChk FROM CheckOut_Table")),
        QStringList({ "A1234567|80|2026-12-12|18:05:00" }));
    QCOMPARE(storedRows(QStringLiteral("SELECT GuID FROM CheckIn_Table")), QStringList({ "B2" }));
}

// Expands to main(), which runs every private slot. The member defined below it is still part of
// the class.
QTEST_MAIN(TestCheckOut)
void TestCheckOut::checkOut_folioBalanceDue_settledOrLeftOwedOnlyByAnAdministratorWithAReason()
{
    const StayRow stay { QStringLiteral("A1"), QStringLiteral("Sean O'Neil") };
    addStay(stay);
    // The stay just added is looked up so that a charge can be posted to its folio before the
    // screen loads.
    const StayStore::Stay stored = *StayStore::findStay(stay.guestId);
    FolioStore::Charge laundry;
    laundry.description = QStringLiteral("Laundry");
    laundry.unitAmount = Money::fromRinggit(25);
    QString error;
    QVERIFY2(FolioStore::postCharge(StayStore::folioStay(stored), laundry, &error), qPrintable(error));
    reopen();
    choose(screen(), "cboGuID", stay.guestId);
    // The room's RM 80 is covered by the amount paid, so the RM 25 laundry charge is the whole
    // balance, offered in full for settling.
    QCOMPARE(text(screen(), "txtBalance"), QStringLiteral("RM 25.00"));
    QCOMPARE(text(screen(), "txtFolioSettle"), QStringLiteral("RM 25.00"));
    QCOMPARE(control<QComboBox>(screen(), "cboSettleMethod")->currentIndex(), -1);

    // Settling RM 5 of the RM 25 would leave RM 20 owed on the folio.
    type(screen(), "txtFolioSettle", QStringLiteral("5"));
    choose(screen(), "cboSettleMethod", QStringLiteral("Cash"));
    TestDatabase::addUser(
        QStringLiteral("Desk Clerk"), QStringLiteral("CLERK"), QStringLiteral("pw"), QStringLiteral("Front Office"));
    Session::setCurrentUser(QStringLiteral("CLERK"));
    Session::setCurrentAccessType(QStringLiteral("Front Office"));
    checkOutAnswering();
    // A Front Office user cannot leave a balance owed.
    QVERIFY(Messages::last().text.contains(QLatin1String("Only an Administrator")));
    Session::setCurrentUser(QStringLiteral("CHIEF"));
    Session::setCurrentAccessType(QStringLiteral("Administrator"));
    checkOutAnswering();
    // An Administrator is still refused until a reason is given, and the stay stays in house.
    QVERIFY(Messages::last().text.contains(QLatin1String("with the reason")));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 1);

    type(screen(), "txtOwedReason", QStringLiteral("agent pays"));
    checkOutAnswering();
    QCOMPARE(checkOutOutcome(), QStringLiteral("Record Is Successfully Checked Out"));
    const auto owed = FolioStore::owedFolios();
    QCOMPARE(owed->size(), 1);
    // The folio stays owed with the RM 20 that was not settled, and the RM 5 taken in cash is
    // booked once in the ledger.
    QCOMPARE(owed->at(0).totals.balance(), Money::fromRinggit(20));
    QCOMPARE(TestDatabase::count(
                 QStringLiteral("tbl_accounts"), QStringLiteral("purpose = 'Pay at Checkout' AND amount = 5")),
        1);
}

#include "test_checkout.moc"
