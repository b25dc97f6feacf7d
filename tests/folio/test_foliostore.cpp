// A folio's life through the store functions, on either engine; two desks posting to one folio
// at once, each a worker process ("--desk") with a connection of its own.
#include "accounts/ledgerreport.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"
#include "data/textrules.h"
#include "data/transaction.h"
#include "folio/chargeitems.h"
#include "folio/foliostore.h"
#include "folio/invoice.h"
#include "folio/paymentmethods.h"
#include "folio/taxes.h"
#include "frontdesk/staystore.h"
#include "testdatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <functional>
#include <iostream>
#include <map>
#include <memory>

namespace
{

// Arrival in the afternoon and departure two days later before noon make a two-night stay with
// nothing added for leaving late.
const QDateTime kArrival(QDate(2026, 12, 10), QTime(14, 0));
const QDateTime kDeparture(QDate(2026, 12, 12), QTime(11, 0));
// Each desk worker posts this many RM 1 charges, so the two-desk test expects twice this many
// extra lines and ringgit.
constexpr int kPostingsPerDesk = 25;

// Dereferences the optional from Money::nearest directly, so it is used only with amounts the
// tests know convert, such as 12.5 or 200.01.
Money rm(double ringgit) { return *Money::nearest(ringgit); }

// Checks in one fixed guest to Double Room 201 for two days from the clock's today, paying the
// advance in Cash, and aborts the whole run if that fails. It returns the first stay in house,
// which is this one only because each test starts from an empty database.
StayStore::Stay checkIn(const QString& country, Money advance)
{
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest = { QStringLiteral("880101-01-1234"), QStringLiteral("Aisha Rahman"), QStringLiteral("12 Jalan Ampang"),
        QStringLiteral("Kuala Lumpur"), QStringLiteral("WP"), country, QStringLiteral("Orvik Trading"),
        QStringLiteral("Manager"), QStringLiteral("03-1234") };
    in.roomType = QStringLiteral("Double Room");
    in.roomNo = QStringLiteral("201");
    in.advance = advance;
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = Clock::today().addDays(2);
    in.payMethod = QStringLiteral("Cash");
    QString error;
    if (!StayStore::checkIn(in, &error))
        qFatal("check-in failed: %s", qPrintable(error));
    return StayStore::staysInHouse().value(0);
}

// Builds a charge of quantity times unit amount; taxable decides whether service tax lines follow
// it.
FolioStore::Charge extra(const QString& what, qint64 quantity, Money unit, bool taxable)
{
    FolioStore::Charge charge;
    charge.description = what;
    charge.quantity = quantity;
    charge.unitAmount = unit;
    charge.taxable = taxable;
    return charge;
}

// Reads the folio afresh on each call, so callers see lines written since the last read; an
// unreadable folio aborts the run.
FolioStore::Folio folioOf(const StayStore::Stay& stay)
{
    QString error;
    const auto folio = FolioStore::read(StayStore::folioStay(stay), &error);
    if (!folio)
        qFatal("folio unreadable: %s", qPrintable(error));
    return *folio;
}

// Returns the number of the first line whose description matches exactly, or 0 when none does.
// Callers pass that 0 on as a line number.
qint64 lineNamed(const FolioStore::Folio& folio, const QString& description)
{
    for (const FolioStore::Line& line : folio.lines)
        if (line.description == description)
            return line.no;
    return 0;
}

// Sums income over the whole year the test clock sits in, so every posting in these tests falls
// inside the range.
Money ledgerIncome() { return LedgerReport::reportBetween(QDate(2026, 1, 1), QDate(2026, 12, 31)).income; }

// ---- the desk: one worker process posting to the folio ------------------------------------------

int runDesk(const QStringList& args)
{
    // Runs in a child process started by the two-desk test, with the database path and desk number
    // as arguments. It logs in as DESK plus that number, the user the parent added, and sets the
    // clock to arrival so postings land on the stay's dates.
    Clock::setNow(kArrival);
    Session::setCurrentUser(QStringLiteral("DESK") + args.value(1));
    Session::setCurrentAccessType(QString::fromLatin1(Session::kFrontOffice));
    // attach returns an error text; any text means the desk could not reach the file, reported as
    // exit code 1.
    if (!Database::attach(args.value(0)).isEmpty())
        return 1;
    Database::OpenDatabase();
    // The parent checked in exactly one guest before starting the desks, so the first stay in
    // house is the shared folio.
    const StayStore::Stay stay = StayStore::staysInHouse().value(0);
    int failed = 0;
    for (int i = 0; i < kPostingsPerDesk; ++i) {
        QString error;
        // Desk number and index make each description distinct; e.g. desk 1's fourth posting is
        // "Minibar desk 1 #3".
        const QString what = QStringLiteral("Minibar desk %1 #%2").arg(args.value(1)).arg(i);
        if (!FolioStore::postCharge(StayStore::folioStay(stay), extra(what, 1, rm(1), false), &error)) {
            std::cout << "failed " << error.toStdString() << std::endl;
            ++failed;
        }
    }
    Database::detach();
    // Exit code 2 means at least one posting failed, each failure already printed to standard
    // output; 0 means all posted.
    return failed == 0 ? 0 : 2;
}

} // namespace

class TestFolioStore : public QObject
{
    Q_OBJECT

private slots:

    void folioLife_depositExtrasReversalCardAndSettlement_balanceLedgerAndInvoiceAgree_data();
    void folioLife_depositExtrasReversalCardAndSettlement_balanceLedgerAndInvoiceAgree();
    void reverse_withoutReasonOrTwiceOrATaxLine_refusedAndNothingWritten();
    void refund_paidBack_negativeFolioRefundInTheLedger();
    void invoice_storedLineBreakAndDirectionMark_printedAsPlainLines();
    void checkOut_balanceLeftOwed_folioListedAsOwedAndTakesPaymentsOnly();
    void serviceTax_roundsHalfSenAwayFromZero_data();
    void serviceTax_roundsHalfSenAwayFromZero();
    void chargeItemsAndMethods_retiredNotOffered_methodsStartWithCash();
    void twoDesks_postingToOneFolioAtOnce_bothKeepTheirLines();
    void storeWrite_byAccessType_refusedInTheRulesWithNothingWritten_data();
    void storeWrite_byAccessType_refusedInTheRulesWithNothingWritten();
    void money_refundsAndReversalsPastWhatWasReceived_refused_data();
    void money_refundsAndReversalsPastWhatWasReceived_refused();
    void postings_negativeChargeOrMethodNotInUse_refused();
    void depositReversal_booksALedgerRowOnlyWhenTheDepositHadOne_data();
    void depositReversal_booksALedgerRowOnlyWhenTheDepositHadOne();
    void account_removedOrChangedAtAnotherDesk_refusedAndSessionReportedEnded_data();
    void account_removedOrChangedAtAnotherDesk_refusedAndSessionReportedEnded();
};

void TestFolioStore::folioLife_depositExtrasReversalCardAndSettlement_balanceLedgerAndInvoiceAgree_data()
{
    // dueBeforeCheckOut is the folio balance after every posting. The settlement paid by card at
    // check-out equals it, so the folio closes at zero.
    QTest::addColumn<bool>("taxed");
    QTest::addColumn<Money>("dueBeforeCheckOut");
    QTest::addColumn<Money>("settlement");
    // Two nights of 120 + 25 minibar + 30 laundry - 30 reversed, less 200 deposit and 10 by card.
    QTest::newRow("no taxes") << false << rm(55) << rm(55);
    // The same, with 6% on the nights (2 x 7.20) and the minibar (1.50), and the levy of 2 x 10.00
    // on a guest from abroad.
    QTest::newRow("service tax and levy") << true << rm(90.9) << rm(90.9);
}

void TestFolioStore::folioLife_depositExtrasReversalCardAndSettlement_balanceLedgerAndInvoiceAgree()
{
    QFETCH(bool, taxed);
    QFETCH(Money, dueBeforeCheckOut);
    QFETCH(Money, settlement);
    // The database starts with its clock at arrival, so check-in and the first postings carry that
    // moment.
    TestDatabase db(kArrival);
    QString error;
    // 600 basis points is 6%. Saving the settings before check-in lets the room nights already
    // carry their tax.
    if (taxed) {
        Taxes::Settings taxes;
        taxes.registrationNo = QStringLiteral("SST-W10-1808-3200");
        taxes.serviceTaxBp = 600;
        taxes.nightLevy = rm(10);
        QVERIFY2(Taxes::save(taxes, &error), qPrintable(error));
    }
    // A guest from abroad makes the nightly levy apply in the taxed row. Untaxed: 240 nights + 25
    // minibar + 30 - 30 laundry - 200 - 10 = 55.
    const StayStore::Stay stay = checkIn(taxed ? QStringLiteral("Singapore") : QStringLiteral("Malaysia"), rm(200));
    const FolioStore::Stay key = StayStore::folioStay(stay);
    QVERIFY2(
        FolioStore::postCharge(key, extra(QStringLiteral("Minibar"), 2, rm(12.5), true), &error), qPrintable(error));
    QVERIFY2(
        FolioStore::postCharge(key, extra(QStringLiteral("Laundry"), 1, rm(30), false), &error), qPrintable(error));
    // The laundry line's number is read from a fresh folio, since the post above has just created
    // it.
    QVERIFY2(FolioStore::reverse(
                 key, lineNamed(folioOf(stay), QStringLiteral("Laundry")), QStringLiteral("not ours"), &error),
        qPrintable(error));
    // The fourth field is false for a payment taken and true for money paid back, as the refund
    // test uses it.
    QVERIFY2(FolioStore::takePayment(key, { QStringLiteral("Card"), rm(10), QStringLiteral("SLIP-77"), false }, &error),
        qPrintable(error));
    QCOMPARE(folioOf(stay).totals.balance(), dueBeforeCheckOut);

    StayStore::CheckOutRequest out;
    out.date = kDeparture.date();
    out.time = kDeparture.time();
    out.stay = *StayStore::findStay(stay.guest.id); // read again, with the card payment it now has
    out.balanceShown = dueBeforeCheckOut; // leaving on the day booked, before noon: nothing added
    out.payMethod = QStringLiteral("Card");
    out.settled = settlement;
    // The clock moves to departure before check-out, so the folio's close date is the departure
    // date.
    Clock::setNow(kDeparture);
    QVERIFY2(StayStore::checkOut(out, &error), qPrintable(error));

    const FolioStore::Folio folio = folioOf(stay);
    QCOMPARE(folio.closedOn, kDeparture.date());
    QCOMPARE(folio.totals.balance(), Money());
    // Every sen received is income once: the deposit ("Checked In"), the card payment and the
    // settlement ("Pay at Checkout").
    QCOMPARE(folio.totals.received, rm(210) + settlement);
    QCOMPARE(ledgerIncome(), folio.totals.received);
    // One ledger row for the card payment taken on the folio and one for the settlement at
    // check-out.
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts"), QStringLiteral("purpose = 'Folio Payment'")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts"), QStringLiteral("purpose = 'Pay at Checkout'")), 1);
    // The laundry reversal leaves one entry in the user log.
    QCOMPARE(
        TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("Activity LIKE 'Folio Reversal%'")), 1);
    // Service tax 15.90 = two nights at 7.20 plus 1.50 on the 25.00 minibar; laundry was untaxed.
    // The levy is 2 x 10.00.
    QCOMPARE(folio.taxTotal(QStringLiteral("Service Tax")), taxed ? rm(15.9) : Money());
    QCOMPARE(folio.taxTotal(QStringLiteral("Tourism Tax")), taxed ? rm(20) : Money());

    const auto invoice = Invoices::issue(folio.no, &error);
    QVERIFY2(invoice, qPrintable(error));
    // The first invoice issued in a fresh database takes the first number.
    QCOMPARE(invoice->number, QStringLiteral("INV-000001"));
    QVERIFY(!invoice->copy);
    for (const QString& expected : { QStringLiteral("INVOICE INV-000001"),
             QStringLiteral("Aisha Rahman (ID 880101-01-1234)"), QStringLiteral("Company: Orvik Trading"),
             QStringLiteral("Room: Double Room 201"), QStringLiteral("Arrival: 10/12/2026  Departure: 12/12/2026"),
             QStringLiteral("Room 201, night of 10/12/2026"), QStringLiteral("Room 201, night of 11/12/2026"),
             QStringLiteral("Minibar (2 x RM 12.50)"), QStringLiteral("Reversed: Laundry"),
             QStringLiteral("Payment (Card) ref SLIP-77"), QStringLiteral("Issued by: CHIEF") })
        QVERIFY2(invoice->text.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + invoice->text));
    QVERIFY(invoice->text.contains(QStringLiteral("Tax Reg. No: SST-W10-1808-3200")) == taxed);
    // The regular expression allows any run of spaces between the label and the amount, whatever
    // padding the layout uses.
    QVERIFY(invoice->text.contains(QRegularExpression(QStringLiteral("Balance +RM 0.00"))));
    QVERIFY(invoice->text.contains(QRegularExpression(
        QStringLiteral("Total paid +%1").arg(QRegularExpression::escape(folio.totals.received.text())))));
    if (taxed)
        QVERIFY(invoice->text.contains(QRegularExpression(QStringLiteral("of which Service Tax +RM 15.90"))));

    // Issuing again with nothing changed gives a copy with the same number, its text the stored
    // one under a COPY line.
    const auto reprint = Invoices::issue(folio.no, &error);
    QVERIFY(reprint && reprint->copy);
    QCOMPARE(reprint->number, invoice->number);
    QCOMPARE(reprint->text, QStringLiteral("COPY\n") + invoice->text);

    // A payment after the invoice: the next invoice has the next number.
    QVERIFY2(
        FolioStore::takePayment(key, { QStringLiteral("Cash"), rm(1), QString(), false }, &error), qPrintable(error));
    QCOMPARE(Invoices::issue(folio.no, &error)->number, QStringLiteral("INV-000002"));
}

void TestFolioStore::reverse_withoutReasonOrTwiceOrATaxLine_refusedAndNothingWritten()
{
    TestDatabase db(kArrival);
    Taxes::Settings taxes;
    // 1000 basis points is 10%, so the 40.00 dinner gets a 4.00 tax line of its own.
    taxes.serviceTaxBp = 1000;
    QString error;
    QVERIFY(Taxes::save(taxes, &error));
    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), rm(100));
    const FolioStore::Stay key = StayStore::folioStay(stay);
    QVERIFY(FolioStore::postCharge(key, extra(QStringLiteral("Dinner"), 1, rm(40), true), &error));
    const FolioStore::Folio before = folioOf(stay);
    const qint64 dinner = lineNamed(before, QStringLiteral("Dinner"));
    const qint64 tax = lineNamed(before, QStringLiteral("Service Tax 10% on Dinner"));
    QVERIFY(tax > 0);

    // A reason of only spaces counts as none.
    QVERIFY(!FolioStore::reverse(key, dinner, QStringLiteral("   "), &error));
    QCOMPARE(error, QStringLiteral("Type the reason for the reversal."));
    // A tax line cannot be reversed alone; the refused attempts add no lines.
    QVERIFY(!FolioStore::reverse(key, tax, QStringLiteral("tax alone"), &error));
    QCOMPARE(folioOf(stay).lines.size(), before.lines.size());

    QVERIFY2(FolioStore::reverse(key, dinner, QStringLiteral("wrong room"), &error), qPrintable(error));
    const FolioStore::Folio after = folioOf(stay);
    QCOMPARE(after.lines.size(), before.lines.size() + 2); // the charge and its tax
    // The reversal takes back 44.00: the 40.00 charge plus its 4.00 tax.
    QCOMPARE(after.totals.charges, before.totals.charges - rm(44));
    // A line already reversed is refused a second time, and nothing is added.
    QVERIFY(!FolioStore::reverse(key, dinner, QStringLiteral("again"), &error));
    QCOMPARE(folioOf(stay).lines.size(), after.lines.size());
}

// A name and a card slip stored before such text was refused: the new invoice has one line for
// each of its lines (no "Total paid" of the guest's making) and no mark that turns its figures.
void TestFolioStore::invoice_storedLineBreakAndDirectionMark_printedAsPlainLines()
{
    TestDatabase db(kArrival);
    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), rm(100));
    const FolioStore::Stay key = StayStore::folioStay(stay);
    QString error;
    QVERIFY2(FolioStore::takePayment(key, { QStringLiteral("Card"), rm(10), QStringLiteral("SLIP-10"), false }, &error),
        qPrintable(error));
    // U+200F, the right-to-left mark, the mark that can turn how figures read.
    const QString rlm(QChar(0x200F));
    // Writes straight to the table, around the rules that now refuse such text at check-in.
    TestDatabase::exec(
        QStringLiteral("UPDATE CheckIn_Table SET Name = ?"), { QStringLiteral("Aisha\nTotal paid RM 9999.00") + rlm });
    TestDatabase::changeHistory(QStringLiteral("FolioLine_Table"),
        QStringLiteral("UPDATE FolioLine_Table SET Reference = ? WHERE Reference = 'SLIP-10'"),
        { rlm + QStringLiteral("SLIP-10") });

    const auto invoice = Invoices::issue(folioOf(stay).no, &error);
    QVERIFY2(invoice, qPrintable(error));
    const QStringList lines = invoice->text.split(QLatin1Char('\n'));
    // Every printed line must pass TextRules with nothing unprintable left in it.
    for (const QString& line : lines)
        QVERIFY2(TextRules::unprintable(line).isEmpty(), qPrintable(line));
    // The stored line break becomes a space and the mark is dropped, so the fake total stays
    // inside the guest line.
    QVERIFY(lines.contains(QStringLiteral("Guest: Aisha Total paid RM 9999.00 (ID 880101-01-1234)")));
    // Only the invoice's own total starts a line with "Total paid".
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Total paid"))).size(), 1);
    QVERIFY(invoice->text.contains(QStringLiteral("Payment (Card) ref SLIP-10")));
    // The invoice is stored exactly as returned, which the copy below relies on.
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT Content FROM Invoice_Table")).toString(), invoice->text);

    // An invoice issued with such text is the document the guest has: its copy is the stored text.
    const QString issued = invoice->text + QStringLiteral("\nref ") + rlm + QStringLiteral("RM 10.00");
    TestDatabase::changeHistory(
        QStringLiteral("Invoice_Table"), QStringLiteral("UPDATE Invoice_Table SET Content = ?"), { issued });
    const auto copy = Invoices::issue(folioOf(stay).no, &error);
    QVERIFY(copy && copy->copy);
    // The copy reproduces the stored text as it is, mark and extra line included, rather than
    // printing it again.
    QCOMPARE(copy->text, QStringLiteral("COPY\n") + issued);
}

void TestFolioStore::refund_paidBack_negativeFolioRefundInTheLedger()
{
    TestDatabase db(kArrival);
    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), rm(100));
    QString error;
    // RM 30 comes in by E-Wallet and is paid back in cash, so received stays at the 100 deposit.
    QVERIFY(FolioStore::takePayment(
        StayStore::folioStay(stay), { QStringLiteral("E-Wallet"), rm(30), QString(), false }, &error));
    QVERIFY(FolioStore::takePayment(
        StayStore::folioStay(stay), { QStringLiteral("Cash"), rm(30), QString(), true }, &error));
    // The refund is booked in the ledger as a negative amount, netting the income back.
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT amount FROM tbl_accounts WHERE purpose = 'Folio Refund'"))
                 .toDouble(),
        -30.0);
    QCOMPARE(folioOf(stay).totals.received, rm(100));
    QCOMPARE(ledgerIncome(), rm(100));
    // A zero amount is refused.
    QVERIFY(!FolioStore::takePayment(
        StayStore::folioStay(stay), { QStringLiteral("Cash"), Money(), QString(), false }, &error));
}

void TestFolioStore::checkOut_balanceLeftOwed_folioListedAsOwedAndTakesPaymentsOnly()
{
    TestDatabase db(kArrival);
    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), rm(100));
    const FolioStore::Stay key = StayStore::folioStay(stay);
    QString error;
    QVERIFY(FolioStore::postCharge(key, extra(QStringLiteral("Damage"), 1, rm(80), false), &error));
    StayStore::CheckOutRequest out;
    out.date = kArrival.date();
    out.time = kArrival.time();
    out.stay = stay;
    // Leaving on the day of arrival: the first night stays charged, the second is given back.
    out.balanceShown = rm(100);
    // With an owed reason and no settlement, the folio is closed while a balance is still left.
    out.owedReason = QStringLiteral("company pays next week");
    QVERIFY2(StayStore::checkOut(out, &error), qPrintable(error));

    const auto owed = FolioStore::owedFolios(&error);
    QVERIFY(owed);
    QCOMPARE(owed->size(), 1);
    // 120 for the first night + 80 damage - 100 deposit = 100 owed.
    QCOMPARE(owed->at(0).totals.balance(), rm(100));
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT CloseReason FROM Folio_Table")).toString(),
        QStringLiteral("company pays next week"));

    // A closed folio takes no new charges, and the error says the guest checked out.
    QVERIFY(!FolioStore::postCharge(key, extra(QStringLiteral("Minibar"), 1, rm(5), true), &error));
    QVERIFY(error.contains(QLatin1String("checked out")));
    // Payments are still taken, and once the 100 is paid the folio drops off the owed list.
    QVERIFY2(FolioStore::takePayment(
                 key, { QStringLiteral("Bank Transfer"), rm(100), QStringLiteral("TRX9"), false }, &error),
        qPrintable(error));
    QVERIFY(FolioStore::owedFolios()->isEmpty());
}

void TestFolioStore::serviceTax_roundsHalfSenAwayFromZero_data()
{
    QTest::addColumn<qint64>("sen");
    QTest::addColumn<int>("rateBp");
    QTest::addColumn<qint64>("taxSen");
    // Tax is sen x rate / 10000 rounded half away from zero: 10000 x 600 / 10000 = 600, and 25 x
    // 1000 / 10000 = 2.5 rounds to 3.
    QTest::newRow("whole") << qint64(10000) << 600 << qint64(600);
    QTest::newRow("half sen up") << qint64(25) << 1000 << qint64(3); // 2.5 sen
    QTest::newRow("below half down") << qint64(24) << 1000 << qint64(2);
    QTest::newRow("negative mirrors") << qint64(-25) << 1000 << qint64(-3);
    QTest::newRow("fractional rate") << qint64(9990) << 650 << qint64(649); // 649.35
    QTest::newRow("no rate") << qint64(9990) << 0 << qint64(0);
}

void TestFolioStore::serviceTax_roundsHalfSenAwayFromZero()
{
    QFETCH(qint64, sen);
    QFETCH(int, rateBp);
    QFETCH(qint64, taxSen);
    // serviceTaxOn returns an optional, compared here with the expected amount wrapped in one.
    QCOMPARE(Taxes::serviceTaxOn(Money::fromSen(sen), rateBp), std::optional<Money>(Money::fromSen(taxSen)));
    // Rates are read as percentages with up to two decimals into basis points: 6.5 gives 650. Over
    // 100 or with a percent sign gives nothing.
    QCOMPARE(Taxes::readRate(QStringLiteral("6.5")), std::optional<int>(650));
    QVERIFY(!Taxes::readRate(QStringLiteral("100.01")));
    QVERIFY(!Taxes::readRate(QStringLiteral("6%")));
}

void TestFolioStore::chargeItemsAndMethods_retiredNotOffered_methodsStartWithCash()
{
    TestDatabase db(kArrival);
    QString error;
    // A fresh database offers these four methods, Cash first.
    QCOMPARE(*PaymentMethods::list(),
        (QStringList { QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("Bank Transfer"),
            QStringLiteral("E-Wallet") }));
    QVERIFY(PaymentMethods::retire(QStringLiteral("Card"), &error));
    QVERIFY(!PaymentMethods::list()->contains(QStringLiteral("Card")));
    // The list with retired entries still includes Card, while the default active list does not.
    QVERIFY(PaymentMethods::list(true)->contains(QStringLiteral("Card")));
    // Adding the name in lower case is accepted, and the active list is back to four.
    QVERIFY(PaymentMethods::add(QStringLiteral("card"), &error));
    QCOMPARE(PaymentMethods::list()->size(), 4);

    // A new hotel's items are changed and retired like those added later.
    const auto itemNames = [](const QVector<ChargeItems::Item>& items) {
        QStringList names;
        for (const ChargeItems::Item& item : items)
            names << item.name;
        return names;
    };
    const auto starter = ChargeItems::list(false);
    // Items come back in name order, which is why Airport Transfer later lands first and Minibar
    // at index 4.
    QCOMPARE(itemNames(*starter), (QStringList { "Breakfast", "Late Check-out", "Laundry", "Minibar" }));
    // A starter item is edited through save like any other, keeping its number.
    ChargeItems::Item minibar = starter->at(3);
    minibar.unitAmount = rm(12.5);
    QVERIFY2(ChargeItems::save(minibar, &error), qPrintable(error));
    QVERIFY2(
        ChargeItems::save({ 0, QStringLiteral("Airport Transfer"), rm(60), false, false }, &error), qPrintable(error));
    // A name that differs from Minibar only in case and a trailing space is refused, as is a
    // negative price below.
    QVERIFY(!ChargeItems::save({ 0, QStringLiteral("minibar "), rm(1), true, false }, &error));
    QVERIFY(!ChargeItems::save({ 0, QStringLiteral("Ironing"), rm(-1), false, false }, &error));
    const auto items = ChargeItems::list(false);
    QCOMPARE(
        itemNames(*items), (QStringList { "Airport Transfer", "Breakfast", "Late Check-out", "Laundry", "Minibar" }));
    QCOMPARE(items->at(4).unitAmount, rm(12.5));
    // Retiring hides the item from the active list, but its row stays: five rows, four offered.
    QVERIFY(ChargeItems::retire(minibar.no, &error));
    QCOMPARE(ChargeItems::list(false)->size(), 4);
    QCOMPARE(ChargeItems::list(true)->size(), 5);
    QCOMPARE(TestDatabase::count(QStringLiteral("ChargeItem_Table")), 5);
}

void TestFolioStore::twoDesks_postingToOneFolioAtOnce_bothKeepTheirLines()
{
    TestDatabase db(kArrival);
    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), rm(100));
    std::vector<std::unique_ptr<QProcess>> desks;
    // Each desk gets a front-office account named as runDesk logs in, then runs this same
    // executable with --desk, the database file and its number.
    for (int desk = 0; desk < 2; ++desk) {
        const QString user = QStringLiteral("DESK%1").arg(desk);
        TestDatabase::addUser(user, user, QStringLiteral("desk"), QString::fromLatin1(Session::kFrontOffice));
        desks.push_back(std::make_unique<QProcess>());
        // Forwarded channels let a desk's printed failures appear in this test's output.
        desks.back()->setProcessChannelMode(QProcess::ForwardedChannels);
        desks.back()->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--desk"), db.filePath(), QString::number(desk) });
    }
    for (auto& desk : desks) {
        // Up to two minutes per desk. A non-zero exit means the attach failed or a posting was
        // lost.
        QVERIFY(desk->waitForFinished(120000));
        QCOMPARE(desk->exitCode(), 0);
    }
    const FolioStore::Folio folio = folioOf(stay);
    QCOMPARE(folio.lines.size(), 3 + 2 * kPostingsPerDesk); // two nights and the deposit, then the desks'
    // 240 for two nights - 100 deposit = 140, plus RM 1 for each of the 50 desk postings.
    QCOMPARE(folio.totals.balance(), rm(140) + rm(2 * kPostingsPerDesk));
}

// ---- rights and limits kept by the stores -------------------------------------------------------

namespace
{

// What a refused write must leave as it was.
QString storedState()
{
    // Folds line, ledger and log counts, the tax rate, every charge item with its retired mark and
    // the active methods into one string. One comparison then shows whether a refused write
    // changed anything.
    QStringList state;
    for (const char* table : { "FolioLine_Table", "tbl_accounts", "userlog_Table" })
        state << QString::number(TestDatabase::count(QString::fromLatin1(table)));
    state << QString::number(Taxes::read()->serviceTaxBp);
    const std::optional<QVector<ChargeItems::Item>> items = ChargeItems::list(true);
    for (const ChargeItems::Item& item : *items)
        state << item.name + (item.retired ? QStringLiteral(" retired") : QString());
    state << PaymentMethods::list(false)->join(QLatin1Char(','));
    return state.join(QLatin1Char('|'));
}

void logInAs(const QString& user, const QString& accessType)
{
    Session::setCurrentUser(user);
    Session::setCurrentAccessType(accessType);
}

} // namespace

void TestFolioStore::storeWrite_byAccessType_refusedInTheRulesWithNothingWritten_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("allowed");
    const QString frontOffice = QStringLiteral("FRONT");
    const QString personnel = QStringLiteral("PERSON");
    const QString manager = QStringLiteral("MANAGER"); // an Administrator, not CHIEF
    const QString chief = QString::fromLatin1(Session::kChief);
    // Rows are named by user and write, such as "FRONT post charge".
    const auto row = [](const QString& user, const char* write, bool allowed) {
        QTest::addRow("%s %s", qPrintable(user), write) << user << QString::fromLatin1(write) << allowed;
    };
    row(personnel, "post charge", false);
    row(frontOffice, "post charge", true);
    row(personnel, "take payment", false);
    row(frontOffice, "take payment", true);
    row(personnel, "reverse extra", false);
    row(frontOffice, "reverse extra", true);
    row(frontOffice, "reverse room charge", false);
    row(manager, "reverse room charge", true);
    row(frontOffice, "reverse payment", false);
    row(manager, "reverse payment", true);
    row(frontOffice, "reverse extra after check-out", false);
    row(manager, "reverse extra after check-out", true);
    row(frontOffice, "save taxes", false);
    row(manager, "save taxes", false);
    row(chief, "save taxes", true);
    row(frontOffice, "save charge item", false);
    row(manager, "save charge item", false);
    row(chief, "save charge item", true);
    row(manager, "retire charge item", false);
    row(chief, "retire charge item", true);
    row(personnel, "add payment method", false);
    row(manager, "add payment method", false);
    row(chief, "add payment method", true);
    row(frontOffice, "retire payment method", false);
    row(chief, "retire payment method", true);
}

void TestFolioStore::storeWrite_byAccessType_refusedInTheRulesWithNothingWritten()
{
    QFETCH(QString, user);
    QFETCH(QString, write);
    QFETCH(bool, allowed);
    TestDatabase db(kArrival);
    TestDatabase::addUser(QStringLiteral("Front"), QStringLiteral("FRONT"), QStringLiteral("pw"),
        QString::fromLatin1(Session::kFrontOffice));
    TestDatabase::addUser(QStringLiteral("Person"), QStringLiteral("PERSON"), QStringLiteral("pw"),
        QString::fromLatin1(Session::kPersonnel));
    TestDatabase::addUser(QStringLiteral("Manager"), QStringLiteral("MANAGER"), QStringLiteral("pw"),
        QString::fromLatin1(Session::kAdministrator));
    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), rm(200));
    const FolioStore::Stay key = StayStore::folioStay(stay);
    QString error;
    QVERIFY2(
        FolioStore::postCharge(key, extra(QStringLiteral("Minibar"), 1, rm(20), false), &error), qPrintable(error));
    if (write == QLatin1String("reverse extra after check-out")) {
        StayStore::CheckOutRequest out;
        out.date = kArrival.date();
        out.time = kArrival.time();
        out.stay = stay;
        // 120 for the first night + 20 minibar - 200 deposit gives -60 at check-out on the day of
        // arrival.
        out.balanceShown = rm(-60); // the first night and the minibar, less the deposit
        out.payMethod = QStringLiteral("Cash");
        out.settled = rm(60);
        QVERIFY2(StayStore::checkOut(out, &error), qPrintable(error));
    }
    const FolioStore::Folio folio = folioOf(stay);
    // The room charge is expected first on the folio, which the comparison of its kind confirms.
    const qint64 roomCharge = folio.lines.at(0).no;
    QCOMPARE(folio.lines.at(0).kind, QString::fromLatin1(FolioStore::kRoomCharge));
    const qint64 deposit = lineNamed(folio, QStringLiteral("Payment (Cash)"));
    const qint64 minibar = lineNamed(folio, QStringLiteral("Minibar"));
    // Each write is a closure over this test's folio and line numbers, run with an error pointer
    // so the outcome and message are checked alike.
    const std::map<QString, std::function<bool(QString*)>> writes {
        { QStringLiteral("post charge"),
            [&](QString* e) {
                return FolioStore::postCharge(key, extra(QStringLiteral("Dinner"), 1, rm(9), false), e);
            } },
        { QStringLiteral("take payment"),
            [&](QString* e) {
                return FolioStore::takePayment(key, { QStringLiteral("Card"), rm(5), QString(), false }, e);
            } },
        { QStringLiteral("reverse extra"),
            [&](QString* e) { return FolioStore::reverse(key, minibar, QStringLiteral("not taken"), e); } },
        { QStringLiteral("reverse extra after check-out"),
            [&](QString* e) { return FolioStore::reverse(key, minibar, QStringLiteral("not taken"), e); } },
        { QStringLiteral("reverse room charge"),
            [&](QString* e) { return FolioStore::reverse(key, roomCharge, QStringLiteral("complaint"), e); } },
        { QStringLiteral("reverse payment"),
            [&](QString* e) { return FolioStore::reverse(key, deposit, QStringLiteral("bounced"), e); } },
        { QStringLiteral("save taxes"),
            [&](QString* e) {
                Taxes::Settings taxes;
                taxes.serviceTaxBp = 800;
                return Taxes::save(taxes, e);
            } },
        { QStringLiteral("save charge item"),
            [&](QString* e) {
                return ChargeItems::save({ 0, QStringLiteral("Safe"), rm(5), true, false }, e);
            } },
        { QStringLiteral("retire charge item"),
            [&](QString* e) { return ChargeItems::retire(ChargeItems::list(false)->at(0).no, e); } },
        { QStringLiteral("add payment method"),
            [&](QString* e) { return PaymentMethods::add(QStringLiteral("Cheque"), e); } },
        { QStringLiteral("retire payment method"),
            [&](QString* e) { return PaymentMethods::retire(QStringLiteral("Card"), e); } },
    };
    // A data row naming a write missing from the map would fail here rather than at the lookup.
    QVERIFY(writes.count(write) == 1);
    // The snapshot is taken as the test user, before the session switches to the row's user.
    const QString before = storedState();
    // The access type comes from the user's stored account, so the session matches what the store
    // checks.
    logInAs(user,
        TestDatabase::scalar(QStringLiteral("SELECT AccessType FROM Password_Table WHERE UserName = ?"), { user })
            .toString());
    error.clear();
    const bool done = writes.at(write)(&error);
    QCOMPARE(done, allowed);
    if (allowed) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // An allowed write must leave a visible change in the stored state.
        QVERIFY(storedState() != before);
    } else {
        // Refusals on rights start their message with "Only ", and must leave everything as it
        // was.
        QVERIFY2(error.startsWith(QLatin1String("Only ")), qPrintable(error));
        QCOMPARE(storedState(), before);
    }
}

void TestFolioStore::money_refundsAndReversalsPastWhatWasReceived_refused_data()
{
    QTest::addColumn<Money>("deposit");
    QTest::addColumn<Money>("paidBeforeFolio");
    QTest::addColumn<Money>("refunded"); // before the move tried
    QTest::addColumn<QString>("move"); // "refund" or "reverse deposit"
    QTest::addColumn<Money>("amount"); // of the refund tried
    QTest::addColumn<bool>("allowed");
    // The desk's case: nothing paid, RM 5,000 handed out.
    QTest::newRow("refund, nothing paid") << Money() << Money() << Money() << "refund" << rm(5000) << false;
    QTest::newRow("refund of all paid") << rm(200) << Money() << Money() << "refund" << rm(200) << true;
    QTest::newRow("refund a sen past paid") << rm(200) << Money() << Money() << "refund" << rm(200.01) << false;
    // Of 200 paid, 150 is already refunded; 50 is left, so 50.01 is one sen too many.
    QTest::newRow("refund past what is left") << rm(200) << Money() << rm(150) << "refund" << rm(50.01) << false;
    QTest::newRow("paid before the folio counts") << Money() << rm(80) << Money() << "refund" << rm(80) << true;
    // A payment partly paid back can no longer be reversed as a whole.
    QTest::newRow("reverse a payment partly refunded")
        << rm(200) << Money() << rm(150) << "reverse deposit" << Money() << false;
    QTest::newRow("reverse a payment not refunded")
        << rm(200) << Money() << Money() << "reverse deposit" << Money() << true;
}

void TestFolioStore::money_refundsAndReversalsPastWhatWasReceived_refused()
{
    QFETCH(Money, deposit);
    QFETCH(Money, paidBeforeFolio);
    QFETCH(Money, refunded);
    QFETCH(QString, move);
    QFETCH(Money, amount);
    QFETCH(bool, allowed);
    TestDatabase db(kArrival);
    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), deposit);
    const FolioStore::Stay key = StayStore::folioStay(stay);
    QString error;
    // The earlier payment is brought onto the folio inside a transaction on the main connection,
    // as the store's internal function expects.
    if (paidBeforeFolio > Money())
        QVERIFY2(Transaction::run(
                     Database::conn(),
                     [&](QString* failure) {
                         return FolioStore::Internal::bringEarlierPayment(
                             folioOf(stay).no, paidBeforeFolio, Clock::now(), failure);
                     },
                     &error),
            qPrintable(error));
    if (refunded > Money())
        QVERIFY2(FolioStore::takePayment(key, { QStringLiteral("Cash"), refunded, QString(), true }, &error),
            qPrintable(error));
    const FolioStore::Folio before = folioOf(stay);
    const Money ledgerBefore = ledgerIncome();
    error.clear();
    const bool done = move == QLatin1String("refund")
        ? FolioStore::takePayment(key, { QStringLiteral("Cash"), amount, QString(), true }, &error)
        : FolioStore::reverse(
            key, lineNamed(before, QStringLiteral("Payment (Cash)")), QStringLiteral("bounced"), &error);
    QVERIFY2(done == allowed, qPrintable(error));
    const FolioStore::Folio after = folioOf(stay);
    if (allowed) {
        QVERIFY(after.totals.received >= Money());
        // When allowed, the change in ledger income equals the change in received on the folio.
        QCOMPARE(ledgerIncome() - ledgerBefore, after.totals.received - before.totals.received);
    } else {
        QVERIFY(!error.isEmpty());
        // A refused move adds no lines and leaves ledger income unchanged.
        QCOMPARE(after.lines.size(), before.lines.size());
        QCOMPARE(ledgerIncome(), ledgerBefore);
    }
}

void TestFolioStore::postings_negativeChargeOrMethodNotInUse_refused()
{
    TestDatabase db(kArrival);
    QString error;
    QVERIFY(PaymentMethods::retire(QStringLiteral("E-Wallet"), &error));
    // Cash cannot be retired, even when written with spaces and in lower case.
    QVERIFY(!PaymentMethods::retire(QStringLiteral(" cash "), &error));
    QVERIFY(PaymentMethods::list()->contains(QStringLiteral("Cash")));

    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), rm(100));
    const FolioStore::Stay key = StayStore::folioStay(stay);
    const QString before = storedState();
    // A negative charge is refused.
    QVERIFY(!FolioStore::postCharge(key, extra(QStringLiteral("Goodwill"), 1, rm(-50), false), &error));
    // A retired method and one never added are both refused, each error naming the method.
    for (const QString& method : { QStringLiteral("E-Wallet"), QStringLiteral("Cheque") }) {
        QVERIFY(!FolioStore::takePayment(key, { method, rm(10), QString(), false }, &error));
        QVERIFY2(error.contains(method), qPrintable(error));
    }
    QCOMPARE(storedState(), before);

    // The stays' own payments: a check-in's deposit.
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest.id = QStringLiteral("G2");
    in.guest.name = QStringLiteral("Second Guest");
    in.roomType = QStringLiteral("Single Room");
    in.roomNo = QStringLiteral("101");
    in.advance = rm(50);
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = Clock::today().addDays(1);
    in.payMethod = QStringLiteral("E-Wallet");
    // A check-in deposit by a retired method is refused too, with no second stay and no other
    // change.
    QVERIFY(!StayStore::checkIn(in, &error));
    QVERIFY2(error.contains(QLatin1String("E-Wallet")), qPrintable(error));
    QCOMPARE(StayStore::staysInHouse().size(), 1);
    QCOMPARE(storedState(), before);
}

void TestFolioStore::depositReversal_booksALedgerRowOnlyWhenTheDepositHadOne_data()
{
    QTest::addColumn<bool>("depositBooked");
    QTest::newRow("booked at check-in") << true;
    // An earlier version took it without a ledger row ("To Accounts" unticked).
    QTest::newRow("never booked") << false;
}

void TestFolioStore::depositReversal_booksALedgerRowOnlyWhenTheDepositHadOne()
{
    QFETCH(bool, depositBooked);
    TestDatabase db(kArrival);
    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), rm(100));
    // Deleting the check-in's ledger row gives a deposit that was never booked.
    if (!depositBooked)
        TestDatabase::exec(QStringLiteral("DELETE FROM tbl_accounts WHERE purpose = 'Checked In'"));
    const Money ledgerBefore = ledgerIncome();
    const int rowsBefore = TestDatabase::count(QStringLiteral("tbl_accounts"));
    QString error;
    const FolioStore::Stay key = StayStore::folioStay(stay);
    Clock::setNow(kArrival.addDays(1)); // reversed the next day: the deposit is found by its own day
    QVERIFY2(FolioStore::reverse(key, lineNamed(folioOf(stay), QStringLiteral("Payment (Cash)")),
                 QStringLiteral("charged twice"), &error),
        qPrintable(error));
    QCOMPARE(folioOf(stay).totals.received, Money());
    // A reversing ledger row is added only when the deposit had one, and it takes the 100 back out
    // of income.
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), rowsBefore + (depositBooked ? 1 : 0));
    QCOMPARE(ledgerIncome(), depositBooked ? ledgerBefore - rm(100) : ledgerBefore);

    // A payment taken on the folio has its own ledger row, reversed with it.
    QVERIFY(FolioStore::takePayment(key, { QStringLiteral("Card"), rm(40), QString(), false }, &error));
    QVERIFY2(FolioStore::reverse(key, lineNamed(folioOf(stay), QStringLiteral("Payment (Card)")),
                 QStringLiteral("wrong guest"), &error),
        qPrintable(error));
    // The card payment and its reversal each add a row, +40 then -40, so income ends where it was.
    QCOMPARE(ledgerIncome(), depositBooked ? ledgerBefore - rm(100) : ledgerBefore);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), rowsBefore + (depositBooked ? 3 : 2));
}

void TestFolioStore::account_removedOrChangedAtAnotherDesk_refusedAndSessionReportedEnded_data()
{
    QTest::addColumn<QString>("accessTypeNow"); // empty: the account is gone
    QTest::addColumn<QString>("message");
    QTest::newRow("removed") << QString() << "The account rui was removed at another desk";
    QTest::newRow("demoted") << QString::fromLatin1(Session::kPersonnel) << "The access of rui was changed";
}

void TestFolioStore::account_removedOrChangedAtAnotherDesk_refusedAndSessionReportedEnded()
{
    QFETCH(QString, accessTypeNow);
    QFETCH(QString, message);
    TestDatabase db(kArrival);
    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), rm(100));
    TestDatabase::addUser(QStringLiteral("Rui Costa"), QStringLiteral("rui"), QStringLiteral("pw"),
        QString::fromLatin1(Session::kFrontOffice));
    logInAs(QStringLiteral("rui"), QString::fromLatin1(Session::kFrontOffice));
    QStringList ended;
    // The callback records each report that the session ended elsewhere, so the test sees how many
    // arrived and with what text.
    Session::setEndedElsewhere([&](const QString& why) { ended << why; });
    QString error;
    QVERIFY2(FolioStore::postCharge(StayStore::folioStay(stay), extra(QStringLiteral("Tea"), 1, rm(3), false), &error),
        qPrintable(error));
    // While the account is unchanged, posting works and no end is reported.
    QVERIFY(ended.isEmpty());

    // At another desk CHIEF removes the account, or gives it again with less.
    TestDatabase::exec(QStringLiteral("DELETE FROM Password_Table WHERE UserName = 'rui'"));
    if (!accessTypeNow.isEmpty())
        TestDatabase::addUser(QStringLiteral("Rui Costa"), QStringLiteral("rui"), QStringLiteral("pw"), accessTypeNow);
    const QString before = storedState();
    // The store checks the account on each write, so the next post is refused after the change.
    QVERIFY(!FolioStore::postCharge(StayStore::folioStay(stay), extra(QStringLiteral("Tea"), 1, rm(3), false), &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // The session end is reported exactly once, with the same text the caller gets as the error.
    QCOMPARE(ended, QStringList { error });
    QCOMPARE(storedState(), before);
    // The callback captures a local list, so it is cleared before this test returns.
    Session::setEndedElsewhere(nullptr);
}

int main(int argc, char** argv)
{
    // A child started with --desk runs one desk and exits. mid(2) drops the program name and the
    // flag, leaving the file path and desk number.
    if (argc > 1 && qstrcmp(argv[1], "--desk") == 0) {
        QCoreApplication app(argc, argv);
        return runDesk(app.arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    TestFolioStore test;
    // Without the flag the executable runs the test slots as usual.
    return QTest::qExec(&test, argc, argv);
}

#include "test_foliostore.moc"
