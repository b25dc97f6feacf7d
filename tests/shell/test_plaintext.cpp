/*
 * Drives the program's screens to check that text which would print as something else, or runs
 * past its bound, is refused in the box it was typed in. Each data row opens a screen already
 * filled with good input, types one bad value into one box and clicks the save button. It then
 * expects exactly one message, an unchanged database result and focus back in that box. Two more
 * tests check the read side: a huge stored hotel name and a multi-line address come back cut and
 * flattened, and print jobs caught by a test sink come out without line breaks or direction marks
 * in their text. A fresh TestDatabase is made before each test and dropped after it.
 */
#include "../frontdesk/screenhelpers.h"
#include "admin/hotelinformation.h"
#include "app/allscreens.h"
#include "closing/closingscreens.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/textrules.h"
#include "folio/folioscreens.h"
#include "frontdesk/cancelreservation.h"
#include "frontdesk/reservationstore.h"
#include "frontdesk/staystore.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace ScreenHelpers;

// Text that would print as something else (a line break adding a line to an invoice, a direction
// mark turning its figures round) or is past its bound is refused in the box it was typed in.
class TestPlainText : public QObject
{
    Q_OBJECT

private slots:
    // Screens are registered once for the whole run so that Forms::load can find them by name.
    void initTestCase() { registerAllScreens(); }
    void init() { m_db = std::make_unique<TestDatabase>(); }
    // The dialog and the loaded forms are torn down before the database they were opened against
    // is dropped.
    void cleanup()
    {
        m_dialog.reset();
        Forms::unloadAll();
        m_db.reset();
    }

    void typedText_refusedInItsBox_data();
    void typedText_refusedInItsBox();
    void hugeStoredHotelName_isReadBoundedAndShownCut();
    void printing_storedTextPrintedPlain();

private:
    QWidget* openFilled(const QString& screenName);
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QWidget> m_dialog; // a screen opened from another, with what it acts on
};

namespace
{

// Puts guest G1 in room 101 from today to tomorrow, so the folio and check-out screens have a stay
// to act on; a failed check-in aborts the whole run with qFatal.
void checkInAnn()
{
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest = { "G1", "Ann", "1 Jalan", "KL", "WP", "Malaysia", "Orvik", "Clerk", "03-1" };
    in.roomType = QStringLiteral("Single Room");
    in.roomNo = QStringLiteral("101");
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = Clock::today().addDays(1);
    QString error;
    if (!StayStore::checkIn(in, &error))
        qFatal("check-in failed: %s", qPrintable(error));
}

// Gives the guest ID G1 and an "x" in every other guest box, so the bad value a row types next is
// the only thing wrong with the form.
void fillGuest(QWidget* screen)
{
    type(screen, "lblGID", "G1");
    for (const char* name : { "txtname", "txtaddress", "txtcity", "txtState", "txtCountry", "txtcompany",
             "txtdesignation", "txttelephone" })
        type(screen, name, "x");
}

// The cancellation of a reservation just made: the dialog the reservation list opens.
QWidget* cancellationOfNewBooking()
{
    // The booking is for three to four days ahead in room 102, away from the room 101 stay made by
    // checkInAnn.
    const ReservationStore::Reservation booking { Clock::today().addDays(3), Clock::today().addDays(4),
        { "R1", "Ann", "1 Jalan", "KL", "WP", "Malaysia", "Orvik", "Clerk", "03-1" }, QStringLiteral("Single Room"),
        QStringLiteral("102"), Clock::now() };
    QString error;
    const std::optional<qint64> confirmation = ReservationStore::add(booking, &error);
    if (!confirmation)
        qFatal("reservation failed: %s", qPrintable(error));
    // The caller owns the returned dialog; openFilled keeps it in m_dialog until cleanup.
    return new CancelReservation(*confirmation);
}

} // namespace

// The screen open with every box it needs filled with good text; the name of its save button.
QWidget* TestPlainText::openFilled(const QString& screenName)
{
    // The folio and check-out screens need an existing stay before they open.
    if (screenName == FolioScreens::kFolio || screenName == QLatin1String("frmCheckOut"))
        checkInAnn();
    if (screenName == QLatin1String("frmCancelReservation"))
        m_dialog.reset(cancellationOfNewBooking());
    // A dialog built with its reservation takes the place of loading the screen by name.
    QWidget* screen = m_dialog ? m_dialog.get() : Forms::load(screenName);
    if (!screen)
        qFatal("%s did not open", qPrintable(screenName));
    screen->show();
    // Making the screen the active window lets the focus check at the end of a row see which box
    // it moved to.
    QApplication::setActiveWindow(screen);
    if (screenName == QLatin1String("frmcheckIn")) {
        fillGuest(screen);
        choose(screen, "cboRoomType", "Single Room");
        choose(screen, "cboRoomNo", "101");
    } else if (screenName == QLatin1String("frmreservations")) {
        fillGuest(screen);
    } else if (screenName == QLatin1String("frmAddUser")) {
        type(screen, "Text1", "Ann Lee");
        type(screen, "Text2", "ann");
        type(screen, "Text3", "pw");
        type(screen, "Text4", "pw");
        // Index 1 picks the second entry of Combo1.
        control<QComboBox>(screen, "Combo1")->setCurrentIndex(1);
    } else if (screenName == QLatin1String("frmGuestPayment")) {
        type(screen, "txtName", "Ann");
        type(screen, "txtAmount", "5.00");
        type(screen, "txtRefNo", "R1");
        type(screen, "txtPurpose", "Taxi");
    } else if (screenName == QLatin1String("frmChargeItems")) {
        type(screen, "txtItemName", "Tea");
        type(screen, "txtItemAmount", "1.00");
        type(screen, "txtMethodName", "Voucher");
    } else if (screenName == FolioScreens::kFolio) {
        auto* stay = control<QComboBox>(screen, "cboFolioStay");
        stay->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to load the
        // stay the way a user's pick would.
        emit stay->activated(0);
        // The payment boxes below are filled only after this button has been clicked.
        click(screen, "cmdTakePayment");
        auto* method = control<QComboBox>(screen, "cboPaymentMethod");
        method->setCurrentIndex(0);
        type(screen, "txtPaymentAmount", "10.00");
        type(screen, "txtPaymentRef", "SLIP-10");
    } else if (screenName == QLatin1String("frmCheckOut")) {
        choose(screen, "cboGuID", "G1");
        control<QCheckBox>(screen, "Check1")->setChecked(false); // the balance stays on the folio
    } else if (screenName == QLatin1String("frmHousekeeping")) {
        auto* grid = control<QTableView>(screen, "grdHousekeeping");
        // Selecting the first row gives the out-of-order action a room to act on.
        grid->selectionModel()->select(
            grid->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else if (screenName == ClosingScreens::kShiftClose) {
        type(screen, "txtCashCounted", "0.00");
    }
    return screen;
}

// Each row names a screen, the box to spoil, the bad text, the save button, the one message
// expected and a query whose result must be the same before and after the click.
void TestPlainText::typedText_refusedInItsBox_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // what must not change

    // Builds the expected refusal; for example cannot("The note", "a tab") gives "The note holds a
    // character that cannot be printed (a tab): type it again."
    const auto cannot = [](const char* what, const char* character) {
        return QStringLiteral("%1 holds a character that cannot be printed (%2): type it again.")
            .arg(QString::fromLatin1(what), QString::fromLatin1(character));
    };
    const QString stays = QStringLiteral("SELECT count(*) FROM CheckIn_Table");
    const QString bookings = QStringLiteral("SELECT count(*) FROM Reservation_Table");
    // Name and address are joined with '|' so a change to either one makes the compared value
    // differ.
    const QString hotel = QStringLiteral("SELECT HotelName || '|' || HotelAddress FROM Company_Table");
    const QString folioLines = QStringLiteral("SELECT count(*) FROM FolioLine_Table");
    // U+200F is the right-to-left mark and U+202E the right-to-left override.
    const QString rlm = QString(QChar(0x200F));
    const QString override = QString(QChar(0x202E));

    QTest::newRow("check-in: line break in the name")
        << "frmcheckIn"
        << "txtname"
        << "Ann\nTotal paid RM 9999.00"
        << "cmdAdd" << cannot("The guest's name", "a line break") << stays;
    QTest::newRow("check-in: RLM in the ID") << "frmcheckIn"
                                             << "lblGID"
                                             << "G" + rlm + "1"
                                             << "cmdAdd" << cannot("The guest's ID", "a right-to-left mark") << stays;
    // 201 characters is one past the 200 the message names; the hotel address row below uses 501
    // against 500 in the same way.
    QTest::newRow("check-in: address too long")
        << "frmcheckIn"
        << "txtaddress" << QString(201, QLatin1Char('a')) << "cmdAdd"
        << "The guest's address is longer than 200 characters: shorten it." << stays;
    QTest::newRow("reservation: tab in the company") << "frmreservations"
                                                     << "txtcompany"
                                                     << "Orvik\tTrading"
                                                     << "cmdAdd" << cannot("The guest's company", "a tab") << bookings;
    QTest::newRow("reservation: override in the phone")
        << "frmreservations"
        << "txttelephone"
        << "03" + override + "1234"
        << "cmdAdd" << cannot("The guest's telephone", "a mark that turns the direction of the text") << bookings;
    QTest::newRow("hotel: override in the name")
        << "frmCompany"
        << "Text1"
        << "Orvik" + override + "Hotel"
        << "Command1" << cannot("The hotel's name", "a mark that turns the direction of the text") << hotel;
    QTest::newRow("hotel: address too long")
        << "frmCompany"
        << "Text2" << QString(501, QLatin1Char('a')) << "Command1"
        << "The hotel's address is longer than 500 characters: shorten it." << hotel;
    QTest::newRow("folio: RLM in the card slip")
        << FolioScreens::kFolio << "txtPaymentRef"
        << "SLIP" + rlm + "-10"
        << "cmdPaymentOK" << cannot("The payment's reference", "a right-to-left mark") << folioLines;
    QTest::newRow("charge item: line break in the name")
        << "frmChargeItems"
        << "txtItemName"
        << "Tea\n"
        << "cmdAddItem" << cannot("The item's name", "a line break") << "SELECT count(*) FROM ChargeItem_Table";
    // A lone carriage return is reported as a line break, as is the CR LF pair in the expense row.
    QTest::newRow("payment method: carriage return")
        << "frmChargeItems"
        << "txtMethodName"
        << "Card\r"
        << "cmdAddMethod" << cannot("The payment method's name", "a line break")
        << "SELECT count(*) FROM PayMethod_Table";
    // The bell character falls under the general wording "a control character".
    QTest::newRow("user: bell in the full name")
        << "frmAddUser"
        << "Text1"
        << "Ann\a"
        << "Command1" << cannot("The full name", "a control character") << "SELECT count(*) FROM Password_Table";
    QTest::newRow("expense: line break in the purpose")
        << "frmGuestPayment"
        << "txtPurpose"
        << "Taxi\r\nfare"
        << "Command1" << cannot("The purpose", "a line break") << "SELECT count(*) FROM tbl_accounts";
    // The check-out is saved with cmdDelete; the CheckIn_Table count staying the same shows the
    // stay was not closed.
    QTest::newRow("check-out: line break in the reason the balance is left")
        << "frmCheckOut"
        << "txtOwedReason"
        << "agent pays\nPaid in full"
        << "cmdDelete" << cannot("The reason the balance is left", "a line break") << stays;
    QTest::newRow("cancellation: override in the reason")
        << "frmCancelReservation"
        << "txtCancelReason"
        << "plans" + override + "changed"
        << "cmdOK" << cannot("The reason for the cancellation", "a mark that turns the direction of the text")
        << bookings;
    // With no other table written here, the refusal is checked by no row being added to
    // userlog_Table.
    QTest::newRow("out of order: tab in the reason")
        << "frmHousekeeping"
        << "txtOooReason"
        << "leaking\ttap"
        << "cmdHkOutOfOrder" << cannot("The reason the room is out of order", "a tab")
        << "SELECT count(*) FROM userlog_Table";
    QTest::newRow("shift close: RLM in the note")
        << ClosingScreens::kShiftClose << "txtShiftNote"
        << "short " + rlm + "RM 2.50"
        << "cmdCloseShift" << cannot("The note", "a right-to-left mark") << "SELECT count(*) FROM ShiftClose_Table";
}

void TestPlainText::typedText_refusedInItsBox()
{
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    QWidget* form = openFilled(screen);
    // The baseline is read after openFilled, so rows that openFilled itself writes (a check-in, a
    // reservation) are already counted in it.
    const QVariant before = TestDatabase::scalar(stored);
    // Clearing first means only the messages raised by this click are counted.
    Messages::clearShown();
    type(form, qPrintable(box), text);
    click(form, qPrintable(button));

    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, message);
    QCOMPARE(TestDatabase::scalar(stored), before);
    // QTRY_COMPARE retries until focus reaches the box; with no focus widget at all the empty
    // string never matches.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), box);
}

// A hotel name of 50 MB (written by some other tool) opens as quickly as any: only the part that
// is shown is read.
void TestPlainText::hugeStoredHotelName_isReadBoundedAndShownCut()
{
    // 50 * 1024 * 1024 is 52,428,800 characters.
    const QString huge = QString(50 * 1024 * 1024, QLatin1Char('x'));
    TestDatabase::exec(QStringLiteral("UPDATE Company_Table SET HotelName = ?, HotelAddress = ?"),
        { huge, QStringLiteral("1 Jalan\nTotal paid RM 9999.00") });
    // The database is opened after the update so that CompanyName and CompanyAddress are read from
    // the new row.
    QVERIFY(Database::OpenDatabase());
    // The shown name is cut to kShownHotelName characters, the last of them the ellipsis U+2026.
    QCOMPARE(Database::CompanyName().size(), TextRules::kShownHotelName);
    QVERIFY(Database::CompanyName().endsWith(QChar(0x2026)));
    // The stored line break comes back as one space, so the address stays on one line.
    QCOMPARE(Database::CompanyAddress(), QStringLiteral("1 Jalan Total paid RM 9999.00"));

    // HotelInformation::read applies its own bound, kHotelName, and also ends the cut name with an
    // ellipsis.
    const auto details = HotelInformation::read();
    QVERIFY(details);
    QCOMPARE(details->name.size(), TextRules::kHotelName);
    QVERIFY(details->name.endsWith(QChar(0x2026)));
}

// Lines kept as printed (an invoice issued before, a report) stay lines; the text in each, and in
// every cell of a table, is printed without what would move its figures or break its rows.
void TestPlainText::printing_storedTextPrintedPlain()
{
    QStringList printed;
    // While the sink is set, each job's text is collected here.
    Printing::setTestSink([&](const Printing::Job& job) { printed << job.text; });
    const QString rlm(QChar(0x200F));
    QVERIFY(Printing::printFixedText(QStringLiteral("COPY\nref ") + rlm + QStringLiteral("RM 10.00\tx"), "Invoice"));
    Printing::Table table;
    table.titleLines = { QStringLiteral("Orvik\nHotel") };
    table.headings = { QStringLiteral("Name"), QStringLiteral("Purpose") };
    table.columnWidths = { 1000, 1000 };
    // In a table a break inside a title or cell becomes a space and a mark is dropped; the title,
    // headings and rows go on separate lines, with columns split by tabs.
    table.rows = { { QStringLiteral("Ali\nTotal paid"), rlm + QStringLiteral("Taxi") } };
    QVERIFY(Printing::printTable(table, "Report"));
    // The sink is reset before the compare because a failing QCOMPARE returns at once and would
    // leave it set.
    Printing::resetTestSink();
    QCOMPARE(printed, QStringList({ "COPY\nref RM 10.00 x", "Orvik Hotel\nName\tPurpose\nAli Total paid\tTaxi" }));
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPlainText)
#include "test_plaintext.moc"
