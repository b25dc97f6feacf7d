// The shift and day close screens driven through their named controls, shown modally as the
// menus show them.
#include "../frontdesk/screenhelpers.h"
#include "closing/closingscreens.h"
#include "closing/daybook.h"
#include "data/clock.h"
#include "data/session.h"
#include "data/userlog.h"
#include "folio/foliostore.h"
#include "frontdesk/staystore.h"
#include "testdatabase.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace ScreenHelpers;

namespace
{

// The one business day every test works on; the clock is set to times within it.
const QDate kDay(2026, 12, 14);

// Converts a ringgit amount to Money through nearest and takes the result directly; the tests pass
// only whole or two-decimal amounts.
Money rm(double ringgit) { return *Money::nearest(ringgit); }

// A clerk logs in at nine and checks a guest in with RM 150 paid in cash.
void morningAtTheDesk(const QString& user)
{
    // Log-in time; the shift period shown later starts here.
    Clock::setNow(QDateTime(kDay, QTime(9, 0)));
    // The clerk and MANAGER each get an administrator account unless one already exists, so
    // calling this twice for one user adds nothing.
    for (const QString& account : { user, QStringLiteral("MANAGER") })
        if (TestDatabase::count(QStringLiteral("Password_Table"), QStringLiteral("UserName = ?"), { account }) == 0)
            TestDatabase::exec(QStringLiteral("INSERT INTO Password_Table VALUES (?, ?, 'unused', ?)"),
                { account, account, QString::fromLatin1(Session::kAdministrator) });
    Session::setCurrentUser(user);
    // The log-in entry marks where the clerk's shift starts for the close screens.
    QVERIFY(appendUserLog(QStringLiteral("Log In")));
    StayStore::CheckInRequest in;
    in.date = kDay;
    in.time = QTime(9, 0);
    in.guest.id = QStringLiteral("G1");
    in.guest.name = QStringLiteral("Guest G1");
    in.roomType = QStringLiteral("Single Room");
    in.roomNo = QStringLiteral("101");
    // The advance of 150 is the one cash payment in the drawer, which gives the expected cash the
    // close screens show.
    in.advance = rm(150);
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = kDay.addDays(1);
    QString error;
    QVERIFY2(StayStore::checkIn(in, &error), qPrintable(error));
    // Moved to five o'clock, so the shift shown at the close runs from nine to five.
    Clock::setNow(QDateTime(kDay, QTime(17, 0)));
}

// Reads one grid column from top to bottom; each cell in that column must have an item, or item()
// returns null.
QStringList column(QWidget* screen, const char* grid, int col)
{
    auto* table = control<QTableWidget>(screen, grid);
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << table->item(row, col)->text();
    return cells;
}

} // namespace

class TestClosingScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerClosingScreens(); }
    // Runs after each test, so no loaded screen and no print capture carries into the next test.
    void cleanup()
    {
        Forms::unloadAll();
        Printing::resetTestSink();
    }

    void shiftClose_countTypedAndClosed_differenceShownStoredAndPrinted();
    void dayClose_openShiftAskedThenClosed_reopenRefusedButForChief();
    void shiftClose_moneyTakenWhileCounting_figuresShownAgainNothingStored();
    void dayClose_closedMeanwhileAtAnotherDesk_refusedAndShownClosed();
    void shiftClose_storeFailsHalfway_saidNothingStoredClosedOnRetry();
    void closeReports_notPrinted_clerkAskedToPrintAgain();
};

void TestClosingScreens::shiftClose_countTypedAndClosed_differenceShownStoredAndPrinted()
{
    TestDatabase db;
    morningAtTheDesk(QStringLiteral("ANNA"));
    QStringList printed;
    // The test sink collects the text of each printed job instead of sending it to a printer.
    Printing::setTestSink([&](const Printing::Job& job) { printed << job.text; });

    bool closed = false;
    // The lambda acts on the screen while showModalWith has it shown.
    showModalWith(ClosingScreens::kShiftClose, [&] {
        QWidget* screen = Forms::find(ClosingScreens::kShiftClose);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Close Shift"));
        QCOMPARE(caption(screen, "lblShiftPeriod"), QStringLiteral("ANNA, from 14/12/2026 09:00 to 14/12/2026 17:00"));
        // The takings grid holds a Cash row and a Total row, and column 2 holds the amounts.
        QCOMPARE(
            column(screen, "grdShiftTakings", 0), (QStringList { QStringLiteral("Cash"), QStringLiteral("Total") }));
        QCOMPARE(column(screen, "grdShiftTakings", 2),
            (QStringList { QStringLiteral("RM 150.00"), QStringLiteral("RM 150.00") }));
        QCOMPARE(caption(screen, "lblCashExpected"), QStringLiteral("RM 150.00"));

        // Closing with no count typed is refused with a prompt to count.
        click(screen, "cmdCloseShift");
        QCOMPARE(Messages::last().text, QStringLiteral("Type the cash counted in the drawer."));
        type(screen, "txtCashCounted", QStringLiteral("147.5"));
        // The count of 147.5 against the expected 150.00 gives 147.50 − 150.00 = −2.50, marked
        // short; the label follows the typed count without a click.
        QCOMPARE(caption(screen, "lblCashDifference"), QStringLiteral("-RM 2.50  (short)"));
        // The letter O in place of zeros makes the float unreadable, and the refusal quotes the
        // typed text.
        type(screen, "txtNextFloat", QStringLiteral("1OO"));
        click(screen, "cmdCloseShift");
        QVERIFY(Messages::last().text.contains(QLatin1String("1OO")));
        type(screen, "txtNextFloat", QStringLiteral("100"));
        type(screen, "txtShiftNote", QStringLiteral("RM 2.50 paid for parking, no slip"));
        click(screen, "cmdCloseShift"); // answered No: nothing stored
        QCOMPARE(TestDatabase::count(QStringLiteral("ShiftClose_Table")), 0);
        Messages::queueAnswer(QMessageBox::Yes);
        // Yes to the confirmation stores the close, prints it and closes the screen, which ends
        // the modal loop.
        click(screen, "cmdCloseShift");
        closed = true;
    });
    QVERIFY(closed);
    QVERIFY(!Forms::isLoaded(ClosingScreens::kShiftClose));
    // Amounts are stored in hundredths: the count 147.50 as 14750, the −2.50 difference as −250,
    // and the next float of 100 as 10000.
    QCOMPARE(storedRows(QStringLiteral(
                 "SELECT UserName, CountedSen, DifferenceSen, NextFloatSen, Note FROM ShiftClose_Table")),
        QStringList { QStringLiteral("ANNA|14750|-250|10000|RM 2.50 paid for parking, no slip") });
    QCOMPARE(printed.size(), 1);
    // One shift report, carrying the same signed difference as the screen.
    QVERIFY(printed[0].contains(QLatin1String("Shift Report")));
    QVERIFY(printed[0].contains(QLatin1String("-RM 2.50")));
}

void TestClosingScreens::dayClose_openShiftAskedThenClosed_reopenRefusedButForChief()
{
    TestDatabase db;
    morningAtTheDesk(QStringLiteral("ANNA"));
    // MANAGER closes the day while the clerk's shift from the morning is still open.
    Session::setCurrentUser(QStringLiteral("MANAGER"));
    Clock::setNow(QDateTime(kDay, QTime(23, 0)));
    QStringList printed;
    Printing::setTestSink([&](const Printing::Job& job) { printed << job.text; });

    showModalWith(ClosingScreens::kDayClose, [&] {
        QWidget* screen = Forms::find(ClosingScreens::kDayClose);
        // The date picker opens on the clock's day.
        QCOMPARE(control<QDateEdit>(screen, "dtpCloseDay")->date(), kDay);
        QCOMPARE(caption(screen, "lblDayStatus"), QStringLiteral("Not closed"));
        QCOMPARE(column(screen, "grdDayShifts", 2), QStringList { QStringLiteral("open") });
        QCOMPARE(column(screen, "grdDayTakings", 2).constLast(), QStringLiteral("RM 150.00"));

        click(screen, "cmdCloseDay"); // "still open": answered No
        QVERIFY(Messages::last().text.startsWith(
            QLatin1String("These shifts are still open:\nANNA, from 14/12/2026 09:00")));
        QCOMPARE(caption(screen, "lblDayStatus"), QStringLiteral("Not closed"));
        Messages::queueAnswer(QMessageBox::Yes);
        click(screen, "cmdCloseDay");
        // Once closed, the status names who closed it and when, and Close Day is disabled.
        QCOMPARE(caption(screen, "lblDayStatus"), QStringLiteral("Closed by MANAGER on 14/12/2026 23:00"));
        QVERIFY(!control<QPushButton>(screen, "cmdCloseDay")->isEnabled());

        // Reopening is refused for MANAGER; only CHIEF gets the confirmation and reopens the day.
        click(screen, "cmdReopenDay");
        QCOMPARE(Messages::last().text, QStringLiteral("Only CHIEF may reopen a closed day."));
        Session::setCurrentUser(QStringLiteral("CHIEF"));
        Messages::queueAnswer(QMessageBox::Yes);
        click(screen, "cmdReopenDay");
        QCOMPARE(caption(screen, "lblDayStatus"), QStringLiteral("Not closed"));

        // Another day: nothing taken, nothing open.
        control<QDateEdit>(screen, "dtpCloseDay")->setDate(kDay.addDays(-1));
        QVERIFY(column(screen, "grdDayShifts", 0).isEmpty());
        // The takings grid for an empty day still has a total row, at zero.
        QCOMPARE(column(screen, "grdDayTakings", 2), QStringList { QStringLiteral("RM 0.00") });
        click(screen, "cmdClose");
    });
    // Only the close printed a report; reopening printed nothing.
    QCOMPARE(printed.size(), 1);
    // The report carries the day, the open shift, and the room charge, RevPAR and no-show lines.
    for (const QString& expected : { QStringLiteral("Day Close 14/12/2026"), QStringLiteral("open"),
             QStringLiteral("Room charges"), QStringLiteral("RevPAR"), QStringLiteral("No-shows") })
        QVERIFY2(printed[0].contains(expected), qPrintable(expected));
    // The reopening is recorded on the day's row instead of deleting it.
    QCOMPARE(TestDatabase::count(QStringLiteral("DayClose_Table"), QStringLiteral("ReopenedBy = 'CHIEF'")), 1);
}

// The clerk counts while a payment comes in (at another desk, under the same name): the close
// shows the new figures and asks for a recount instead of storing a count of other figures.
void TestClosingScreens::shiftClose_moneyTakenWhileCounting_figuresShownAgainNothingStored()
{
    TestDatabase db;
    morningAtTheDesk(QStringLiteral("ANNA"));
    Printing::setTestSink([](const Printing::Job&) {});
    showModalWith(ClosingScreens::kShiftClose, [&] {
        QWidget* screen = Forms::find(ClosingScreens::kShiftClose);
        type(screen, "txtCashCounted", QStringLiteral("150"));
        // The payment is timed half a minute after the figures were shown and the close a minute
        // later, so the shown figures are older than the payment.
        Clock::setNow(QDateTime(kDay, QTime(17, 0, 30)));
        QString error;
        const FolioStore::Stay stay = StayStore::folioStay(*StayStore::findStay(QStringLiteral("G1")));
        // A cash payment of 20 on the same stay, under the same user, raises the drawer's expected
        // cash.
        QVERIFY2(FolioStore::takePayment(stay, { QStringLiteral("Cash"), rm(20), QString(), false }, &error),
            qPrintable(error));
        Clock::setNow(QDateTime(kDay, QTime(17, 1)));
        click(screen, "cmdCloseShift");
        QCOMPARE(Messages::last().text,
            QStringLiteral("The shift's figures changed since they were shown: check them "
                           "and the count, then close again."));
        // Expected 150 + 20 = 170, so the count of 150 is now 20 short; the close shows this
        // instead of storing the old figures.
        QCOMPARE(caption(screen, "lblCashExpected"), QStringLiteral("RM 170.00"));
        QCOMPARE(caption(screen, "lblCashDifference"), QStringLiteral("-RM 20.00  (short)"));
        QCOMPARE(TestDatabase::count(QStringLiteral("ShiftClose_Table")), 0);
        // Recounted at 170 and confirmed, so the close goes through this time.
        type(screen, "txtCashCounted", QStringLiteral("170"));
        Messages::queueAnswer(QMessageBox::Yes);
        click(screen, "cmdCloseShift");
    });
    // In hundredths: counted 17000, difference 0, takings 17000.
    QCOMPARE(storedRows(QStringLiteral("SELECT CountedSen, DifferenceSen, TakingsSen FROM ShiftClose_Table")),
        QStringList { QStringLiteral("17000|0|17000") });
}

// The close's row is written but its lines are refused (a full disk): the clerk is told, nothing
// of the close stays, the screen keeps the count, and the close goes through once writes work.
void TestClosingScreens::shiftClose_storeFailsHalfway_saidNothingStoredClosedOnRetry()
{
    TestDatabase db;
    morningAtTheDesk(QStringLiteral("ANNA"));
    QStringList printed;
    Printing::setTestSink([&](const Printing::Job& job) { printed << job.name; });
    // Inserts into the figures table fail with the given error, while the close's own row is
    // written before them.
    TestDatabase::refuseWrites(
        QStringLiteral("INSERT"), QStringLiteral("CloseFigure_Table"), QStringLiteral("disk full"));
    showModalWith(ClosingScreens::kShiftClose, [&] {
        QWidget* screen = Forms::find(ClosingScreens::kShiftClose);
        type(screen, "txtCashCounted", QStringLiteral("150"));
        Messages::queueAnswer(QMessageBox::Yes);
        click(screen, "cmdCloseShift");
        // The clerk is told the shift was not closed, along with the database's reason.
        QVERIFY2(Messages::last().text.startsWith(QLatin1String("The shift was not closed: "))
                && Messages::last().text.contains(QLatin1String("disk full")),
            qPrintable(Messages::last().text));
        QCOMPARE(TestDatabase::count(QStringLiteral("ShiftClose_Table")), 0);
        // Neither a close row nor a 'Close Shift' log entry remains, so all of the close was taken
        // back.
        QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("Activity = 'Close Shift'")), 0);
        // Nothing was printed for a close that was not stored.
        QVERIFY(printed.isEmpty());
        // The typed count stays on the screen for the retry.
        QCOMPARE(control<QLineEdit>(screen, "txtCashCounted")->text(), QStringLiteral("150"));

        // Writes to the figures table work again, so the second try stores the whole close.
        TestDatabase::allowWritesAgain(QStringLiteral("INSERT"), QStringLiteral("CloseFigure_Table"));
        Messages::queueAnswer(QMessageBox::Yes);
        click(screen, "cmdCloseShift");
    });
    // The successful close unloads the screen.
    QVERIFY(!Forms::isLoaded(ClosingScreens::kShiftClose));
    QCOMPARE(storedRows(QStringLiteral("SELECT CountedSen, TakingsSen FROM ShiftClose_Table")),
        QStringList { QStringLiteral("15000|15000") });
    QCOMPARE(TestDatabase::count(QStringLiteral("CloseFigure_Table")), 2); // Cash: paid, refunded
    // PostgreSQL hands out no number twice, not even one of a write taken back: the report names
    // the number stored.
    QCOMPARE(printed,
        QStringList { QStringLiteral("Shift Report ")
            + TestDatabase::scalar(QStringLiteral("SELECT ShiftNo FROM ShiftClose_Table")).toString() });
}

// The print dialog cancelled: the report can be printed only now, so the clerk is asked to try
// again: the shift's report on a second try, the day's not at all when the clerk says No.
void TestClosingScreens::closeReports_notPrinted_clerkAskedToPrintAgain()
{
    TestDatabase db;
    morningAtTheDesk(QStringLiteral("ANNA"));
    int tries = 0;
    QStringList printed;
    // The callback's return says whether the job printed; odd-numbered tries return false, as a
    // cancelled print dialog would.
    Printing::setTestPrinter([&](const Printing::Job& job) {
        if (++tries % 2 == 1)
            return false; // every first try cancelled
        printed << job.name;
        return true;
    });
    showModalWith(ClosingScreens::kShiftClose, [&] {
        QWidget* screen = Forms::find(ClosingScreens::kShiftClose);
        type(screen, "txtCashCounted", QStringLiteral("150"));
        Messages::queueAnswer(QMessageBox::Yes); // close
        Messages::queueAnswer(QMessageBox::Yes); // print again
        click(screen, "cmdCloseShift");
        // The shift is stored before the print is tried, so a failed print only asks to print
        // again.
        QCOMPARE(Messages::last().text,
            QStringLiteral("The shift is closed, but its report was not printed.\nPrint it again?"));
    });
    // First try cancelled and second printed, so one shift report.
    QCOMPARE(printed, QStringList { QStringLiteral("Shift Report 1") });

    Session::setCurrentUser(QStringLiteral("CHIEF"));
    // CHIEF closes the day at eleven.
    Clock::setNow(QDateTime(kDay, QTime(23, 0)));
    showModalWith(ClosingScreens::kDayClose, [&] {
        QWidget* screen = Forms::find(ClosingScreens::kDayClose);
        Messages::queueAnswer(QMessageBox::No); // print again
        click(screen, "cmdCloseDay");
        QCOMPARE(Messages::last().text,
            QStringLiteral("The day is closed, but its report was not printed.\nPrint it again?"));
        // The day stays closed although its report was not printed.
        QCOMPARE(caption(screen, "lblDayStatus"), QStringLiteral("Closed by CHIEF on 14/12/2026 23:00"));
        click(screen, "cmdClose");
    });
    QCOMPARE(printed.size(), 1);
    // Three tries in all: two for the shift and one for the day.
    QCOMPARE(tries, 3);
}

// Two managers close the same day at two desks: the second is told, and sees the day closed.
void TestClosingScreens::dayClose_closedMeanwhileAtAnotherDesk_refusedAndShownClosed()
{
    TestDatabase db;
    morningAtTheDesk(QStringLiteral("ANNA"));
    Session::setCurrentUser(QStringLiteral("MANAGER"));
    Clock::setNow(QDateTime(kDay, QTime(23, 0)));
    QStringList printed;
    Printing::setTestSink([&](const Printing::Job& job) { printed << job.text; });
    showModalWith(ClosingScreens::kDayClose, [&] {
        QWidget* screen = Forms::find(ClosingScreens::kDayClose);
        Session::setCurrentUser(QStringLiteral("CHIEF")); // at the other desk
        // Closes the day directly through DayBook, with the figures of this moment, while the
        // screen still shows it open.
        QVERIFY(DayBook::close(*DayBook::figuresOf(kDay, Clock::now()), Clock::now()));
        Session::setCurrentUser(QStringLiteral("MANAGER"));
        Messages::queueAnswer(QMessageBox::Yes); // the shift still open
        click(screen, "cmdCloseDay");
        // The refusal carries DayBook's reason naming who closed the day.
        QCOMPARE(
            Messages::last().text, QStringLiteral("The day was not closed: The day 14/12/2026 was closed by CHIEF."));
        // The screen reads the status again and shows CHIEF's close, with Close Day disabled.
        QCOMPARE(caption(screen, "lblDayStatus"), QStringLiteral("Closed by CHIEF on 14/12/2026 23:00"));
        QVERIFY(!control<QPushButton>(screen, "cmdCloseDay")->isEnabled());
        click(screen, "cmdClose");
    });
    // Nothing printed and a single day row, so the refused close stored and printed nothing.
    QVERIFY(printed.isEmpty());
    QCOMPARE(TestDatabase::count(QStringLiteral("DayClose_Table")), 1);
}

// Builds a main function that creates the application object and runs every private slot of
// TestClosingScreens.
QTEST_MAIN(TestClosingScreens)
#include "test_closingscreens.moc"
