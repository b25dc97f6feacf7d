/*
 * Tests the ChangeRate screen, which adds, updates and removes room types and their prices in
 * RoomType_Table, and the Charges screen, which shows the rates from Rate_Table. RateScreen builds
 * the dialog and finds its controls by object name, so each test drives it as a clerk would:
 * choose an entry in cboRoomType, type into the boxes, then click cmdAdd or cmdRemove. Each test
 * starts from a fresh TestDatabase holding four room types, among them Single Room at 80 and
 * Double Room at 120. Outcomes are read from Messages, from RoomCatalogue lookups and from direct
 * row counts.
 */
#include "rooms/changerate.h"
#include "rooms/charges.h"
#include "rooms/newroom.h"
#include "rooms/roomcatalogue.h"
#include "rooms/roomsscreens.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace
{

// Members are initialised in declaration order, so screen is built before the lookups that search
// its children. Moving screen below them would leave every pointer null.
struct RateScreen {
    ChangeRate screen;
    QComboBox* type = screen.findChild<QComboBox*>("cboRoomType");
    QLineEdit* name = screen.findChild<QLineEdit*>("txtRoomType");
    QLineEdit* price = screen.findChild<QLineEdit*>("txtPrice");
    QPushButton* add = screen.findChild<QPushButton*>("cmdAdd");
    QPushButton* remove = screen.findChild<QPushButton*>("cmdRemove");

    // findText returns -1 for an absent text, which leaves nothing chosen.
    void choose(const QString& text) { type->setCurrentIndex(type->findText(text)); }
    // Switches to New first, because only that entry shows the name box and makes cmdAdd add
    // rather than update.
    void addNew(const QString& newName, const QString& newPrice)
    {
        choose("New");
        name->setText(newName);
        price->setText(newPrice);
        add->click();
    }
};

// Gives an empty text when nothing was shown, so a comparison fails on the text instead of reading
// past an empty list.
QString lastMessage() { return Messages::shown().isEmpty() ? QString() : Messages::last().text; }

} // namespace

class TestChangeRate : public QObject
{
    Q_OBJECT
private slots:
    // Five entries: New followed by the four seeded types. With nothing chosen, Remove is disabled
    // and the name box is hidden.
    void opens_withNewThenTypes_andNothingChosen()
    {
        TestDatabase db;
        RateScreen s;
        QCOMPARE(s.screen.windowTitle(), QStringLiteral("Change Rate"));
        QCOMPARE(s.type->count(), 5);
        QCOMPARE(s.type->itemText(0), QStringLiteral("New"));
        QCOMPARE(s.type->itemText(1), QStringLiteral("Single Room"));
        QCOMPARE(s.type->currentIndex(), -1);
        QCOMPARE(s.add->text(), QStringLiteral("&Add/Update"));
        QVERIFY(!s.remove->isEnabled());
        QVERIFY(s.name->isHidden());
    }

    // Choosing an existing type shows its price as money, for example RM 120.00 for Double Room,
    // turns the button into Update and enables Remove. Choosing New reverses all three.
    void choosingSwitchesModes_andShowsThePrice()
    {
        TestDatabase db;
        RateScreen s;
        s.choose("Double Room");
        QCOMPARE(s.price->text(), QStringLiteral("RM 120.00"));
        QCOMPARE(s.add->text(), QStringLiteral("Update"));
        QVERIFY(s.remove->isEnabled());
        QVERIFY(s.name->isHidden());
        s.choose("New");
        QCOMPARE(s.add->text(), QStringLiteral("Add"));
        QVERIFY(!s.remove->isEnabled());
        QVERIFY(!s.name->isHidden());
        QCOMPARE(s.price->text(), QStringLiteral("RM 120.00")); // the price box keeps what it holds
    }

    // With New still chosen, the second click inserts a second Suite row. The catalogue answers
    // with the first row, 200, not 250. The chooser keeps its opening contents.
    void newTwice_addsTwoRows_lookupsSeeTheFirst()
    {
        TestDatabase db;
        RateScreen s;
        s.addNew("Suite", "200");
        QCOMPARE(lastMessage(), QStringLiteral("Saved Successfully!!"));
        s.price->setText("250");
        s.add->click();
        QCOMPARE(TestDatabase::count("RoomType_Table", "RoomType = 'Suite'"), 2);
        QCOMPARE(RoomCatalogue::priceOf("Suite"), Money::nearest(200));
        QCOMPARE(s.type->findText("Suite"), -1); // the list is filled when the screen opens
    }

    void newRefused_nothingSaved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        // An empty price gives the same prompt as an empty name.
        QTest::newRow("empty price") << "Suite"
                                     << ""
                                     << "Enter Room Type";
        QTest::newRow("empty name") << ""
                                    << "200"
                                    << "Enter Room Type";
        QTest::newRow("price not a number") << "Suite"
                                            << "two hundred"
                                            << "Enter the price as a number, for example 120 or 80.50";
        QTest::newRow("price with trailing text") << "Suite"
                                                  << "200abc"
                                                  << "Enter the price as a number, for example 120 or 80.50";
    }
    // Each refusal shows one plain message (NoIcon) and leaves the four seeded rows untouched.
    void newRefused_nothingSaved()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, message);
        TestDatabase db;
        RateScreen s;
        s.addNew(name, price);
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, message);
        QCOMPARE(Messages::last().icon, QMessageBox::NoIcon);
        QCOMPARE(TestDatabase::count("RoomType_Table"), 4);
    }

    void nothingChosen_refusesBothButtons()
    {
        TestDatabase db;
        RateScreen s;
        s.add->click();
        // The two buttons word their prompts differently, "RoomType" and "Room Type", and the test
        // pins each wording.
        QCOMPARE(lastMessage(), QStringLiteral("Select RoomType"));
        s.remove->setEnabled(true); // reachable only by keyboard tricks, still refused
        s.remove->click();
        QCOMPARE(lastMessage(), QStringLiteral("Select Room Type"));
        QCOMPARE(TestDatabase::count("RoomType_Table"), 4);
    }

    void priceBeyondTheLimit_refusedSayingWhy_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("why");
        // The whole-number part may have at most 13 digits, and at most 2 decimals are allowed.
        // 1e19 is read as a number and fails on size, not on format.
        QTest::newRow("30 digits") << "123456789012345678901234567890"
                                   << "\"123456789012345678901234567890\" is too large: at most 13 digits before "
                                      "the decimal point.";
        QTest::newRow("1e19") << "1e19"
                              << "\"1e19\" is too large: at most 13 digits before the decimal point.";
        QTest::newRow("a fraction of a sen") << "80.505"
                                             << "\"80.505\" has more than 2 decimals.";
    }
    // The same price is refused twice, first as a new type and then as an update of Single Room.
    // That gives two identical messages, carrying the general hint on the first line and the
    // reason on the second. The row count and the Single Room price of 80 stay as seeded.
    void priceBeyondTheLimit_refusedSayingWhy()
    {
        QFETCH(QString, price);
        QFETCH(QString, why);
        TestDatabase db;
        RateScreen s;
        s.addNew("Suite", price);
        s.choose("Single Room");
        s.price->setText(price);
        s.add->click();
        QCOMPARE(Messages::shown().size(), 2);
        for (const Messages::Shown& shown : Messages::shown())
            QCOMPARE(shown.text, QStringLiteral("Enter the price as a number, for example 120 or 80.50\n") + why);
        QCOMPARE(TestDatabase::count("RoomType_Table"), 4);
        QCOMPARE(RoomCatalogue::priceOf("Single Room"), Money::nearest(80));
    }

    void priceAtTheLimit_isStoredExactly()
    {
        TestDatabase db;
        RateScreen s;
        // Spaces between digit groups are accepted. This is the largest price: 13 digits before
        // the point and 2 after, stored without rounding.
        s.addNew("Palace", "9 999 999 999 999.99");
        QCOMPARE(lastMessage(), QStringLiteral("Saved Successfully!!"));
        QCOMPARE(RoomCatalogue::priceOf("Palace"), Money::nearest(9999999999999.99));
        QString error;
        // 1e13 has 14 digits before the point, so the catalogue itself refuses it, not only the
        // screen.
        QVERIFY(!RoomCatalogue::addRoomType("Bigger", *Money::nearest(1e13), &error)); // the store keeps the same limit
        QVERIFY(error.contains("too large"));
    }

    // Enter in a text box of the room screens saves nothing; only the buttons save.
    void enterInABox_savesNothing_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("box");
        QTest::newRow("room type name") << "frmChangeRate"
                                        << "txtRoomType";
        QTest::newRow("room type price") << "frmChangeRate"
                                         << "txtPrice";
        QTest::newRow("new room number") << "frmNewRoom"
                                         << "txtRoomNo";
    }
    // Fills every text box with 777 and presses both Return and Enter in one box. Neither key may
    // show a message, add a type or create room 777.
    void enterInABox_savesNothing()
    {
        QFETCH(QString, form);
        QFETCH(QString, box);
        TestDatabase db;
        std::unique_ptr<QDialog> screen;
        if (form == "frmChangeRate")
            screen = std::make_unique<ChangeRate>();
        else
            screen = std::make_unique<NewRoom>();
        auto* type = screen->findChild<QComboBox*>("cboRoomType");
        // The room screen has no New entry, so an existing type is chosen there instead.
        type->setCurrentIndex(type->findText(form == "frmChangeRate" ? "New" : "Single Room"));
        for (auto* text : screen->findChildren<QLineEdit*>())
            text->setText("777");
        // The dialog must be shown and exposed so that the key presses travel through the window
        // as a clerk's would.
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        auto* typedInto = screen->findChild<QLineEdit*>(box);
        typedInto->setFocus();
        QTest::keyClick(typedInto, Qt::Key_Return);
        QTest::keyClick(typedInto, Qt::Key_Enter);
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(TestDatabase::count("RoomType_Table"), 4);
        QCOMPARE(TestDatabase::count("Room_Table", "RoomNo = '777'"), 0);

        screen->findChild<QPushButton*>("cmdAdd")->click(); // the button does save what Enter did not
        // After the click, the types plus any room 777 total 5: a fifth type on the rate screen,
        // or room 777 on the room screen.
        QCOMPARE(TestDatabase::count("RoomType_Table") + TestDatabase::count("Room_Table", "RoomNo = '777'"), 5);
    }

    // Updating Single Room to 95.5 is saved, and a later non-numeric price leaves 95.5 in place.
    // Charges still shows 80 for Single Room, because it reads Rate_Table rather than the room
    // types.
    void update_chargesTheNewPrice_ratesListUnchanged()
    {
        TestDatabase db;
        RateScreen s;
        s.choose("Single Room");
        s.price->setText("95.5");
        s.add->click();
        QCOMPARE(lastMessage(), QStringLiteral("Saved Successfully!!"));
        QCOMPARE(RoomCatalogue::priceOf("Single Room"), Money::nearest(95.5));

        s.price->setText("ninety");
        s.add->click();
        QCOMPARE(RoomCatalogue::priceOf("Single Room"), Money::nearest(95.5));

        Charges charges;
        QCOMPARE(charges.windowTitle(), QStringLiteral("Charges Of Rooms"));
        QCOMPARE(charges.findChild<QLabel*>("lblRtSingleRoom")->text(), QStringLiteral("RM 80.00"));
        QCOMPARE(charges.findChild<QLabel*>("lblRtDoubleRoom")->text(), QStringLiteral("RM 120.00"));
        QCOMPARE(charges.findChild<QLabel*>("lblRt3BedRoom")->text(), QStringLiteral("RM 150.00"));
        QCOMPARE(charges.findChild<QLabel*>("lblRt4BedRoom")->text(), QStringLiteral("RM 180.00"));
    }

    // Removing 4 Bed Room deletes its type row but keeps its two rooms and its entry in the
    // chooser. Update and Remove then each say that the type is gone, and three types remain.
    void remove_keepsRooms_andTheListUntilReopened_thenUpdateSaysGone()
    {
        TestDatabase db;
        RateScreen s;
        s.choose("4 Bed Room");
        s.remove->click();
        QCOMPARE(lastMessage(), QStringLiteral("Removed Successfully"));
        QVERIFY(!RoomCatalogue::priceOf("4 Bed Room"));
        QCOMPARE(TestDatabase::count("Room_Table", "RoomType = '4 Bed Room'"), 2);
        QCOMPARE(s.type->currentText(), QStringLiteral("4 Bed Room"));

        Messages::clearShown();
        s.price->setText("170");
        s.add->click();
        QCOMPARE(lastMessage(), QStringLiteral("The room type \"4 Bed Room\" no longer exists; nothing was saved."));
        s.remove->click();
        QCOMPARE(lastMessage(), QStringLiteral("The room type \"4 Bed Room\" no longer exists; nothing was removed."));
        QCOMPARE(TestDatabase::count("RoomType_Table"), 3);
    }

    void refusedWrite_isReported_notShownAsSaved()
    {
        TestDatabase db;
        // Makes any insert into RoomType_Table fail, so the add must report the failure instead of
        // "Saved Successfully!!".
        TestDatabase::refuseWrites("INSERT", "RoomType_Table", "read only");
        RateScreen s;
        s.addNew("Suite", "200");
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(lastMessage().startsWith("The change was not saved: "));
    }

    void charges_withoutRates_saysSo()
    {
        TestDatabase db;
        // With no rates, Charges opens with one message and leaves the rate labels blank.
        TestDatabase::exec("DELETE FROM Rate_Table");
        Charges charges;
        QCOMPARE(lastMessage(), QStringLiteral("No rates have been recorded for the hotel."));
        QCOMPARE(charges.findChild<QLabel*>("lblRtSingleRoom")->text(), QString());
    }

    void everyScreen_registeredUnderItsFormName()
    {
        TestDatabase db;
        // Each name must load a widget carrying that object name. Unloading it in the loop leaves
        // no form behind for the next test.
        registerRoomsScreens();
        for (const char* name : { "frmChangeRate", "frmCharges", "frmNewRoom", "frmRemoveRoom", "frmCurrentRoomStatus",
                 "frmReserveStatus", "frmStatus" }) {
            QWidget* form = Forms::load(QString::fromLatin1(name));
            QVERIFY2(form, name);
            QCOMPARE(form->objectName(), QString::fromLatin1(name));
            Forms::unload(QString::fromLatin1(name));
        }
    }
};

QTEST_MAIN(TestChangeRate)
#include "test_changerate.moc"
