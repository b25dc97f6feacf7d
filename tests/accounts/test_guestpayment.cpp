/*
 * Tests the guest payment (expense voucher) screen and Ledger::append, which it writes through.
 * Before every test, init makes a fresh TestDatabase and loads a new frmGuestPayment; cleanup
 * drops the database. The helpers fill the screen's line edits by object name and press Command1
 * to save. Each test then checks the message recorded by Messages and the rows left in
 * tbl_accounts and DrawerExpense_Table. The expectations assume the screen opens on 13/12/2026 at
 * 10:30:00.
 */
#include "accounts/accountsscreens.h"
#include "accounts/guestpayment.h"
#include "accounts/ledger.h"
#include "data/clock.h"
#include "data/database.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <memory>

class TestGuestPayment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerAccountsScreens(); }
    void init();
    void cleanup();

    void ledger_writesNumbersAndEmptyAmounts();
    void ledger_refusesAnAmountPastTheLimit();
    void save_withAnyBoxEmpty_refusesAndKeepsTheBoxes_data();
    void save_withAnyBoxEmpty_refusesAndKeepsTheBoxes();
    void save_writesTheVoucherAsTypedAndEmptiesTheBoxes();
    void save_twice_writesTwoIdenticalRows();
    void save_fromTheDrawerOrNot_drawerRowWithTheClerkAndMomentOnlyWhenTicked();
    void save_drawerRowRefused_writesNoLedgerRowEither();
    void save_afterMidnight_stampsTheDayTheScreenOpened();
    void save_refusedAmount_reportsWhyAndWritesNothing_data();
    void save_refusedAmount_reportsWhyAndWritesNothing();
    void save_amountAtTheLimit_isStoredExactly();
    void modal_saveThenCancel_writesTheVoucherAndUnloads();

private:
    void type(const char* box, const QString& text);
    void save();
    QLineEdit* box(const char* name);

    // Held by pointer so that init can build a new database for each test and cleanup can drop it
    // before the next one.
    std::unique_ptr<TestDatabase> m_db;
    // Not owned here; init replaces it for each test, and the modal test points it at the instance
    // that showModal loads.
    GuestPayment* m_screen = nullptr;
};

void TestGuestPayment::init()
{
    m_db = std::make_unique<TestDatabase>();
    // A null result fails the current test in init, before any test body dereferences the screen.
    m_screen = Forms::load<GuestPayment>(QStringLiteral("frmGuestPayment"));
    QVERIFY(m_screen);
}

void TestGuestPayment::cleanup() { m_db.reset(); }

QLineEdit* TestGuestPayment::box(const char* name)
{
    // Looks the box up by object name among the screen's children; a name that is not there gives
    // null.
    return m_screen->findChild<QLineEdit*>(QString::fromLatin1(name));
}

void TestGuestPayment::type(const char* name, const QString& text) { box(name)->setText(text); }

// Command1 is the button that saves the voucher in these tests.
void TestGuestPayment::save() { m_screen->findChild<QPushButton*>(QStringLiteral("Command1"))->click(); }

// 13950 sen should come back as 139.5 stored as an SQLite real, not as text or an integer. The
// apostrophe in the name is kept as typed, and the date is stored in ISO form.
void TestGuestPayment::ledger_writesNumbersAndEmptyAmounts()
{
    QVERIFY(Ledger::append({ QStringLiteral("Income"), QStringLiteral("R1"), QDate(2026, 12, 13),
        QStringLiteral("O'Neil"), QStringLiteral("Checked In"), Money::fromSen(13950) }));
    QVERIFY(Ledger::append({ QStringLiteral("Income"), QStringLiteral("R2"), QDate(2026, 12, 13), QStringLiteral("B"),
        QStringLiteral("Checked In"), std::nullopt }));
    QSqlQuery rows = Database::select(
        QStringLiteral("SELECT type_of_tran, ref_no, dat_of_tran, name, purpose, amount, typeof(amount) "
                       "FROM tbl_accounts ORDER BY rowid"));
    QVERIFY(rows.next());
    QCOMPARE(rows.value(2).toString(), QStringLiteral("2026-12-13"));
    QCOMPARE(rows.value(3).toString(), QStringLiteral("O'Neil"));
    QCOMPARE(rows.value(5).toDouble(), 139.5);
    QCOMPARE(rows.value(6).toString(), QStringLiteral("real"));
    QVERIFY(rows.next());
    // An amount of std::nullopt is written as SQL NULL rather than as zero.
    QVERIFY(rows.value(5).isNull());
}

void TestGuestPayment::ledger_refusesAnAmountPastTheLimit()
{
    QString error;
    // 100'000'000'000'000'000 sen is 10^15 ringgit, which has 16 digits before the decimal point
    // and so is past the 13-digit limit. The call must fail, fill error, and leave the table
    // empty.
    QVERIFY(!Ledger::append({ QStringLiteral("Expense"), QStringLiteral("R1"), QDate(2026, 12, 13), QStringLiteral("A"),
                                QStringLiteral("B"), Money::fromSen(100'000'000'000'000'000) },
        &error));
    QVERIFY2(error.contains(QStringLiteral("too large")), qPrintable(error));
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), 0);
}

void TestGuestPayment::save_withAnyBoxEmpty_refusesAndKeepsTheBoxes_data()
{
    QTest::addColumn<QString>("emptyBox");
    // Adds one data row per box, named after the box, so each run leaves a different box empty.
    for (const char* name : { "txtAmount", "txtPurpose", "txtName", "txtRefNo" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestGuestPayment::save_withAnyBoxEmpty_refusesAndKeepsTheBoxes()
{
    QFETCH(QString, emptyBox);
    type("txtAmount", QStringLiteral("45"));
    type("txtPurpose", QStringLiteral("Laundry"));
    type("txtName", QStringLiteral("Ali"));
    type("txtRefNo", QStringLiteral("V-1"));
    // All four boxes are filled first, so only the box named by the data row is empty when saving.
    m_screen->findChild<QLineEdit*>(emptyBox)->clear();
    save();
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, QStringLiteral("Fill All the details!!"));
    QCOMPARE(Messages::last().title, QStringLiteral("Expenses"));
    QCOMPARE(Messages::last().icon, QMessageBox::Information);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), 0);
    // The refused save must keep what was typed: only the cleared box is empty, and the other
    // boxes still hold their text.
    QCOMPARE(box("txtName")->text().isEmpty(), emptyBox == QLatin1String("txtName"));
    QCOMPARE(box("txtPurpose")->text().isEmpty(), emptyBox == QLatin1String("txtPurpose"));
}

void TestGuestPayment::save_writesTheVoucherAsTypedAndEmptiesTheBoxes()
{
    QCOMPARE(m_screen->findChild<QLabel*>(QStringLiteral("lblDate"))->text(), QStringLiteral("13/12/2026"));
    type("txtAmount", QStringLiteral("45.5"));
    // The padding spaces are deliberate: the row must keep each text exactly as typed, with
    // nothing trimmed.
    type("txtPurpose", QStringLiteral(" O'Neil's laundry "));
    type("txtName", QStringLiteral("O'Neil "));
    type("txtRefNo", QStringLiteral(" V-1"));
    save();
    QCOMPARE(Messages::last().text, QStringLiteral("Expense Updated!!"));
    QCOMPARE(Messages::last().title, QStringLiteral("Expenses"));
    QCOMPARE(Messages::last().icon, QMessageBox::Information);
    QSqlQuery row = Database::select(QStringLiteral("SELECT * FROM tbl_accounts"));
    QVERIFY(row.next());
    // Columns by position: type, reference, date, name, purpose, amount. A voucher from this
    // screen is always an "Expense".
    QCOMPARE(row.value(0).toString(), QStringLiteral("Expense"));
    QCOMPARE(row.value(1).toString(), QStringLiteral(" V-1"));
    QCOMPARE(row.value(2).toString(), QStringLiteral("2026-12-13"));
    QCOMPARE(row.value(3).toString(), QStringLiteral("O'Neil "));
    QCOMPARE(row.value(4).toString(), QStringLiteral(" O'Neil's laundry "));
    QCOMPARE(row.value(5).toDouble(), 45.5);
    // After a successful save every box is cleared for the next voucher, while the date label
    // keeps the day.
    for (const char* name : { "txtAmount", "txtPurpose", "txtName", "txtRefNo" })
        QVERIFY2(box(name)->text().isEmpty(), name);
    QCOMPARE(m_screen->findChild<QLabel*>(QStringLiteral("lblDate"))->text(), QStringLiteral("13/12/2026"));
}

void TestGuestPayment::save_twice_writesTwoIdenticalRows()
{
    for (int i = 0; i < 2; ++i) {
        type("txtAmount", QStringLiteral("10"));
        type("txtPurpose", QStringLiteral("Stamps"));
        type("txtName", QStringLiteral("Post"));
        type("txtRefNo", QStringLiteral("V-9"));
        save();
    }
    // Nothing stops a repeated voucher, so the same reference and amount saved twice must give two
    // rows.
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts"), QStringLiteral("ref_no = 'V-9' AND amount = 10")), 2);
}

void TestGuestPayment::save_fromTheDrawerOrNot_drawerRowWithTheClerkAndMomentOnlyWhenTicked()
{
    auto* fromDrawer = m_screen->findChild<QCheckBox*>(QStringLiteral("chkFromDrawer"));
    // The box starts ticked, so the first voucher is paid from the drawer.
    QVERIFY(fromDrawer->isChecked());
    for (const char* amount : { "12.5", "99" }) {
        type("txtAmount", QString::fromLatin1(amount));
        type("txtPurpose", QStringLiteral("Bulbs"));
        type("txtName", QStringLiteral("Kedai Ali"));
        type("txtRefNo", QStringLiteral("V-2"));
        save();
        // Unticked after the first save, so the 99 voucher writes a ledger row but no drawer row.
        fromDrawer->setChecked(false); // the second is paid by the office
    }
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), 2);
    // The single drawer row is for the 12.5 voucher: clerk CHIEF, day and time of the save, and
    // 1250 sen, i.e. the amount as a whole number of sen.
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT UserName || '|' || PaidOn || '|' || PaidAt || '|' || "
                                                 "AmountSen FROM DrawerExpense_Table"))
                 .toString(),
        QStringLiteral("CHIEF|2026-12-13|10:30:00|1250"));
    QCOMPARE(TestDatabase::count(QStringLiteral("DrawerExpense_Table")), 1);
}

void TestGuestPayment::save_drawerRowRefused_writesNoLedgerRowEither()
{
    // Makes any INSERT into DrawerExpense_Table fail with "disk full". The empty ledger afterwards
    // shows that the two rows are written together or not at all.
    TestDatabase::refuseWrites(
        QStringLiteral("INSERT"), QStringLiteral("DrawerExpense_Table"), QStringLiteral("disk full"));
    type("txtAmount", QStringLiteral("12.5"));
    type("txtPurpose", QStringLiteral("Bulbs"));
    type("txtName", QStringLiteral("Kedai Ali"));
    type("txtRefNo", QStringLiteral("V-2"));
    save();
    QVERIFY(Messages::last().text.startsWith(QLatin1String("The expense was not saved: ")));
    QVERIFY(Messages::last().text.contains(QLatin1String("disk full")));
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), 0);
    QCOMPARE(box("txtAmount")->text(), QStringLiteral("12.5"));
    // Lifts the refusal so the remaining tests can write drawer rows again.
    TestDatabase::allowWritesAgain(QStringLiteral("INSERT"), QStringLiteral("DrawerExpense_Table"));
}

void TestGuestPayment::save_afterMidnight_stampsTheDayTheScreenOpened()
{
    // Moves the clock past midnight after the screen opened on the 13th; the row must still carry
    // the 13th, the day the screen showed.
    Clock::setNow(QDateTime(QDate(2026, 12, 14), QTime(0, 5)));
    type("txtAmount", QStringLiteral("10"));
    type("txtPurpose", QStringLiteral("Stamps"));
    type("txtName", QStringLiteral("Post"));
    type("txtRefNo", QStringLiteral("V-9"));
    save();
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT dat_of_tran FROM tbl_accounts")).toString(),
        QStringLiteral("2026-12-13"));
}

void TestGuestPayment::save_refusedAmount_reportsWhyAndWritesNothing_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("why");
    // Text that is not a number at all.
    QTest::newRow("words") << "ten"
                           << "The amount \"ten\" is not a number.";
    QTest::newRow("30 digits") << "123456789012345678901234567890"
                               << "The amount \"123456789012345678901234567890\" is too large: at most 13 digits "
                                  "before the decimal point.";
    // 10000000000000 has 14 digits, one more than the largest allowed amount of 9 999 999 999
    // 999.99.
    QTest::newRow("one past the limit") << "10000000000000"
                                        << "The amount \"10000000000000\" is too large: at most 13 digits "
                                           "before the decimal point.";
    // Three decimals would be a fraction of a sen.
    QTest::newRow("a fraction of a sen") << "12.345"
                                         << "The amount \"12.345\" has more than 2 decimals.";
    QTest::newRow("below zero") << "-45.50"
                                << "An expense must be above zero.";
    QTest::newRow("zero") << "0.00"
                          << "An expense must be above zero.";
}

// Every refused amount gives one message, made of the common prefix and the reason, writes no row,
// and leaves the typed amount in its box.
void TestGuestPayment::save_refusedAmount_reportsWhyAndWritesNothing()
{
    QFETCH(QString, amount);
    QFETCH(QString, why);
    type("txtAmount", amount);
    type("txtPurpose", QStringLiteral("Stamps"));
    type("txtName", QStringLiteral("Post"));
    type("txtRefNo", QStringLiteral("V-9"));
    save();
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, QStringLiteral("The expense was not saved: ") + why);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), 0);
    QCOMPARE(box("txtAmount")->text(), amount);
}

void TestGuestPayment::save_amountAtTheLimit_isStoredExactly()
{
    // Spaces between digit groups are accepted. This is the largest allowed amount, and reading it
    // back through printf('%.2f') shows that the cents survive storage.
    type("txtAmount", QStringLiteral("9 999 999 999 999.99"));
    type("txtPurpose", QStringLiteral("Roof"));
    type("txtName", QStringLiteral("Builder"));
    type("txtRefNo", QStringLiteral("V-10"));
    save();
    QCOMPARE(Messages::last().text, QStringLiteral("Expense Updated!!"));
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT printf('%.2f', amount) FROM tbl_accounts")).toString(),
        QStringLiteral("9999999999999.99"));
}

// As the menu and the side bar show it: a voucher saved while the screen is modal, then Cancel.
void TestGuestPayment::modal_saveThenCancel_writesTheVoucherAndUnloads()
{
    // Unloads the instance that init loaded, so that showModal loads and shows a new one.
    Forms::unload(QStringLiteral("frmGuestPayment"));
    Forms::setModalBlocking(true);
    // With blocking on, showModal only returns when the screen closes, so the typing, saving and
    // Cancel are queued to run inside it.
    QTimer::singleShot(0, [this] {
        m_screen = qobject_cast<GuestPayment*>(Forms::find(QStringLiteral("frmGuestPayment")));
        QVERIFY(m_screen && m_screen->isVisible());
        type("txtName", QStringLiteral("Tan Ah Kow"));
        type("txtAmount", QStringLiteral("45.50"));
        type("txtRefNo", QStringLiteral("V-9"));
        type("txtPurpose", QStringLiteral("Laundry"));
        save();
        // Command2 is the Cancel button, which closes the screen after the save.
        m_screen->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    });
    Forms::showModal(QStringLiteral("frmGuestPayment"));
    // Runs the pending deleteLater calls, after which the closed screen is no longer counted as
    // loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmGuestPayment")));
    QCOMPARE(Messages::last().text, QStringLiteral("Expense Updated!!"));
    QCOMPARE(
        TestDatabase::count(QStringLiteral("tbl_accounts"), QStringLiteral("ref_no = 'V-9' AND amount = 45.5")), 1);
}

QTEST_MAIN(TestGuestPayment)
#include "test_guestpayment.moc"
