#include "data/clock.h"
#include "data/database.h"
#include "frontdesk/chargerules.h"
#include "frontdesk/frontdeskscreens.h"
#include "frontdesk/staystore.h"
#include "screenhelpers.h"
#include "shell/toolkit/forms.h"
#include "shell/toolkit/messages.h"
#include "testdatabase.h"

using namespace ScreenHelpers;

class TestStayStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFrontdeskScreens(); }

    void checkInThenCheckOut_withoutScreens();
    void guestWithApostrophe_isCheckedInFoundAndCheckedOutThroughTheScreens();
};

void TestStayStore::checkInThenCheckOut_withoutScreens()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest.id = QStringLiteral("P123");
    in.guest.name = QStringLiteral("Pat");
    in.roomType = QStringLiteral("Double Room");
    in.roomNo = QStringLiteral("203");
    in.advance = QStringLiteral("360");
    in.extraPersons = QStringLiteral("1");
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = QDate(2026, 12, 13);
    QString error;
    QVERIFY2(StayStore::checkIn(in, &error), qPrintable(error));

    Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(11, 0)));
    const auto stay = StayStore::findStay(QStringLiteral("P123"), &error);
    QVERIFY(stay);
    QCOMPARE(stay->checkedInOn, QDate(2026, 12, 10));
    QCOMPARE(stay->checkedInAt, QTime(9, 0));
    QCOMPARE(stay->advance, QStringLiteral("360"));
    QCOMPARE(stay->extraPersons, QStringLiteral("1"));
    const ChargeRules::CheckOutQuote quote = ChargeRules::priceCheckOut(*stay);
    QVERIFY(quote.price);
    // 3 days of 120, 1 extra person for 3 days, 23 late hours at 11:00.
    QCOMPARE(quote.price->billAmount, QStringLiteral("480"));
    QCOMPARE(quote.price->overHeads, QStringLiteral("120"));
    StayStore::CheckOutRequest out;
    out.date = Clock::today();
    out.time = Clock::timeNow();
    out.stay = *stay;
    out.billAmount = quote.price->billAmount;
    out.balance = quote.price->balance;
    out.extraPersons = quote.price->extraPersons;
    out.overHeads = quote.price->overHeads;
    QVERIFY2(StayStore::checkOut(out, &error), qPrintable(error));

    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table"), QStringLiteral("RefNo = '131226P123'")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts")), 3);
    QVERIFY(!StayStore::findStay(QStringLiteral("P123")));
    // A second check-out of the same guest finds no stay and writes nothing.
    QVERIFY(!StayStore::checkOut(out, &error));
    QVERIFY(error.contains(QStringLiteral("P123")));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table")), 1);
}

void TestStayStore::guestWithApostrophe_isCheckedInFoundAndCheckedOutThroughTheScreens()
{
    TestDatabase db(QDateTime(QDate(2026, 12, 12), QTime(16, 0)));
    QWidget* checkIn = Forms::load(QStringLiteral("frmcheckIn"));
    type(checkIn, "lblGID", QStringLiteral("O'N1"));
    leave(checkIn, "lblGID");
    type(checkIn, "txtname", QStringLiteral("Sean O'Neil"));
    type(checkIn, "txtaddress", QStringLiteral("1 O'Connell St"));
    choose(checkIn, "cboRoomType", QStringLiteral("Single Room"));
    choose(checkIn, "cboRoomNo", QStringLiteral("104"));
    choose(checkIn, "cboStayType", QStringLiteral("Day"));
    leave(checkIn, "cboStayType");
    control<QDateEdit>(checkIn, "DtpFrom")->setDate(QDate(2026, 12, 13));
    click(checkIn, "cmdAdd");
    QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully Checked In.."));
    processDeletes();

    Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(12, 30)));
    QWidget* checkOut = Forms::load(QStringLiteral("frmCheckOut"));
    choose(checkOut, "cboGuID", QStringLiteral("O'N1"));
    QCOMPARE(text(checkOut, "txtname"), QStringLiteral("Sean O'Neil"));
    QCOMPARE(caption(checkOut, "Label5"), QStringLiteral("80"));
    click(checkOut, "cmdDelete");
    QCOMPARE(Messages::last().text, QStringLiteral("Record Is Successfully Checked Out"));

    // "To Accounts" ticked on both screens books the advance twice.
    QCOMPARE(storedRows(QStringLiteral("SELECT ref_no, name, purpose, amount FROM tbl_accounts ORDER BY rowid")),
        QStringList({ "O'N1121226|Sean O'Neil|Checked In|80", "131226O'N1|Sean O'Neil|Check Out Over Heads|0",
            "131226O'N1|Sean O'Neil|Pay at Checkout|80" }));
    QCOMPARE(
        TestDatabase::scalar(QStringLiteral("SELECT visits FROM tbl_Cust_Info WHERE GuID = ?"), { "O'N1" }).toInt(), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
}

QTEST_MAIN(TestStayStore)
#include "test_staystore.moc"
