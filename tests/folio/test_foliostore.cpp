// A folio's life through the store functions, on either engine; two desks posting to one folio
// at once, each a worker process ("--desk") with a connection of its own.
#include "accounts/ledgerreport.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"
#include "data/textrules.h"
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

#include <iostream>
#include <memory>

namespace
{

const QDateTime kArrival(QDate(2026, 12, 10), QTime(14, 0));
const QDateTime kDeparture(QDate(2026, 12, 12), QTime(11, 0));
constexpr int kPostingsPerDesk = 25;

Money rm(double ringgit) { return *Money::nearest(ringgit); }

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

FolioStore::Charge extra(const QString& what, qint64 quantity, Money unit, bool taxable)
{
    FolioStore::Charge charge;
    charge.description = what;
    charge.quantity = quantity;
    charge.unitAmount = unit;
    charge.taxable = taxable;
    return charge;
}

FolioStore::Folio folioOf(const StayStore::Stay& stay)
{
    QString error;
    const auto folio = FolioStore::read(StayStore::folioStay(stay), &error);
    if (!folio)
        qFatal("folio unreadable: %s", qPrintable(error));
    return *folio;
}

qint64 lineNamed(const FolioStore::Folio& folio, const QString& description)
{
    for (const FolioStore::Line& line : folio.lines)
        if (line.description == description)
            return line.no;
    return 0;
}

Money ledgerIncome() { return LedgerReport::reportBetween(QDate(2026, 1, 1), QDate(2026, 12, 31)).income; }

// ---- the desk: one worker process posting to the folio ------------------------------------------

int runDesk(const QStringList& args)
{
    Clock::setNow(kArrival);
    Session::setCurrentUser(QStringLiteral("DESK") + args.value(1));
    if (!Database::attach(args.value(0)).isEmpty())
        return 1;
    Database::OpenDatabase();
    const StayStore::Stay stay = StayStore::staysInHouse().value(0);
    int failed = 0;
    for (int i = 0; i < kPostingsPerDesk; ++i) {
        QString error;
        const QString what = QStringLiteral("Minibar desk %1 #%2").arg(args.value(1)).arg(i);
        if (!FolioStore::postCharge(StayStore::folioStay(stay), extra(what, 1, rm(1), false), &error)) {
            std::cout << "failed " << error.toStdString() << std::endl;
            ++failed;
        }
    }
    Database::detach();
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
};

void TestFolioStore::folioLife_depositExtrasReversalCardAndSettlement_balanceLedgerAndInvoiceAgree_data()
{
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
    TestDatabase db(kArrival);
    QString error;
    if (taxed) {
        Taxes::Settings taxes;
        taxes.registrationNo = QStringLiteral("SST-W10-1808-3200");
        taxes.serviceTaxBp = 600;
        taxes.nightLevy = rm(10);
        QVERIFY2(Taxes::save(taxes, &error), qPrintable(error));
    }
    const StayStore::Stay stay = checkIn(taxed ? QStringLiteral("Singapore") : QStringLiteral("Malaysia"), rm(200));
    const FolioStore::Stay key = StayStore::folioStay(stay);
    QVERIFY2(
        FolioStore::postCharge(key, extra(QStringLiteral("Minibar"), 2, rm(12.5), true), &error), qPrintable(error));
    QVERIFY2(
        FolioStore::postCharge(key, extra(QStringLiteral("Laundry"), 1, rm(30), false), &error), qPrintable(error));
    QVERIFY2(FolioStore::reverse(
                 key, lineNamed(folioOf(stay), QStringLiteral("Laundry")), QStringLiteral("not ours"), &error),
        qPrintable(error));
    QVERIFY2(FolioStore::takePayment(key, { QStringLiteral("Card"), rm(10), QStringLiteral("SLIP-77"), false }, &error),
        qPrintable(error));
    QCOMPARE(folioOf(stay).totals.balance(), dueBeforeCheckOut);

    StayStore::CheckOutRequest out;
    out.date = kDeparture.date();
    out.time = kDeparture.time();
    out.stay = stay;
    out.balanceShown = dueBeforeCheckOut; // leaving on the day booked, before noon: nothing added
    out.payMethod = QStringLiteral("Card");
    out.settled = settlement;
    Clock::setNow(kDeparture);
    QVERIFY2(StayStore::checkOut(out, &error), qPrintable(error));

    const FolioStore::Folio folio = folioOf(stay);
    QCOMPARE(folio.closedOn, kDeparture.date());
    QCOMPARE(folio.totals.balance(), Money());
    // Every sen received is income once: the deposit ("Checked In"), the card payment and the
    // settlement ("Pay at Checkout").
    QCOMPARE(folio.totals.received, rm(210) + settlement);
    QCOMPARE(ledgerIncome(), folio.totals.received);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts"), QStringLiteral("purpose = 'Folio Payment'")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts"), QStringLiteral("purpose = 'Pay at Checkout'")), 1);
    QCOMPARE(
        TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("Activity LIKE 'Folio Reversal%'")), 1);
    QCOMPARE(folio.taxTotal(QStringLiteral("Service Tax")), taxed ? rm(15.9) : Money());
    QCOMPARE(folio.taxTotal(QStringLiteral("Tourism Tax")), taxed ? rm(20) : Money());

    const auto invoice = Invoices::issue(folio.no, &error);
    QVERIFY2(invoice, qPrintable(error));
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
    QVERIFY(invoice->text.contains(QRegularExpression(QStringLiteral("Balance +RM 0.00"))));
    QVERIFY(invoice->text.contains(QRegularExpression(
        QStringLiteral("Total paid +%1").arg(QRegularExpression::escape(folio.totals.received.receiptText())))));
    if (taxed)
        QVERIFY(invoice->text.contains(QRegularExpression(QStringLiteral("of which Service Tax +RM 15.90"))));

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

    QVERIFY(!FolioStore::reverse(key, dinner, QStringLiteral("   "), &error));
    QCOMPARE(error, QStringLiteral("Type the reason for the reversal."));
    QVERIFY(!FolioStore::reverse(key, tax, QStringLiteral("tax alone"), &error));
    QCOMPARE(folioOf(stay).lines.size(), before.lines.size());

    QVERIFY2(FolioStore::reverse(key, dinner, QStringLiteral("wrong room"), &error), qPrintable(error));
    const FolioStore::Folio after = folioOf(stay);
    QCOMPARE(after.lines.size(), before.lines.size() + 2); // the charge and its tax
    QCOMPARE(after.totals.charges, before.totals.charges - rm(44));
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
    const QString rlm(QChar(0x200F));
    TestDatabase::exec(
        QStringLiteral("UPDATE Folio_Table SET Name = ?"), { QStringLiteral("Aisha\nTotal paid RM 9999.00") + rlm });
    TestDatabase::exec(QStringLiteral("UPDATE FolioLine_Table SET Reference = ? WHERE Reference = 'SLIP-10'"),
        { rlm + QStringLiteral("SLIP-10") });

    const auto invoice = Invoices::issue(folioOf(stay).no, &error);
    QVERIFY2(invoice, qPrintable(error));
    const QStringList lines = invoice->text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        QVERIFY2(TextRules::unprintable(line).isEmpty(), qPrintable(line));
    QVERIFY(lines.contains(QStringLiteral("Guest: Aisha Total paid RM 9999.00 (ID 880101-01-1234)")));
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Total paid"))).size(), 1);
    QVERIFY(invoice->text.contains(QStringLiteral("Payment (Card) ref SLIP-10")));
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT Content FROM Invoice_Table")).toString(), invoice->text);

    // An invoice issued with such text is the document the guest has: its copy is the stored text.
    const QString issued = invoice->text + QStringLiteral("\nref ") + rlm + QStringLiteral("RM 10.00");
    TestDatabase::exec(QStringLiteral("UPDATE Invoice_Table SET Content = ?"), { issued });
    const auto copy = Invoices::issue(folioOf(stay).no, &error);
    QVERIFY(copy && copy->copy);
    QCOMPARE(copy->text, QStringLiteral("COPY\n") + issued);
}

void TestFolioStore::refund_paidBack_negativeFolioRefundInTheLedger()
{
    TestDatabase db(kArrival);
    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), rm(100));
    QString error;
    QVERIFY(FolioStore::takePayment(
        StayStore::folioStay(stay), { QStringLiteral("E-Wallet"), rm(30), QString(), false }, &error));
    QVERIFY(FolioStore::takePayment(
        StayStore::folioStay(stay), { QStringLiteral("Cash"), rm(30), QString(), true }, &error));
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT amount FROM tbl_accounts WHERE purpose = 'Folio Refund'"))
                 .toDouble(),
        -30.0);
    QCOMPARE(folioOf(stay).totals.received, rm(100));
    QCOMPARE(ledgerIncome(), rm(100));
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
    out.owedReason = QStringLiteral("company pays next week");
    QVERIFY2(StayStore::checkOut(out, &error), qPrintable(error));

    const auto owed = FolioStore::owedFolios(&error);
    QVERIFY(owed);
    QCOMPARE(owed->size(), 1);
    QCOMPARE(owed->at(0).totals.balance(), rm(100));
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT CloseReason FROM Folio_Table")).toString(),
        QStringLiteral("company pays next week"));

    QVERIFY(!FolioStore::postCharge(key, extra(QStringLiteral("Minibar"), 1, rm(5), true), &error));
    QVERIFY(error.contains(QLatin1String("checked out")));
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
    QCOMPARE(Taxes::serviceTaxOn(Money::fromSen(sen), rateBp), std::optional<Money>(Money::fromSen(taxSen)));
    QCOMPARE(Taxes::readRate(QStringLiteral("6.5")), std::optional<int>(650));
    QVERIFY(!Taxes::readRate(QStringLiteral("100.01")));
    QVERIFY(!Taxes::readRate(QStringLiteral("6%")));
}

void TestFolioStore::chargeItemsAndMethods_retiredNotOffered_methodsStartWithCash()
{
    TestDatabase db(kArrival);
    QString error;
    QCOMPARE(*PaymentMethods::list(),
        (QStringList { QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("Bank Transfer"),
            QStringLiteral("E-Wallet") }));
    QVERIFY(PaymentMethods::retire(QStringLiteral("Card"), &error));
    QVERIFY(!PaymentMethods::list()->contains(QStringLiteral("Card")));
    QVERIFY(PaymentMethods::list(true)->contains(QStringLiteral("Card")));
    QVERIFY(PaymentMethods::add(QStringLiteral("card"), &error));
    QCOMPARE(PaymentMethods::list()->size(), 4);

    QVERIFY2(ChargeItems::save({ 0, QStringLiteral("Minibar"), rm(12.5), true, false }, &error), qPrintable(error));
    QVERIFY(!ChargeItems::save({ 0, QStringLiteral("minibar "), rm(1), true, false }, &error));
    QVERIFY(!ChargeItems::save({ 0, QStringLiteral("Laundry"), rm(-1), false, false }, &error));
    const auto items = ChargeItems::list(false);
    QCOMPARE(items->size(), 1);
    QCOMPARE(items->at(0).unitAmount, rm(12.5));
    QVERIFY(ChargeItems::retire(items->at(0).no, &error));
    QVERIFY(ChargeItems::list(false)->isEmpty());
    QCOMPARE(ChargeItems::list(true)->size(), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("ChargeItem_Table")), 1);
}

void TestFolioStore::twoDesks_postingToOneFolioAtOnce_bothKeepTheirLines()
{
    TestDatabase db(kArrival);
    const StayStore::Stay stay = checkIn(QStringLiteral("Malaysia"), rm(100));
    std::vector<std::unique_ptr<QProcess>> desks;
    for (int desk = 0; desk < 2; ++desk) {
        desks.push_back(std::make_unique<QProcess>());
        desks.back()->setProcessChannelMode(QProcess::ForwardedChannels);
        desks.back()->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--desk"), db.filePath(), QString::number(desk) });
    }
    for (auto& desk : desks) {
        QVERIFY(desk->waitForFinished(120000));
        QCOMPARE(desk->exitCode(), 0);
    }
    const FolioStore::Folio folio = folioOf(stay);
    QCOMPARE(folio.lines.size(), 3 + 2 * kPostingsPerDesk); // two nights and the deposit, then the desks'
    QCOMPARE(folio.totals.balance(), rm(140) + rm(2 * kPostingsPerDesk));
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--desk") == 0) {
        QCoreApplication app(argc, argv);
        return runDesk(app.arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    TestFolioStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_foliostore.moc"
