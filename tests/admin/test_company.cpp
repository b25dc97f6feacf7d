/*
 * Drives the company details screen through its named child widgets, with every test function
 * working on its own fresh TestDatabase. Constructing the screen reads Company_Table at once, so
 * seedDetails must run before the screen is built. Update (Command1) writes all five boxes and the
 * change date, then reports through the recorded Messages list. A missing details row is reported
 * and nothing is written. Cancel (Command2) only hides the modal screen, and tax fields typed on
 * the same screen are checked before any of them is stored.
 */
#include "admin/adminscreens.h"
#include "admin/company.h"
#include "data/database.h"
#include "folio/taxes.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace
{

// The five detail boxes from top to bottom, in the same order as the name, address, phone, email
// and website columns that the load and update tests compare against.
const char* const kBoxes[] = { "Text1", "Text2", "Text3", "Text4", "Text5" };

// Both helpers find the child by object name anywhere below the screen, so the names here must
// match the screen's widget names exactly.
QLineEdit* box(QWidget* screen, const char* name) { return screen->findChild<QLineEdit*>(QString::fromLatin1(name)); }
void click(QWidget* screen, const char* name) { screen->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }

// Returns the first Company_Table row as seven strings in the SELECT's column order. With no row
// it returns an empty list, so comparing against seven values fails as a plain mismatch.
QStringList storedDetails()
{
    QSqlQuery row = Database::select("SELECT HotelName, HotelAddress, HotelPhone, HotelEmail, HotelWebsite, Spare, "
                                     "LastUpdated FROM Company_Table");
    QStringList values;
    if (row.next())
        for (int i = 0; i < 7; ++i)
            values << row.value(i).toString();
    return values;
}

void seedDetails()
{
    // Sets known values in every column, including Spare and LastUpdated, which the screen never
    // shows; the update test later expects Spare to be kept and LastUpdated to be replaced.
    TestDatabase::exec("UPDATE Company_Table SET HotelName = 'Orvik Inn', HotelAddress = '1 Jalan Laut', "
                       "HotelPhone = '04-555', HotelEmail = 'desk@orvik.my', HotelWebsite = 'orvik.my', "
                       "Spare = 'kept', LastUpdated = '2025-01-31'");
}

} // namespace

// initTestCase runs once before every other slot and registers the admin screens, which the
// by-name Forms calls below depend on.
class TestCompany : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerAdminScreens(); }

    void load_showsTheFiveDetails()
    {
        TestDatabase db;
        seedDetails();
        // Built after seeding, so the window title and all five boxes come from the read done at
        // construction.
        Company screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral("Company Information"));
        QStringList shown;
        for (const char* name : kBoxes)
            shown << box(&screen, name)->text();
        QCOMPARE(shown, (QStringList { "Orvik Inn", "1 Jalan Laut", "04-555", "desk@orvik.my", "orvik.my" }));
    }

    // Tab reads the screen from the top: the details, the taxes, then Update and Cancel.
    void tab_reachesTheTaxesBeforeTheButtons()
    {
        TestDatabase db;
        // Loaded by form name through Forms instead of being constructed here, so it outlives this
        // function until unloadAll at the end removes it.
        auto* screen = Forms::load(QStringLiteral("frmCompany"));
        QVERIFY(screen);
        screen->show();
        // Key clicks go to the focus widget, which only takes focus inside an active window, so
        // the screen is shown and activated first.
        QApplication::setActiveWindow(screen);
        // Starting from the last detail box, eight presses should pass the five tax boxes, the
        // country list, and then Update and Cancel.
        box(screen, "Text5")->setFocus(Qt::TabFocusReason);
        QStringList reached;
        for (int presses = 0; presses < 8; ++presses) {
            // Each press goes to whatever holds focus at that moment, so the list records the
            // focus chain one step at a time.
            QTest::keyClick(screen->focusWidget(), Qt::Key_Tab);
            reached << screen->focusWidget()->objectName();
        }
        QCOMPARE(reached,
            (QStringList { "txtTaxRegNo", "txtServiceTax", "txtServiceTaxName", "txtNightLevy", "txtNightLevyName",
                "cboHotelCountry", "Command1", "Command2" }));
        Forms::unloadAll();
    }

    // Every box is written, changed or not, and the date of the change is today's.
    void update_writesAllFiveBoxesAndToday_data()
    {
        QTest::addColumn<QString>("newName");
        // The new name carries an ampersand and single quotes, so it must be stored exactly as
        // typed. The second row keeps the seeded name, so nothing on screen differs from the
        // database.
        QTest::newRow("one box changed") << "Orvik Inn & Spa 'Laut'";
        QTest::newRow("nothing changed") << "Orvik Inn";
    }
    void update_writesAllFiveBoxesAndToday()
    {
        QFETCH(QString, newName);
        TestDatabase db;
        seedDetails();
        Company screen;
        box(&screen, "Text1")->setText(newName);
        // Changes two columns behind the screen after it has loaded. Because the update writes all
        // five boxes, the stored address and website return to what the screen showed.
        TestDatabase::exec("UPDATE Company_Table SET HotelAddress = 'changed meanwhile', HotelWebsite = ''");
        click(&screen, "Command1");

        QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully updated"));
        QCOMPARE(Messages::last().title, QStringLiteral("Update Records"));
        QCOMPARE(Messages::last().icon, QMessageBox::Information);
        // Seven values: the five boxes, Spare untouched, and LastUpdated as the fixed date this
        // test run takes as today.
        QCOMPARE(storedDetails(),
            (QStringList { newName, "1 Jalan Laut", "04-555", "desk@orvik.my", "orvik.my", "kept", "2026-12-13" }));
        // The name the other screens show follows at their next opening.
        if (newName != "Orvik Inn") {
            // The cached company name still holds the old value after the update; only reopening
            // the database brings in the new one.
            QCOMPARE(Database::CompanyName(), QStringLiteral("Orvik Inn"));
            Database::OpenDatabase();
            QCOMPARE(Database::CompanyName(), newName);
        }
    }

    void noDetailsRow_reported_nothingWritten()
    {
        TestDatabase db;
        // With no details row, the screen reports a critical read failure as soon as it is
        // constructed.
        TestDatabase::exec("DELETE FROM Company_Table");
        Company screen;
        QVERIFY(Messages::last().text.startsWith("The hotel's details could not be read: "));
        QCOMPARE(Messages::last().icon, QMessageBox::Critical);
        box(&screen, "Text1")->setText("Orvik Inn");
        click(&screen, "Command1");
        QVERIFY(Messages::last().text.startsWith("The hotel's details were not updated: "));
        QCOMPARE(Messages::last().title, QStringLiteral("Update Records"));
        // The failed update does not insert a row in place of the missing one, so the table stays
        // empty.
        QCOMPARE(TestDatabase::count("Company_Table"), 0);
    }

    // "Cancel" hides the screen: what was typed is there at the next showing, and nothing is saved.
    void cancel_hides_reopeningShowsWhatWasTyped()
    {
        TestDatabase db;
        seedDetails();
        // With blocking on, showModal returns only once the screen is hidden. The actions are
        // therefore queued on a zero-delay timer, which fires inside that modal loop.
        Forms::setModalBlocking(true);
        bool wasModal = false;
        QTimer::singleShot(0, [&] {
            QWidget* screen = Forms::find("frmCompany");
            // Captured inside the loop and checked only after showModal has returned.
            wasModal = screen && QApplication::activeModalWidget() == screen;
            box(screen, "Text3")->setText("typed, not saved");
            click(screen, "Command2");
        });
        Forms::showModal("frmCompany");
        // Flushes pending deferred deletes, so a screen closed with deleteLater would already be
        // gone; isLoaded staying true shows that Cancel only hid it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(wasModal);
        QVERIFY(Forms::isLoaded("frmCompany"));

        QString shownAgain;
        // Second showing: Text3 still holds the unsaved text, so the same screen object was shown
        // again and not rebuilt from the table.
        QTimer::singleShot(0, [&] {
            QWidget* screen = Forms::find("frmCompany");
            shownAgain = box(screen, "Text3")->text();
            click(screen, "Command2");
        });
        Forms::showModal("frmCompany");
        // Switched off so that the blocking setting does not carry into later tests.
        Forms::setModalBlocking(false);
        QCOMPARE(shownAgain, QStringLiteral("typed, not saved"));
        // Index 2 is HotelPhone, which still holds its seeded value.
        QCOMPARE(storedDetails().value(2), QStringLiteral("04-555"));
    }

    void taxes_savedFromTheFrame_unreadableRateRefusedAndNothingWritten()
    {
        TestDatabase db;
        Company screen;
        // With no taxes row stored, the tax part of the screen shows a zero rate, the default tax
        // names and the default country.
        QCOMPARE(box(&screen, "txtServiceTax")->text(), QStringLiteral("0"));
        QCOMPARE(box(&screen, "txtServiceTaxName")->text(), QStringLiteral("Service Tax"));
        QCOMPARE(box(&screen, "txtNightLevyName")->text(), QStringLiteral("Tourism Tax"));
        QCOMPARE(
            screen.findChild<QComboBox*>(QStringLiteral("cboHotelCountry"))->currentText(), QStringLiteral("Malaysia"));
        click(&screen, "Command1"); // nothing changed: no taxes row written
        QCOMPARE(TestDatabase::count(QStringLiteral("HotelTax_Table")), 0);

        // A rate with a percent sign is refused; the message quotes the typed text, and the taxes
        // table stays empty.
        box(&screen, "txtServiceTax")->setText(QStringLiteral("6%"));
        click(&screen, "Command1");
        QVERIFY(Messages::last().text.contains(QLatin1String("\"6%\"")));
        QCOMPARE(TestDatabase::count(QStringLiteral("HotelTax_Table")), 0);

        box(&screen, "txtServiceTax")->setText(QStringLiteral("6.5"));
        box(&screen, "txtNightLevy")->setText(QStringLiteral("10"));
        box(&screen, "txtTaxRegNo")->setText(QStringLiteral("SST-1"));
        click(&screen, "Command1");
        QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully updated"));
        const auto taxes = Taxes::read();
        // The rate typed as 6.5 is stored scaled by a hundred as 650, while the levy is held as
        // Money, so 10 becomes ten ringgit.
        QCOMPARE(taxes->serviceTaxBp, 650);
        QCOMPARE(taxes->nightLevy, Money::fromRinggit(10));
        QCOMPARE(taxes->registrationNo, QStringLiteral("SST-1"));
    }
};

// Builds a main function that creates the application object and runs every private slot of
// TestCompany.
QTEST_MAIN(TestCompany)
#include "test_company.moc"
