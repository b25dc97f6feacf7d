// The guest folio screen driven through its named controls, shown modally as the menu shows it.
#include "../frontdesk/screenhelpers.h"
#include "accounts/today.h"
#include "data/clock.h"
#include "data/formats.h"
#include "folio/chargeitems.h"
#include "folio/folioscreens.h"
#include "frontdesk/staystore.h"
#include "rooms/roomchart.h"
#include "rooms/roomchartmodel.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace ScreenHelpers;

namespace
{

// Turns a ringgit amount into Money through Money::nearest and takes the value straight out of the
// result, so callers can pass plain sums such as 8.5 for RM 8.50.
Money rm(double ringgit) { return *Money::nearest(ringgit); }

// Checks a guest in for a day stay in a Single Room, from today to tomorrow, with 80 paid ahead by
// Card, and returns the stay as the store holds it, found again by guest id. The folio's room line
// is 80, so a fresh folio opens with a zero balance.
StayStore::Stay checkIn(const QString& id, const QString& room)
{
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest.id = id;
    in.guest.name = QStringLiteral("Guest ") + id;
    in.guest.country = QStringLiteral("Malaysia");
    in.roomType = QStringLiteral("Single Room");
    in.roomNo = room;
    in.advance = rm(80); // the night, paid
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = Clock::today().addDays(1);
    in.payMethod = QStringLiteral("Card");
    // A refused check-in ends the whole run with the store's reason, since every later step reads
    // the stay it should have made.
    QString error;
    if (!StayStore::checkIn(in, &error))
        qFatal("check-in failed: %s", qPrintable(error));
    return *StayStore::findStay(id);
}

// Returns the in-use charge item with exactly this name. list(false) leaves out retired items, as
// the charge items test shows by its counts of 4 and 5. A missing name ends the run instead of
// returning an empty item.
ChargeItems::Item itemNamed(const QString& name)
{
    const auto inUse = ChargeItems::list(false);
    for (const ChargeItems::Item& item : *inUse)
        if (item.name == name)
            return item;
    qFatal("no charge item %s", qPrintable(name));
}

// Collects the text of one column of the folio grid, top row first. Every row must have an item in
// that column, because each cell's text is read without a check.
QStringList gridColumn(QWidget* screen, int column)
{
    auto* grid = control<QTableWidget>(screen, "grdFolio");
    QStringList cells;
    for (int row = 0; row < grid->rowCount(); ++row)
        cells << grid->item(row, column)->text();
    return cells;
}

// Gives the stay picked in the folio's stay box, or an empty string when no folio screen is loaded
// or it is hidden, so a caller can tell that the folio never opened.
QString stayShownInFolio()
{
    QWidget* screen = Forms::find(QStringLiteral("frmFolio"));
    return screen && screen->isVisible() ? control<QComboBox>(screen, "cboFolioStay")->currentText() : QString();
}

} // namespace

class TestGuestFolio : public QObject
{
    Q_OBJECT

private slots:
    // Registers the folio screens once, before any test, so that Forms can load frmFolio and
    // frmChargeItems by name.
    void initTestCase() { registerFolioScreens(); }
    // Runs after each test. It unloads every screen still loaded and drops the print sink, so a
    // failed test leaves no open folio or captured prints for the next test.
    void cleanup()
    {
        Forms::unloadAll();
        Printing::resetTestSink();
    }

    void folioScreen_postPayReverseAndPrint_totalsGridAndInvoiceFollow();
    void folioEntry_openedOnAStay_showsThatStaysFolio();
    void opening_withTwoStaysInHouse_choosesNeither();
    void screensBelowTheFolio_openTheStaysFolio();
    void departedGuest_folioFoundAndInvoicePrintedAgain();
    void chargeItemsScreen_addAndRetire_retiredStayListedButNotOffered();
    void postCharge_offersANewHotelsItems_noneInUseSaysWhereTheyAreKept();
};

// Walks one stay through a charge, a payment, a reversal and two prints. The room line is 80 and
// the card advance is 80. Three minibar units at 8.50 add 25.50, so charges reach 105.50 and the
// balance 25.50. Paying that balance brings payments to 105.50 and the balance to zero. Reversing
// the minibar takes 25.50 off the charges, so the guest is owed 25.50.
void TestGuestFolio::folioScreen_postPayReverseAndPrint_totalsGridAndInvoiceFollow()
{
    TestDatabase db;
    checkIn(QStringLiteral("G1"), QStringLiteral("101"));
    // The starter Minibar item is given a unit price of 8.50 and saved, so the post panel must
    // read the price from the store.
    ChargeItems::Item minibar = itemNamed(QStringLiteral("Minibar")); // a new hotel's, priced as taken
    minibar.unitAmount = rm(8.5);
    QString error;
    QVERIFY2(ChargeItems::save(minibar, &error), qPrintable(error));
    QStringList printed;
    // Each print job's text is kept here, in the order printed, instead of going to a printer.
    Printing::setTestSink([&](const Printing::Job& job) { printed << job.text; });

    bool closed = false;
    // The steps run inside the folio's modal loop. closed shows that the last step was reached
    // before the loop ended.
    showModalWith(QStringLiteral("frmFolio"), [&] {
        QWidget* screen = Forms::find(QStringLiteral("frmFolio"));
        QCOMPARE(screen->windowTitle(), QStringLiteral("Guest Folio"));
        // The only stay in house is chosen already.
        QCOMPARE(control<QComboBox>(screen, "cboFolioStay")->currentText(), QStringLiteral("G1  Guest G1  Room 101"));
        // Column 1 holds each line's description: the night's room charge, then the advance taken
        // at check-in.
        QCOMPARE(gridColumn(screen, 1),
            (QStringList { QStringLiteral("Room 101, night of ") + Formats::date(Clock::today()),
                QStringLiteral("Payment (Card)") }));
        QCOMPARE(caption(screen, "lblBalance"), QStringLiteral("RM 0.00"));

        click(screen, "cmdPostCharge");
        QCOMPARE(screen->focusWidget()->objectName(), QStringLiteral("cboChargeItem")); // into the panel opened
        choose(screen, "cboChargeItem", QStringLiteral("Minibar"));
        // Choosing an item fills in its stored unit price.
        QCOMPARE(text(screen, "txtUnitAmount"), QStringLiteral("RM 8.50"));
        type(screen, "txtQty", QStringLiteral("3"));
        click(screen, "cmdPostOK");
        QCOMPARE(caption(screen, "lblCharges"), QStringLiteral("RM 105.50"));
        QCOMPARE(caption(screen, "lblBalance"), QStringLiteral("RM 25.50"));

        click(screen, "cmdTakePayment");
        QCOMPARE(screen->focusWidget()->objectName(), QStringLiteral("cboPaymentMethod"));
        // The payment amount starts at the balance owed.
        QCOMPARE(text(screen, "txtPaymentAmount"), QStringLiteral("RM 25.50"));
        choose(screen, "cboPaymentMethod", QStringLiteral("E-Wallet"));
        type(screen, "txtPaymentRef", QStringLiteral("TNG-4411"));
        click(screen, "cmdPaymentOK");
        QCOMPARE(caption(screen, "lblPayments"), QStringLiteral("RM 105.50"));
        QCOMPARE(caption(screen, "lblBalance"), QStringLiteral("RM 0.00"));
        // Column 4 holds the payment method of the newest line.
        QCOMPARE(gridColumn(screen, 4).constLast(), QStringLiteral("E-Wallet"));

        // Rows run room, card advance, minibar, e-wallet payment, so index 2 is the minibar.
        control<QTableWidget>(screen, "grdFolio")->selectRow(2); // the minibar
        click(screen, "cmdReverse");
        // A reversal without a reason is refused with this message, and the line stays.
        click(screen, "cmdReverseOK");
        QCOMPARE(Messages::last().text, QStringLiteral("The line was not reversed: Type the reason for the reversal."));
        type(screen, "txtReverseReason", QStringLiteral("posted to the wrong room"));
        click(screen, "cmdReverseOK");
        // The reversal is added as a new line at the foot of the grid; the old line is not
        // removed.
        QCOMPARE(gridColumn(screen, 1).constLast(), QStringLiteral("Reversed: Minibar"));
        QCOMPARE(caption(screen, "lblBalance"), QStringLiteral("-RM 25.50"));

        // Printing twice gives an invoice and then a copy of it.
        click(screen, "cmdPrintInvoice");
        click(screen, "cmdPrintInvoice");
        click(screen, "cmdClose");
        closed = true;
    });
    QVERIFY(closed);
    // Close unloads the folio; it does not just hide it.
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmFolio")));
    QCOMPARE(printed.size(), 2);
    // Each listed text must be in the first print: the invoice number, the minibar line with
    // quantity and price, the e-wallet payment with its reference, the reversal, and the rest.
    for (const QString& expected : { QStringLiteral("INVOICE INV-000001"), QStringLiteral("Minibar (3 x RM 8.50)"),
             QStringLiteral("Payment (E-Wallet) ref TNG-4411"), QStringLiteral("Reversed: Minibar"),
             QStringLiteral("  by Card"), QStringLiteral("Issued by: CHIEF") })
        QVERIFY2(printed[0].contains(expected), qPrintable(expected));
    // The second print is the first one word for word under a COPY heading.
    QCOMPARE(printed[1], QStringLiteral("COPY\n") + printed[0]);
}

// Loading the folio directly, without showing it, picks no stay when two are in house, so the grid
// starts empty. In the first test, the single stay was chosen at once.
void TestGuestFolio::opening_withTwoStaysInHouse_choosesNeither()
{
    TestDatabase db;
    checkIn(QStringLiteral("G1"), QStringLiteral("101"));
    checkIn(QStringLiteral("G2"), QStringLiteral("102"));
    QWidget* screen = Forms::load(QStringLiteral("frmFolio"));
    QVERIFY(screen);
    QCOMPARE(control<QComboBox>(screen, "cboFolioStay")->currentIndex(), -1);
    QCOMPARE(control<QTableWidget>(screen, "grdFolio")->rowCount(), 0);
}

// Opening the folio on a given stay must pick that stay, here the second, not the first in house.
void TestGuestFolio::folioEntry_openedOnAStay_showsThatStaysFolio()
{
    TestDatabase db;
    checkIn(QStringLiteral("G1"), QStringLiteral("101"));
    const StayStore::Stay second = checkIn(QStringLiteral("G2"), QStringLiteral("102"));
    QString shownStay;
    QStringList lines;
    // With blocking on, openOnStay runs its modal loop and returns only once the screen is closed.
    // The steps queued by whileShown therefore read the screen while it is up.
    Forms::setModalBlocking(true);
    whileShown([&] {
        QWidget* screen = Forms::find(QStringLiteral("frmFolio"));
        shownStay = control<QComboBox>(screen, "cboFolioStay")->currentText();
        lines = gridColumn(screen, 1);
        click(screen, "cmdClose");
    });
    FolioScreens::openOnStay(second.guest.id, second.checkedInOn, second.checkedInAt);
    Forms::setModalBlocking(false);
    QCOMPARE(shownStay, QStringLiteral("G2  Guest G2  Room 102"));
    QCOMPARE(lines.first(), QStringLiteral("Room 102, night of ") + Formats::date(Clock::today()));
}

// A guest who left with nothing owed is found among the departed, and the invoice printed again.
void TestGuestFolio::departedGuest_folioFoundAndInvoicePrintedAgain()
{
    TestDatabase db;
    const StayStore::Stay stay = checkIn(QStringLiteral("G1"), QStringLiteral("101"));
    // The clock moves to ten in the morning of the next day, before any late hour counts. The 80
    // paid ahead covers the stay, so it checks out without a settlement.
    Clock::setNow(QDateTime(Clock::today().addDays(1), QTime(10, 0)));
    StayStore::CheckOutRequest out;
    out.date = Clock::today();
    out.time = Clock::timeNow();
    out.stay = stay;
    QString error;
    QVERIFY2(StayStore::checkOut(out, &error), qPrintable(error));
    QStringList printed;
    Printing::setTestSink([&](const Printing::Job& job) { printed << job.text; });
    QStringList listed;
    QStringList listedWithDeparted;
    showModalWith(QStringLiteral("frmFolio"), [&] {
        QWidget* screen = Forms::find(QStringLiteral("frmFolio"));
        // Without the departed box ticked, the checked-out stay is not offered.
        listed = items(screen, "cboFolioStay");
        control<QCheckBox>(screen, "chkFolioDeparted")->setChecked(true);
        listedWithDeparted = items(screen, "cboFolioStay");
        // value(0) gives an empty string when nothing is listed, and choose then ends the run
        // naming the missing entry.
        choose(screen, "cboFolioStay", listedWithDeparted.value(0));
        click(screen, "cmdPrintInvoice");
        click(screen, "cmdClose");
    });
    QVERIFY(listed.isEmpty());
    // A departed stay's entry carries its check-out date, and the reprinted invoice carries its
    // departure.
    QCOMPARE(listedWithDeparted, QStringList { QStringLiteral("G1  Guest G1  Room 101  (checked out 14/12/2026)") });
    QCOMPARE(printed.size(), 1);
    QVERIFY2(printed[0].contains(QStringLiteral("Departure: 14/12/2026")), qPrintable(printed[0]));
}

// The room chart and Today lie below the folio; the folio's declaration gives them its screen.
void TestGuestFolio::screensBelowTheFolio_openTheStaysFolio()
{
    // Two stays are checked in so the folio cannot fall back on a lone stay; it must open the one
    // that was clicked.
    TestDatabase db;
    checkIn(QStringLiteral("G1"), QStringLiteral("101"));
    checkIn(QStringLiteral("G2"), QStringLiteral("102"));
    const QString second = QStringLiteral("G2  Guest G2  Room 102");

    RoomChart chart;
    chart.show();
    // Finds the chart row of room 102 by scanning the model's rooms.
    int row = 0;
    while (row < chart.model()->rowCount() && chart.model()->roomNoAt(row) != QLatin1String("102"))
        ++row;
    const QModelIndex tonight = chart.model()->index(row, 0); // the chart opens on today
    QVERIFY(chart.model()->claimAt(tonight));
    QStringList offered;
    // The context menu runs its own event loop once requested, so these steps are queued to run
    // while it is open. They record every entry, make Guest Folio the active entry and press
    // Return to trigger it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu && menu->objectName() == QLatin1String("mnuChartCell"));
        for (QAction* entry : menu->actions()) {
            offered << entry->text();
            if (entry->text() == QLatin1String("Guest Folio"))
                menu->setActiveAction(entry);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Emitting the view's request at the centre of tonight's cell opens the menu as a right click
    // there would. The comparisons below rely on the menu having closed by the time this returns.
    emit chart.view()->customContextMenuRequested(chart.view()->visualRect(tonight).center());
    QCOMPARE(offered, (QStringList { QStringLiteral("Edit the stay of Guest G2"), QStringLiteral("Guest Folio") }));
    // The folio opened by the menu entry is still showing, on the stay in room 102.
    QCOMPARE(stayShownInFolio(), second);
    // Unloaded so that the Today check below must open a folio of its own.
    Forms::unload(QStringLiteral("frmFolio"));

    Today today;
    today.show();
    auto* inHouse = control<QTableView>(&today, "tblInHouse");
    // Room 102 must appear exactly once in the in-house list, so the double click lands on that
    // stay's row.
    const QList<QStandardItem*> found = today.listModel(Today::InHouse)->findItems(QStringLiteral("102"));
    QCOMPARE(found.size(), 1);
    const QPoint cell = inHouse->visualRect(found[0]->index()).center();
    QTest::mouseClick(inHouse->viewport(), Qt::LeftButton, {}, cell); // a double click's first press
    QTest::mouseDClick(inHouse->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(stayShownInFolio(), second);
}

// Adds and retires charge items and payment methods on their admin screen, then checks the store.
// A retired item or method keeps its row but leaves the in-use list.
void TestGuestFolio::chargeItemsScreen_addAndRetire_retiredStayListedButNotOffered()
{
    TestDatabase db;
    showModalWith(QStringLiteral("frmChargeItems"), [&] {
        QWidget* screen = Forms::find(QStringLiteral("frmChargeItems"));
        type(screen, "txtItemName", QStringLiteral("Airport Transfer"));
        type(screen, "txtItemAmount", QStringLiteral("50"));
        click(screen, "cmdAddItem");
        type(screen, "txtItemName", QStringLiteral("Extra Bed"));
        // A non-numeric amount is refused with a message that quotes what was typed, and no item
        // is added.
        type(screen, "txtItemAmount", QStringLiteral("12.5x"));
        click(screen, "cmdAddItem");
        QVERIFY(Messages::last().text.contains(QLatin1String("12.5x")));
        auto* grid = control<QTableWidget>(screen, "grdChargeItems");
        // Only Airport Transfer joins the starter items; the refused Extra Bed is absent.
        QCOMPARE(grid->rowCount(), 5); // the four a new hotel starts with
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Airport Transfer"));
        grid->selectRow(0);
        click(screen, "cmdRetireItem");
        // Column 3 shows the item's state. Retiring keeps the row in the grid.
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("Retired"));

        type(screen, "txtMethodName", QStringLiteral("Cheque"));
        click(screen, "cmdAddMethod");
        auto* methods = control<QListWidget>(screen, "lstPayMethods");
        // Cheque joins the four methods already there.
        QCOMPARE(methods->count(), 5);
        methods->setCurrentRow(1); // Card
        click(screen, "cmdRetireMethod");
        // The retired method moves to the end of the list, marked as retired.
        QCOMPARE(methods->item(methods->count() - 1)->text(), QStringLiteral("Card (retired)"));
        click(screen, "cmdClose");
    });
    // Retiring drops the item from list(false) only. list(true) and the method table still hold
    // every row, so retiring deletes no record.
    QCOMPARE(ChargeItems::list(false)->size(), 4);
    QCOMPARE(ChargeItems::list(true)->size(), 5);
    QCOMPARE(TestDatabase::count(QStringLiteral("PayMethod_Table")), 5);
}

// A new hotel's items are offered at once; with none left in use the panel says where they are kept.
void TestGuestFolio::postCharge_offersANewHotelsItems_noneInUseSaysWhereTheyAreKept()
{
    TestDatabase db;
    checkIn(QStringLiteral("G1"), QStringLiteral("101"));
    const QString whereKept
        = QStringLiteral("No charge items yet: CHIEF adds them under Administrator > Charge Items.");
    // For each pass, seen gathers the offered items joined by commas and the note's text or "no
    // note". When any item is offered, it also gathers the Breakfast unit price.
    QStringList seen;
    const auto lookAtPostCharge = [&] {
        showModalWith(QStringLiteral("frmFolio"), [&] {
            QWidget* screen = Forms::find(QStringLiteral("frmFolio"));
            choose(screen, "cboFolioStay", QStringLiteral("G1  Guest G1  Room 101"));
            click(screen, "cmdPostCharge");
            auto* note = control<QLabel>(screen, "lblNoChargeItems");
            seen << items(screen, "cboChargeItem").join(QLatin1Char(','))
                 << (note->isVisible() ? note->text() : QStringLiteral("no note"));
            if (!items(screen, "cboChargeItem").isEmpty()) {
                choose(screen, "cboChargeItem", QStringLiteral("Breakfast"));
                seen << text(screen, "txtUnitAmount");
            }
            click(screen, "cmdClose");
        });
    };
    // First pass: the four starter items are offered at once, with no note, and Breakfast is
    // priced at RM 25.00.
    lookAtPostCharge();
    QString error;
    // Every in-use item is retired, so the second pass offers none.
    const auto inUse = ChargeItems::list(false);
    for (const ChargeItems::Item& item : *inUse)
        QVERIFY2(ChargeItems::retire(item.no, &error), qPrintable(error));
    lookAtPostCharge();
    // The second pass adds only two entries, an empty item list and the note, because no Breakfast
    // can be chosen.
    QCOMPARE(seen,
        (QStringList { "Breakfast,Late Check-out,Laundry,Minibar", "no note", "RM 25.00", QString(), whereKept }));
}

// QTEST_MAIN creates the application object and runs each private slot in the order declared,
// calling cleanup after each one.
QTEST_MAIN(TestGuestFolio)
#include "test_guestfolio.moc"
