/*
 * Drives the guest-editing screen through its widgets against a fresh test database and checks
 * what it shows, what it writes to CheckIn_Table and what it books in tbl_accounts. Each test
 * seeds stays with addStay, reloads the screen so it reads them, picks an entry in cboGuID and
 * then clicks through the bill (Command1), edit (cmdEdit) and update (cmdUpdate) buttons. Most
 * expected figures come from three rates: 80 a night for a Single Room, 120 for a Double Room, and
 * 5 a night for each extra person. The database and its clock are rebuilt for every test, so no
 * stay or message carries over between them.
 */
#include "../rooms/claimfixtures.h"
#include "data/database.h"
#include "data/money.h"
#include "frontdesk/frontdeskscreens.h"
#include "frontdesk/staystore.h"
#include "frontdesk/stayupdate.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QTimer>

#include <memory>

using namespace ScreenHelpers;

namespace
{

// One checked-in stay as addStay writes it. With the defaults it is a Single Room in 101 with an
// advance of 80, one extra person and check-out on 10/08/2026, which is the test clock's date.
struct StayRow {
    QString guestId;
    QString name;
    QString roomType = QStringLiteral("Single Room");
    QString roomNo = QStringLiteral("101");
    double advance = 80;
    double extraPersons = 1;
    QDate checkOut = QDate(2026, 8, 10);
};

// Writes the stay row plus the Income row its check-in booked, so ledgerRows can skip that row by
// its 'Checked In' purpose and see only what the screen books.
void addStay(const StayRow& s)
{
    // Positional insert, so the values must follow the table's column order: check-in date 08/08
    // at 18:05, then guest, address and work details, then room, advance, extra persons, a fixed
    // "Day" value, check-out and a trailing 0.
    TestDatabase::exec(
        QStringLiteral("INSERT INTO CheckIn_Table VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { QDate(2026, 8, 8), s.guestId, s.name, "1 Quay St", "Cork", "Munster", "Ireland", QTime(18, 5, 0), "Acme",
            "Chef", "555", s.roomType, s.roomNo, s.advance, s.extraPersons, "Day", s.checkOut, 0 });
    // The advance as that version booked it at check-in.
    TestDatabase::exec(
        QStringLiteral("INSERT INTO tbl_accounts VALUES ('Income', ?, '2026-08-08', ?, 'Checked In', ?)"),
        { s.guestId.left(4) + QStringLiteral("080826"), s.name, s.advance });
}

// Returns every stay row under the ID in insertion order, one row per line, in the pipe-separated
// form the expected strings use, so stays that share an ID show up as separate lines.
QString storedStay(const QString& guestId)
{
    return storedRows(QStringLiteral("SELECT DOChk, Name, TOChk, RoomType, RoomNo, Advance, ChkOut FROM "
                                     "CheckIn_Table WHERE GuID = '%1' ORDER BY rowid")
                          .arg(guestId))
        .join(QLatin1Char('\n'));
}

// What the ledger got after the stays were checked in.
QStringList ledgerRows()
{
    // Row order follows insertion, so expectations list entries in the order the screen booked
    // them.
    return storedRows(QStringLiteral(
        "SELECT dat_of_tran, name, purpose, amount FROM tbl_accounts WHERE purpose <> 'Checked In' ORDER BY rowid"));
}

// Uses isHidden rather than isVisible, so the answer does not depend on whether the screen itself
// has been shown, which most tests skip.
bool shown(QWidget* screen, const char* name) { return !control<QWidget>(screen, name)->isHidden(); }

} // namespace

// Each slot gets a new TestDatabase from init and drops it in cleanup, so stays, ledger rows,
// refused writes and recorded messages never leak between tests.
class TestEditGuest : public QObject
{
    Q_OBJECT

private slots:
    // Screens are registered once for the whole run; Forms::load needs this before it can build
    // frmEditGuest.
    void initTestCase() { registerFrontdeskScreens(); }
    void init();
    void cleanup() { m_db.reset(); }

    void load_listsGuestIdsWithEditingOff();
    void choosing_sharedId_eachEntryLoadsItsOwnStay();
    void edit_opensTheDetailsAndTheRoomTypes();
    void newRoomList_isSortedAsText();
    void showBill_pricesTheExtension_data();
    void showBill_pricesTheExtension();
    void showBill_noStayChosen_asksForAGuestId();
    void update_afterBill_addsTheExtensionOnce_data();
    void update_afterBill_addsTheExtensionOnce();
    void update_roomChoices_data();
    void update_roomChoices();
    void update_typeWithoutRoom_isRefused();
    void update_editedDetails_areWrittenToTheChosenStayOnly();
    void update_afterBillOfAnotherStay_addsNothing();
    void update_refusedIncomeRow_writesNothing();
    void update_stayChangedAtAnotherDesk_savesNothingAndSaysSo();
    void showBill_realModal_receiptClosesAndEditingScreenStays_data();
    void showBill_realModal_receiptClosesAndEditingScreenStays();
    void roomNotice_namesAReservationOnTheNewRoom_notTheGuestsOwnStay();

private:
    QWidget* screen() const { return Forms::find(QStringLiteral("frmEditGuest")); }
    void reopen();
    // The default ID is eight characters long, which is the one the receipt and the pipe-form
    // expectations assume.
    void chooseOnlyStay(const StayRow& stay = { QStringLiteral("A1234567"), QStringLiteral("Ann") });
    // DtpFrom carries the new check-out date; the bill and the update both price the extension
    // from it.
    void extendTo(const QDate& date) { control<QDateEdit>(screen(), "DtpFrom")->setDate(date); }

    std::unique_ptr<TestDatabase> m_db;
};

// Fixes the clock at 10/08/2026 14:00, the default check-out day, so extending to the 13th prices
// exactly three nights.
void TestEditGuest::init() { m_db = std::make_unique<TestDatabase>(QDateTime(QDate(2026, 8, 10), QTime(14, 0))); }

// The guest list is filled when the screen loads, so rows added afterwards are only seen after it
// is unloaded and loaded again.
void TestEditGuest::reopen()
{
    Forms::unload(QStringLiteral("frmEditGuest"));
    QVERIFY(Forms::load(QStringLiteral("frmEditGuest")));
}

// Seeds the one stay, reloads and selects it by its ID text, leaving the screen in view mode with
// the stay's fields filled.
void TestEditGuest::chooseOnlyStay(const StayRow& stay)
{
    addStay(stay);
    reopen();
    choose(screen(), "cboGuID", stay.guestId);
}

// Checks the state on opening: IDs listed but none chosen, room pickers hidden, only the bill
// button live, the accounts box ticked, and extra persons and discount editable before any edit
// starts.
void TestEditGuest::load_listsGuestIdsWithEditingOff()
{
    addStay({ QStringLiteral("Z9"), QStringLiteral("Zed") });
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    reopen();
    QCOMPARE(screen()->windowTitle(), QStringLiteral("Edit Guest's Information"));
    QCOMPARE(caption(screen(), "lbltitle"), QStringLiteral("EDIT GUEST's INFORMATION"));
    // The IDs keep insertion order (Z9 before A1), not alphabetical order.
    QCOMPARE(items(screen(), "cboGuID"), QStringList({ "Z9", "A1" }));
    QCOMPARE(control<QComboBox>(screen(), "cboGuID")->currentIndex(), -1);
    // "None" leads the list, and choosing it later means "keep the current room".
    QCOMPARE(items(screen(), "cboRoomType"),
        QStringList({ "None", "Single Room", "Double Room", "3 Bed Room", "4 Bed Room" }));
    for (const char* hidden : { "Label1", "cboRoomType", "Label3", "cboRoomNo" })
        QVERIFY2(!shown(screen(), hidden), hidden);
    QVERIFY(!control<QPushButton>(screen(), "cmdEdit")->isEnabled());
    QVERIFY(!control<QPushButton>(screen(), "cmdUpdate")->isEnabled());
    QVERIFY(control<QPushButton>(screen(), "Command1")->isEnabled());
    QVERIFY(control<QCheckBox>(screen(), "Check1")->isChecked());
    QVERIFY(control<QLineEdit>(screen(), "txtname")->isReadOnly());
    QVERIFY(control<QLineEdit>(screen(), "txtadvance")->isReadOnly());
    QVERIFY(!control<QLineEdit>(screen(), "txtExtraPerson")->isReadOnly());
    QVERIFY(!control<QLineEdit>(screen(), "txtDiscount")->isReadOnly());
}

// Two stays share the ID A1, so the combo holds the same text twice; choosing by index must still
// load the second row's own room, name and dates.
void TestEditGuest::choosing_sharedId_eachEntryLoadsItsOwnStay()
{
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    StayRow later { QStringLiteral("A1"), QStringLiteral("Sean O'Neil"), QStringLiteral("Double Room"),
        QStringLiteral("202"), 120, 2, QDate(2026, 8, 12) };
    addStay(later);
    reopen();
    QCOMPARE(items(screen(), "cboGuID"), QStringList({ "A1", "A1" }));
    control<QComboBox>(screen(), "cboGuID")->setCurrentIndex(0);
    QCOMPARE(text(screen(), "txtname"), QStringLiteral("Ann"));
    QCOMPARE(caption(screen(), "lblStayRoom"), QStringLiteral("Room 101"));
    control<QComboBox>(screen(), "cboGuID")->setCurrentIndex(1);
    QCOMPARE(caption(screen(), "lblStayRoom"), QStringLiteral("Room 202"));
    QCOMPARE(guestDetails(screen()),
        QStringList({ "Sean O'Neil", "1 Quay St", "Cork", "Munster", "Ireland", "Acme", "Chef", "555" }));
    QCOMPARE(text(screen(), "txtDOChkin"), QStringLiteral("08/08/2026"));
    QCOMPARE(text(screen(), "txtTOChkIn"), QStringLiteral("18:05"));
    QCOMPARE(text(screen(), "txtRoomType"), QStringLiteral("Double Room"));
    QCOMPARE(text(screen(), "txtRoomNo"), QStringLiteral("202"));
    QCOMPARE(text(screen(), "txtadvance"), QStringLiteral("RM 120.00"));
    QCOMPARE(text(screen(), "txtExtraPerson"), QStringLiteral("2"));
    QCOMPARE(text(screen(), "txtCheckOutDate"), QStringLiteral("12/08/2026"));
    // The new check-out picker starts at the stay's current check-out, so a bill made without
    // touching it prices zero nights.
    QCOMPARE(control<QDateEdit>(screen(), "DtpFrom")->date(), QDate(2026, 8, 12));
    QVERIFY(control<QPushButton>(screen(), "cmdEdit")->isEnabled());
    QVERIFY(!control<QPushButton>(screen(), "cmdUpdate")->isEnabled());
}

// Edit opens the guest details and the room type picker but not the room number picker, which only
// appears once a type is chosen; money, dates and the current room stay read-only.
void TestEditGuest::edit_opensTheDetailsAndTheRoomTypes()
{
    chooseOnlyStay();
    click(screen(), "cmdEdit");
    QVERIFY(!control<QPushButton>(screen(), "cmdEdit")->isEnabled());
    QVERIFY(control<QPushButton>(screen(), "cmdUpdate")->isEnabled());
    QVERIFY(shown(screen(), "Label1") && shown(screen(), "cboRoomType"));
    QVERIFY(!shown(screen(), "Label3") && !shown(screen(), "cboRoomNo"));
    QCOMPARE(control<QComboBox>(screen(), "cboRoomType")->currentIndex(), -1);
    for (const char* name : { "txtname", "txtaddress", "txtcity", "txtState", "txtCountry", "txtcompany",
             "txtdesignation", "txttelephone" })
        QVERIFY2(!control<QLineEdit>(screen(), name)->isReadOnly(), name);
    for (const char* name : { "txtRoomType", "txtRoomNo", "txtadvance", "txtDOChkin", "txtTOChkIn", "txtCheckOutDate" })
        QVERIFY2(control<QLineEdit>(screen(), name)->isReadOnly(), name);
}

// Room numbers are compared as strings, so "10" < "101" < "9"; switching back to None clears the
// number list.
void TestEditGuest::newRoomList_isSortedAsText()
{
    TestDatabase::exec(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES ('Suite', 300)"));
    for (const char* room : { "9", "101", "10" })
        TestDatabase::exec(QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES ('Suite', ?)"), { room });
    chooseOnlyStay();
    click(screen(), "cmdEdit");
    choose(screen(), "cboRoomType", QStringLiteral("Suite"));
    QCOMPARE(items(screen(), "cboRoomNo"), QStringList({ "10", "101", "9" }));
    QVERIFY(shown(screen(), "Label3") && shown(screen(), "cboRoomNo"));
    choose(screen(), "cboRoomType", QStringLiteral("None"));
    QVERIFY(items(screen(), "cboRoomNo").isEmpty());
}

// Each row gives a stay, a new check-out date, the extra persons and the discount as typed, and
// the expected receipt total; an empty total means no receipt is expected.
void TestEditGuest::showBill_pricesTheExtension_data()
{
    QTest::addColumn<QString>("roomType");
    QTest::addColumn<QDate>("extendTo");
    QTest::addColumn<QString>("extraPersons");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("money");
    // Three nights at (80 + 1 x 5) = 3 x 85 = 255.
    QTest::newRow("10 to 13 August at 80, one extra person") << "Single Room" << QDate(2026, 8, 13) << "1"
                                                             << ""
                                                             << "RM 255.00";
    QTest::newRow("the same date adds no night") << "Single Room" << QDate(2026, 8, 10) << "1"
                                                 << ""
                                                 << "RM 0.00";
    // The discount comes off as an amount, not a percentage: 3 x 80 = 240, and 240 - 10.5 =
    // 229.50.
    QTest::newRow("discount off the unrounded total") << "Single Room" << QDate(2026, 8, 13) << "0"
                                                      << "10.5"
                                                      << "RM 229.50";
    // One night at 80 + 0.5 x 5 = 82.50, so a fractional extra person is priced to the sen.
    QTest::newRow("half an extra person, to the sen") << "Single Room" << QDate(2026, 8, 11) << "0.5"
                                                      << ""
                                                      << "RM 82.50";
    // The nights of the 8th and 9th were stayed: none is given back.
    QTest::newRow("an earlier date gives back no night stayed") << "Single Room" << QDate(2026, 8, 8) << "1"
                                                                << ""
                                                                << "RM 0.00";
    // "Old Wing" has no row in the price table, so no receipt opens and a message names the
    // missing price instead.
    QTest::newRow("a room type without a price") << "Old Wing" << QDate(2026, 8, 12) << "1"
                                                 << ""
                                                 << "";
}

// The stay's room type comes from the data row, which is how the unpriced type reaches the
// pricing.
void TestEditGuest::showBill_pricesTheExtension()
{
    QFETCH(QString, roomType);
    QFETCH(QDate, extendTo);
    QFETCH(QString, extraPersons);
    QFETCH(QString, discount);
    QFETCH(QString, money);
    chooseOnlyStay({ QStringLiteral("A1234567"), QStringLiteral("Sean O'Neil"), roomType });
    // The screen is shown so the test can also check that opening the receipt leaves it on screen.
    screen()->show();
    type(screen(), "txtExtraPerson", extraPersons);
    type(screen(), "txtDiscount", discount);
    this->extendTo(extendTo);
    click(screen(), "Command1");
    QWidget* bill = Forms::find(QStringLiteral("frmBill"));
    // Without a price the receipt must not exist at all, and the message text is printed if the
    // check fails.
    if (money.isEmpty()) {
        QVERIFY(!bill);
        QVERIFY2(Messages::last().text.contains(QStringLiteral("has no price")), qPrintable(Messages::last().text));
        return;
    }
    QVERIFY(bill && bill->isVisible());
    QVERIFY(screen()->isVisible());
    QCOMPARE(caption(bill, "Label14"), QStringLiteral("(given when printed)"));
    QCOMPARE(caption(bill, "lblCustIC"), QStringLiteral("A1234567"));
    QCOMPARE(caption(bill, "lblCustname"), QStringLiteral("Sean O'Neil"));
    // The receipt shows the extension as running from the current check-out, 10/08/2026, to the
    // chosen date, both at 14:00.
    QCOMPARE(caption(bill, "lblCheckIn"), QStringLiteral("10/08/2026 14:00"));
    QCOMPARE(caption(bill, "lblCheckOut"), extendTo.toString(QStringLiteral("dd/MM/yyyy")) + " 14:00");
    QCOMPARE(caption(bill, "lblTotalBill"), money);
    QCOMPARE(caption(bill, "lblVIP"), QStringLiteral("RM 0.00"));
    QCOMPARE(caption(bill, "lblTotal"), money);
    // A priced bill shows no message box, so the receipt is the only feedback.
    QVERIFY(Messages::shown().isEmpty());
}

// Clicking the bill button with no entry chosen asks for an ID once and never loads the receipt
// form.
void TestEditGuest::showBill_noStayChosen_asksForAGuestId()
{
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    reopen();
    click(screen(), "Command1");
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, QStringLiteral("Select The Guest ID"));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmBill")));
}

// Runs the extension flow with the accounts box ticked and unticked; ledger holds both expected
// income rows and paid holds the advance after the first and after the second update.
void TestEditGuest::update_afterBill_addsTheExtensionOnce_data()
{
    QTest::addColumn<bool>("toAccounts");
    QTest::addColumn<QStringList>("ledger");
    QTest::addColumn<QStringList>("paid");
    // 80 + 255 = 335 after the first extension (10th to 13th); a second night at 85 (13th to 14th)
    // gives 420. Both rows carry the clock's date, 2026-08-10.
    QTest::newRow("to accounts") << true
                                 << QStringList({ "2026-08-10|Ann|Extended CheckOut|255",
                                        "2026-08-10|Ann|Extended CheckOut|85" })
                                 << QStringList({ "335", "420" });
    // Not taken now: the nights are charged and due on the folio, nothing is paid.
    QTest::newRow("not to accounts") << false << QStringList() << QStringList({ "80", "80" });
}

// Bills, cancels the receipt and then updates, checking that the bill's amount is added once and
// that the screen resets after a save.
void TestEditGuest::update_afterBill_addsTheExtensionOnce()
{
    QFETCH(bool, toAccounts);
    QFETCH(QStringList, ledger);
    QFETCH(QStringList, paid);
    chooseOnlyStay();
    // Check1 decides whether the extension is booked as income and added to the advance; the load
    // test shows it starts ticked.
    control<QCheckBox>(screen(), "Check1")->setChecked(toAccounts);
    choose(screen(), "cboEditPayMethod", QStringLiteral("Cash"));
    extendTo(QDate(2026, 8, 13));
    // The bill must be produced before the update; the update then books the amount priced here.
    click(screen(), "Command1");
    click(Forms::find(QStringLiteral("frmBill")), "cmdCancel");
    click(screen(), "cmdEdit");
    // The pay method was picked before the bill and is kept through Edit, so this update can book
    // the income.
    click(screen(), "cmdUpdate");

    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, QStringLiteral("Record is Updated"));
    QCOMPARE(Messages::last().title, QStringLiteral("Vantora"));
    QCOMPARE(Messages::last().icon, QMessageBox::NoIcon);
    // Check-out moves to the 13th either way; the advance only grows when the extension is booked
    // to accounts.
    QCOMPARE(storedStay(QStringLiteral("A1234567")),
        QStringLiteral("2026-08-08|Ann|18:05:00|Single Room|101|%1|2026-08-13").arg(paid[0]));
    // mid(0, 1) keeps just the first expected row, or stays empty in the unbooked case.
    QCOMPARE(ledgerRows(), ledger.mid(0, 1));

    // Back to no stay chosen, nothing open for change.
    QCOMPARE(control<QComboBox>(screen(), "cboGuID")->currentIndex(), -1);
    QCOMPARE(guestDetails(screen()), QStringList(8, QString()));
    for (const char* name : { "txtRoomType", "txtRoomNo", "txtadvance", "txtDOChkin", "txtTOChkIn" })
        QVERIFY2(text(screen(), name).isEmpty(), name);
    QVERIFY(!control<QPushButton>(screen(), "cmdUpdate")->isEnabled());
    QVERIFY(!control<QPushButton>(screen(), "cmdEdit")->isEnabled());
    QVERIFY(control<QLineEdit>(screen(), "txtname")->isReadOnly());
    for (const char* hidden : { "Label1", "cboRoomType", "Label3", "cboRoomNo" })
        QVERIFY2(!shown(screen(), hidden), hidden);

    // Chosen again, the stay shows what was written; a second extension is priced from the new
    // check-out date.
    choose(screen(), "cboGuID", QStringLiteral("A1234567"));
    // Money::read parses the stored figure so the expectation uses the screen's own money format,
    // such as "RM 335.00".
    QCOMPARE(text(screen(), "txtadvance"), Money::read(paid[0])->text());
    QCOMPARE(text(screen(), "txtCheckOutDate"), QStringLiteral("13/08/2026"));
    extendTo(QDate(2026, 8, 14));
    click(screen(), "Command1");
    // Priced from the stored check-out of the 13th, not the original 10th: one night at 85.
    QCOMPARE(caption(Forms::find(QStringLiteral("frmBill")), "lblTotal"), QStringLiteral("RM 85.00"));
    click(screen(), "cmdEdit");
    choose(screen(), "cboEditPayMethod", QStringLiteral("Cash"));
    click(screen(), "cmdUpdate");
    QCOMPARE(storedStay(QStringLiteral("A1234567")),
        QStringLiteral("2026-08-08|Ann|18:05:00|Single Room|101|%1|2026-08-14").arg(paid[1]));

    // The bill was booked with its update: a later update adds nothing.
    choose(screen(), "cboGuID", QStringLiteral("A1234567"));
    click(screen(), "cmdEdit");
    click(screen(), "cmdUpdate");
    // This update has no fresh bill, so the advance and the ledger keep what the second update
    // wrote; a booked bill is not charged again.
    QCOMPARE(storedStay(QStringLiteral("A1234567")),
        QStringLiteral("2026-08-08|Ann|18:05:00|Single Room|101|%1|2026-08-14").arg(paid[1]));
    QCOMPARE(ledgerRows(), ledger);
}

// Each row gives the room type and number to pick, empty meaning none is picked, and the stored
// type, room, advance and check-out.
void TestEditGuest::update_roomChoices_data()
{
    QTest::addColumn<QString>("roomType");
    QTest::addColumn<QString>("roomNo");
    QTest::addColumn<QString>("stored");
    // A move with no bill changes only the room; the advance stays 80 and check-out stays the
    // 10th.
    QTest::newRow("a move without a bill") << "Double Room"
                                           << "203"
                                           << "Double Room|203|80|2026-08-10";
    QTest::newRow("None keeps the room") << "None"
                                         << ""
                                         << "Single Room|101|80|2026-08-10";
    QTest::newRow("no type chosen keeps the room") << ""
                                                   << ""
                                                   << "Single Room|101|80|2026-08-10";
}

// The ledger must stay empty in every case, since no bill was made.
void TestEditGuest::update_roomChoices()
{
    QFETCH(QString, roomType);
    QFETCH(QString, roomNo);
    QFETCH(QString, stored);
    chooseOnlyStay();
    click(screen(), "cmdEdit");
    if (!roomType.isEmpty())
        choose(screen(), "cboRoomType", roomType);
    if (!roomNo.isEmpty())
        choose(screen(), "cboRoomNo", roomNo);
    click(screen(), "cmdUpdate");
    QCOMPARE(Messages::last().text, QStringLiteral("Record is Updated"));
    QCOMPARE(storedRows(QStringLiteral("SELECT RoomType, RoomNo, Advance, ChkOut FROM CheckIn_Table")),
        QStringList({ stored }));
    QVERIFY(ledgerRows().isEmpty());
}

// A new type with no room number is refused with an information box and nothing is written; the
// chosen entry and the update button stay as they were so the clerk can finish the choice.
void TestEditGuest::update_typeWithoutRoom_isRefused()
{
    chooseOnlyStay();
    extendTo(QDate(2026, 8, 12));
    click(screen(), "cmdEdit");
    choose(screen(), "cboRoomType", QStringLiteral("Double Room"));
    click(screen(), "cmdUpdate");
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, QStringLiteral("Select Room Type & Room No"));
    QCOMPARE(Messages::last().title, QStringLiteral("Information"));
    QCOMPARE(Messages::last().icon, QMessageBox::Information);
    QCOMPARE(storedStay(QStringLiteral("A1234567")),
        QStringLiteral("2026-08-08|Ann|18:05:00|Single Room|101|80|2026-08-10"));
    QCOMPARE(control<QComboBox>(screen(), "cboGuID")->currentText(), QStringLiteral("A1234567"));
    QVERIFY(control<QPushButton>(screen(), "cmdUpdate")->isEnabled());
}

// Selecting B2 first and then index 2 checks that the row chosen by position is written, not the
// first row whose ID matches the text, nor the row chosen before.
void TestEditGuest::update_editedDetails_areWrittenToTheChosenStayOnly()
{
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    addStay({ QStringLiteral("B2"), QStringLiteral("Bob") });
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann"), QStringLiteral("Double Room"), QStringLiteral("202") });
    reopen();
    choose(screen(), "cboGuID", QStringLiteral("B2"));
    control<QComboBox>(screen(), "cboGuID")->setCurrentIndex(2); // the second stay under A1
    click(screen(), "cmdEdit");
    type(screen(), "txtname", QStringLiteral("Ann O'Hara"));
    type(screen(), "txtcity", QStringLiteral("Kinsale"));
    click(screen(), "cmdUpdate");
    QCOMPARE(Messages::last().text, QStringLiteral("Record is Updated"));
    // Only the third row, the second A1 stay, takes the new name and city.
    QCOMPARE(storedRows(QStringLiteral("SELECT GuID, Name, City, RoomNo FROM CheckIn_Table ORDER BY rowid")),
        QStringList({ "A1|Ann|Cork|101", "B2|Bob|Cork|101", "A1|Ann O'Hara|Kinsale|202" }));
}

// A bill made for A1 must not follow the selection to B2: B2's update keeps its check-out and
// advance and books no income.
void TestEditGuest::update_afterBillOfAnotherStay_addsNothing()
{
    addStay({ QStringLiteral("A1"), QStringLiteral("Ann") });
    addStay({ QStringLiteral("B2"), QStringLiteral("Bob") });
    reopen();
    choose(screen(), "cboGuID", QStringLiteral("A1"));
    extendTo(QDate(2026, 8, 13));
    click(screen(), "Command1");
    choose(screen(), "cboGuID", QStringLiteral("B2"));
    click(screen(), "cmdEdit");
    click(screen(), "cmdUpdate");
    QCOMPARE(storedStay(QStringLiteral("B2")), QStringLiteral("2026-08-08|Bob|18:05:00|Single Room|101|80|2026-08-10"));
    QVERIFY(ledgerRows().isEmpty());
}

// The income insert is made to fail; the stay row must not change either, so the stay update and
// its income row succeed or fail together.
void TestEditGuest::update_refusedIncomeRow_writesNothing()
{
    chooseOnlyStay();
    // Any INSERT into tbl_accounts now fails with this text, which the message shown to the clerk
    // must contain.
    TestDatabase::refuseWrites(
        QStringLiteral("INSERT"), QStringLiteral("tbl_accounts"), QStringLiteral("the books are closed"));
    extendTo(QDate(2026, 8, 13));
    click(screen(), "Command1");
    click(screen(), "cmdEdit");
    choose(screen(), "cboEditPayMethod", QStringLiteral("Cash"));
    click(screen(), "cmdUpdate");
    // Exactly one message: the refusal, with no success message after it.
    QCOMPARE(Messages::shown().size(), 1);
    QVERIFY(Messages::last().text.contains(QStringLiteral("the books are closed")));
    QVERIFY(!Messages::last().text.contains(QStringLiteral("Record is Updated")));
    QCOMPARE(storedStay(QStringLiteral("A1234567")),
        QStringLiteral("2026-08-08|Ann|18:05:00|Single Room|101|80|2026-08-10"));
    // Nothing is lost: the entry and the bill stay for another try.
    QCOMPARE(control<QComboBox>(screen(), "cboGuID")->currentText(), QStringLiteral("A1234567"));
    QVERIFY(control<QPushButton>(screen(), "cmdUpdate")->isEnabled());
    TestDatabase::allowWritesAgain(QStringLiteral("INSERT"), QStringLiteral("tbl_accounts"));
    // A retry with no new bill succeeds and books one income row, so the failed attempt kept the
    // bill.
    click(screen(), "cmdUpdate");
    QCOMPARE(Messages::last().text, QStringLiteral("Record is Updated"));
    QCOMPARE(ledgerRows().size(), 1);
}

// The receipt is closed once with each of its two buttons.
void TestEditGuest::showBill_realModal_receiptClosesAndEditingScreenStays_data()
{
    QTest::addColumn<QString>("closeWith");
    QTest::newRow("Print") << "cmdPrint";
    QTest::newRow("Cancel") << "cmdCancel";
}

// Runs the screens as real blocking dialogs: each step is queued with a zero-delay timer so it
// runs inside the modal event loop that showModal starts.
void TestEditGuest::showBill_realModal_receiptClosesAndEditingScreenStays()
{
    QFETCH(QString, closeWith);
    addStay({ QStringLiteral("A1234567"), QStringLiteral("Ann") });
    reopen();
    // With blocking on, showModal and the receipt opened by Command1 each wait until their form
    // closes.
    Forms::setModalBlocking(true);
    bool bothShown = false;
    QStringList afterReceipt;
    // Runs once frmEditGuest's modal loop is running; the captures by reference are safe because
    // showModal does not return until this lambda has closed the screen.
    QTimer::singleShot(0, [&] {
        choose(screen(), "cboGuID", QStringLiteral("A1234567"));
        click(screen(), "cmdEdit");
        choose(screen(), "cboRoomType", QStringLiteral("Double Room"));
        choose(screen(), "cboRoomNo", QStringLiteral("203"));
        extendTo(QDate(2026, 8, 13));
        // Queued before Command1 blocks on the receipt, so it fires inside the receipt's own loop
        // and can check that both forms are up with the receipt in front before closing it.
        QTimer::singleShot(0, [&] {
            QWidget* bill = Forms::find(QStringLiteral("frmBill"));
            bothShown = bill && bill->isVisible() && screen()->isVisible() && QApplication::activeModalWidget() == bill;
            if (bill)
                click(bill, qPrintable(closeWith));
        });
        click(screen(), "Command1");
        // Taken after the receipt's loop ends: the edit screen must still be shown with the room
        // move and the new date untouched.
        afterReceipt << (screen()->isVisible() ? "shown" : "hidden")
                     << control<QComboBox>(screen(), "cboGuID")->currentText()
                     << control<QComboBox>(screen(), "cboRoomType")->currentText()
                     << control<QComboBox>(screen(), "cboRoomNo")->currentText()
                     << control<QDateEdit>(screen(), "DtpFrom")->date().toString(Qt::ISODate)
                     << (Forms::find(QStringLiteral("frmBill")) && Forms::find(QStringLiteral("frmBill"))->isVisible()
                                ? "receipt shown"
                                : "receipt closed");
        choose(screen(), "cboEditPayMethod", QStringLiteral("Cash"));
        click(screen(), "cmdUpdate");
        // Closing the edit screen ends the showModal call below.
        click(screen(), "cmdCancel");
    });
    Forms::showModal(QStringLiteral("frmEditGuest"));
    // Lets closed forms finish deleting, so the isLoaded check sees frmEditGuest gone.
    processDeletes();
    QVERIFY(bothShown);
    // The dates read back in ISO form, so the picker must still hold the 13th after the receipt.
    QCOMPARE(afterReceipt, QStringList({ "shown", "A1234567", "Double Room", "203", "2026-08-13", "receipt closed" }));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmEditGuest")));
    // The bill was priced at the new room type's rate: 80 + 3 x (120 + 5) = 455.
    QCOMPARE(storedStay(QStringLiteral("A1234567")),
        QStringLiteral("2026-08-08|Ann|18:05:00|Double Room|203|455|2026-08-13")); // 80 + 3 x (120 + 5)
}

// A reservation on 102 from the 11th to the 13th is named only when the stay's dates reach into
// it; the guest's own room 101 never raises a notice.
void TestEditGuest::roomNotice_namesAReservationOnTheNewRoom_notTheGuestsOwnStay()
{
    ClaimFixtures::addReservation("102", "2026-08-11", "2026-08-13", "Amir Hassan", "Single Room");
    chooseOnlyStay(); // in room 101 until 10/08/2026, today
    const auto notice = [this] { return caption(screen(), "lblRoomNotice"); };
    click(screen(), "cmdEdit");
    choose(screen(), "cboRoomType", QStringLiteral("Single Room"));
    choose(screen(), "cboRoomNo", QStringLiteral("102"));
    QCOMPARE(notice(), QString()); // leaves today, before the booking arrives
    extendTo(QDate(2026, 8, 12));
    // Check-out on the 12th now overlaps the booking that starts on the 11th.
    QCOMPARE(notice(), QStringLiteral("Room 102 is reserved for Amir Hassan from 11/08/2026 to 13/08/2026"));
    choose(screen(), "cboRoomNo", QStringLiteral("101"));
    QCOMPARE(notice(), QString()); // the guest's own stay is no claim against the move

    choose(screen(), "cboRoomNo", QStringLiteral("102"));
    Messages::queueAnswer(QMessageBox::Yes); // asked before the move; Yes moves
    click(screen(), "cmdUpdate");
    QCOMPARE(Messages::last().text, QStringLiteral("Record is Updated"));
    // Exactly one stay row ends up in 102, so the guest was moved rather than copied.
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table"), QStringLiteral("RoomNo = '102'")), 1);
}

// Another desk extends the same stay while this screen shows it: the clerk is told, and neither
// the other desk's extension nor this screen's edit is lost or doubled.
void TestEditGuest::update_stayChangedAtAnotherDesk_savesNothingAndSaysSo()
{
    // Writes a one-night extension straight through StayUpdate while the screen still shows the
    // stay as loaded before that write.
    chooseOnlyStay();
    StayUpdate::Request elsewhere;
    elsewhere.stay = StayStore::staysInHouse().constFirst();
    elsewhere.guest = elsewhere.stay.guest;
    elsewhere.roomType = elsewhere.stay.roomType;
    elsewhere.roomNo = elsewhere.stay.roomNo;
    elsewhere.checkOutDate = elsewhere.stay.checkOutDate.addDays(1);
    elsewhere.payment = Money::fromRinggit(80);
    elsewhere.payMethod = QStringLiteral("Cash");
    elsewhere.date = elsewhere.stay.checkedInOn;
    QString error;
    // Paying 80 at the other desk lifts the advance from 80 to 160.
    QVERIFY2(StayUpdate::write(elsewhere, &error), qPrintable(error));

    click(screen(), "cmdEdit");
    type(screen(), "txtname", QStringLiteral("Renamed Here"));
    click(screen(), "cmdUpdate");
    QCOMPARE(Messages::last().text,
        QStringLiteral("The stay was not updated; nothing was saved.\n"
                       "This stay was changed at another desk; choose it again."));
    // Only the other desk's write remains: the advance is 160 and the name is not the one typed
    // here.
    QCOMPARE(StayStore::staysInHouse().constFirst().advance, Money::fromRinggit(160));
    QCOMPARE(StayStore::staysInHouse().constFirst().guest.name, elsewhere.stay.guest.name);
}

QTEST_MAIN(TestEditGuest)
#include "test_editguest.moc"
