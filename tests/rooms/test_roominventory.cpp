/*
 * Tests the new-room and remove-room screens against a fresh TestDatabase created before each
 * screen. Each test reaches widgets by object name, clicks the button, and checks two things: the
 * messages Messages recorded and the rows left in Room_Table. Answers to the removal prompt are
 * queued with Messages::queueAnswer before the click that raises it. The removal tests cover
 * several cases: duplicate numbers across types, a room held by a stay or a reservation, a prompt
 * with no Yes, and a missing choice.
 */
#include "rooms/newroom.h"
#include "rooms/removeroom.h"
#include "rooms/roomcatalogue.h"
#include "testdatabase.h"
#include "toolkit/messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{
// Selects the item with exactly this text; findText gives -1 when nothing matches, which leaves
// the list unselected. An empty text is let through on purpose, so a data row can leave a list
// unchosen.
void choose(QComboBox* list, const QString& text)
{
    list->setCurrentIndex(list->findText(text));
    QVERIFY2(list->currentIndex() >= 0 || text.isEmpty(), qPrintable(text));
}

// Collects every item's text in list order, so a comparison also checks order and repeated
// numbers.
QStringList items(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}
} // namespace

class TestRoomInventory : public QObject
{
    Q_OBJECT
private slots:
    void newRoom_addsTheRow_andClearsTheScreen()
    {
        TestDatabase db;
        NewRoom screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral(" New Room"));
        auto* type = screen.findChild<QComboBox*>("cboRoomType");
        auto* number = screen.findChild<QLineEdit*>("txtRoomNo");
        // The type list starts with nothing chosen and holds four types.
        QCOMPARE(type->currentIndex(), -1);
        QCOMPARE(type->count(), 4);

        choose(type, "Double Room");
        number->setText("206");
        screen.findChild<QPushButton*>("cmdAdd")->click();
        QCOMPARE(Messages::last().text, QStringLiteral("New Room Added Successfully!!"));
        QCOMPARE(Messages::last().title, QStringLiteral("New Room Added"));
        QCOMPARE(Messages::last().icon, QMessageBox::Information);
        // The new number comes last in the Double Room list, after the starter rooms.
        QCOMPARE(RoomCatalogue::roomsOfType("Double Room").last(), QStringLiteral("206"));
        // After a successful add, the screen resets: no type chosen and an empty number.
        QCOMPARE(type->currentIndex(), -1);
        QVERIFY(number->text().isEmpty());
    }

    void newRoom_noTypeChosen_refused()
    {
        TestDatabase db;
        NewRoom screen;
        screen.findChild<QLineEdit*>("txtRoomNo")->setText("999");
        screen.findChild<QPushButton*>("cmdAdd")->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Select Room Type To Add New Room!!"));
        QCOMPARE(Messages::last().title, QStringLiteral("New Room"));
        // Counts rows in the database itself, so the test proves the refusal wrote nothing, not
        // only that a message appeared.
        QCOMPARE(TestDatabase::count("Room_Table", "RoomNo = '999'"), 0);
    }

    void removeRoom_duplicatesGoTogether_otherTypeStays()
    {
        TestDatabase db;
        // Single Room 102 is already a starter room, so this makes a second Single Room 102, and
        // the next line adds a Double Room 102.
        RoomCatalogue::addRoom("Single Room", "102");
        RoomCatalogue::addRoom("Double Room", "102");
        RemoveRoom screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral(" Remove Room"));
        auto* type = screen.findChild<QComboBox*>("cboRoomType");
        auto* number = screen.findChild<QComboBox*>("cboRoomNo");
        QCOMPARE(number->count(), 0);

        choose(type, "Single Room");
        // The duplicate 102 shows after the five starter numbers.
        QCOMPARE(items(number), (QStringList { "101", "102", "103", "104", "105", "102" }));
        choose(number, "102");
        // Queued before the click, because the confirmation is asked during the click.
        Messages::queueAnswer(QMessageBox::Yes);
        screen.findChild<QPushButton*>("cmdAdd")->click();
        // shown().at(0) is the confirmation, with No as its default button, while last() is the
        // success message that follows a Yes.
        QCOMPARE(Messages::shown().at(0).text, QStringLiteral("Remove room 102?"));
        QCOMPARE(Messages::shown().at(0).defaultButton, QMessageBox::No);
        QCOMPARE(Messages::last().text, QStringLiteral("The Selected Room Removed Successfully!!"));
        QCOMPARE(Messages::last().title, QStringLiteral("Room Removed"));
        // Both Single Room 102 rows go, but the Double Room 102 row stays, so removal matches type
        // as well as number.
        QCOMPARE(TestDatabase::count("Room_Table", "RoomNo = '102' AND RoomType = 'Single Room'"), 0);
        QCOMPARE(TestDatabase::count("Room_Table", "RoomNo = '102' AND RoomType = 'Double Room'"), 1);
        QCOMPARE(type->currentIndex(), -1);
        QCOMPARE(number->count(), 0);

        choose(type, "Single Room");
        // Choosing the type again reloads the numbers, now without 102.
        QCOMPARE(items(number), (QStringList { "101", "103", "104", "105" }));
    }

    void removeRoom_heldRoom_refusedNamingWhoAndUntilWhen_data()
    {
        // Each row inserts one claim on room 3 Bed Room 301 and gives the exact refusal. The
        // stored yyyy-MM-dd dates come back as dd/MM/yyyy, for example 2026-12-15 as 15/12/2026.
        QTest::addColumn<QString>("claim");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("in house") << "INSERT INTO CheckIn_Table (DOChk, GuID, Name, RoomType, RoomNo, ChkOut) "
                                     "VALUES ('2026-12-12', 'G1', 'Siti Hajar', '3 Bed Room', '301', '2026-12-15')"
                                  << "Room 301 cannot be removed: Siti Hajar is in house until 15/12/2026.";
        QTest::newRow("reserved later") << "INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, RoomType, "
                                           "RoomNo) VALUES ('2027-01-04', '2027-01-06', 'G2', 'Amir Hassan', "
                                           "'3 Bed Room', '301')"
                                        << "Room 301 cannot be removed: Amir Hassan has it reserved from 04/01/2027 "
                                           "until 06/01/2027.";
    }
    void removeRoom_heldRoom_refusedNamingWhoAndUntilWhen()
    {
        QFETCH(QString, claim);
        QFETCH(QString, refusal);
        TestDatabase db;
        TestDatabase::exec(claim);
        RemoveRoom screen;
        choose(screen.findChild<QComboBox*>("cboRoomType"), "3 Bed Room");
        choose(screen.findChild<QComboBox*>("cboRoomNo"), "301");
        Messages::queueAnswer(QMessageBox::Yes); // were it asked, it would be removed
        screen.findChild<QPushButton*>("cmdAdd")->click();
        // A single message, the refusal, shows the holding check runs before any confirmation is
        // asked.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, refusal);
        // Room 301 is still present after the refusal.
        QCOMPARE(TestDatabase::count("Room_Table", "RoomNo = '301'"), 1);
    }

    void removeRoom_freeRoom_answeredNo_removesNothing()
    {
        TestDatabase db;
        // A stay that left before today does not hold the room.
        TestDatabase::exec("INSERT INTO CheckOut_Table (DOChk, DOCheckOut, GuID, Name, RoomType, RoomNo) "
                           "VALUES ('2026-12-01', '2026-12-03', 'G1', 'Gone', '3 Bed Room', '305')");
        // 305 is not among the starter 3 Bed Rooms, so this adds it for the test.
        RoomCatalogue::addRoom("3 Bed Room", "305");
        RemoveRoom screen;
        choose(screen.findChild<QComboBox*>("cboRoomType"), "3 Bed Room");
        choose(screen.findChild<QComboBox*>("cboRoomNo"), "305");
        // No answer is queued here, and the test expects the room to remain.
        screen.findChild<QPushButton*>("cmdAdd")->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Remove room 305?"));
        QCOMPARE(Messages::last().buttons, Messages::Buttons(QMessageBox::Yes | QMessageBox::No));
        QCOMPARE(TestDatabase::count("Room_Table", "RoomNo = '305'"), 1);
    }

    void removeRoom_missingChoice_refused_data()
    {
        // "no type" leaves both lists unchosen, and "4 Bed Room" picks a type but no number.
        QTest::addColumn<QString>("type");
        QTest::newRow("no type") << QString();
        QTest::newRow("type but no number") << QStringLiteral("4 Bed Room");
    }
    void removeRoom_missingChoice_refused()
    {
        QFETCH(QString, type);
        TestDatabase db;
        RemoveRoom screen;
        choose(screen.findChild<QComboBox*>("cboRoomType"), type);
        screen.findChild<QPushButton*>("cmdAdd")->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Select Room Type and Room Number To Remove!!"));
        QCOMPARE(Messages::last().title, QStringLiteral("Remove Room"));
        // 15 is the starter hotel's room count, so nothing was removed.
        QCOMPARE(TestDatabase::count("Room_Table"), 15);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include supplies the
// meta-object code for a QObject class declared in a .cpp file.
QTEST_MAIN(TestRoomInventory)
#include "test_roominventory.moc"
