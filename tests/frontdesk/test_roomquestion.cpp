/*
 * Checks that the check-in, reservation and room-move screens ask a Yes/No question, with No as
 * the default, before putting a guest into room 102 while another stay holds it, and that a free
 * room is saved without any question. Every test starts from a fresh TestDatabase whose clock
 * reads 11:00 on 13/12/2026, with the stay in 102 inserted by init; cleanup unloads the screens
 * before the database goes. The data-driven test fills one screen, queues Yes or no answer, clicks
 * save, then checks the question, its buttons and default, the rows written and what the clerk
 * typed.
 */
#include "frontdesk/frontdeskscreens.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <memory>

using namespace ScreenHelpers;

namespace
{

// Nurul Aina is in house in room 102 from the 12th until the 14th; "today" is the 13th.
void addStayInRoom102()
{
    // A Day stay checking out on 14/12/2026, so on the 13th room 102 is taken; each expected
    // question quotes this name and date.
    TestDatabase::exec(
        QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, RoomType, RoomNo, StayType, ChkOut, "
                       "TOChk) VALUES ('2026-12-12', 'N1', 'Nurul Aina', 'Single Room', '102', 'Day', "
                       "'2026-12-14', '12:00:00')"));
}

// Mei Ling (M1) in room 103 is the guest the room-move case tries to move into 102.
void addGuestInRoom103()
{
    TestDatabase::exec(
        QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, RoomType, RoomNo, StayType, ChkOut, "
                       "TOChk, Advance, ExtraPerson, Hours) VALUES ('2026-12-12', 'M1', 'Mei Ling', "
                       "'Single Room', '103', 'Day', '2026-12-14', '12:00:00', 80, 0, 0)"));
}

// Fills the guest ID and every guest box: the name box gets `name` and the rest "-", so no box is
// left blank.
void typeGuest(QWidget* screen, const QString& id, const QString& name)
{
    type(screen, "lblGID", id);
    const char* const boxes[] { "txtname", "txtaddress", "txtcity", "txtState", "txtCountry", "txtcompany",
        "txtdesignation", "txttelephone" };
    // The pointer comparison with boxes[0] holds only because `box` walks this same array.
    for (const char* box : boxes)
        type(screen, box, box == boxes[0] ? name : QStringLiteral("-"));
}

// The seeded stay is one of these rows, so callers subtract one to count only what a screen wrote.
int stays102() { return TestDatabase::count("CheckIn_Table", "RoomNo = '102'"); }

} // namespace

class TestRoomQuestion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFrontdeskScreens(); }
    void init()
    {
        m_db = std::make_unique<TestDatabase>(QDateTime(QDate(2026, 12, 13), QTime(11, 0)));
        addStayInRoom102();
    }
    void cleanup()
    {
        // Screens are unloaded and their deferred deletions run before the database is released.
        Forms::unloadAll();
        processDeletes();
        m_db.reset();
    }

    void question_data();
    void question();
    void freeRoom_asksNothing();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestRoomQuestion::question_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("yes");
    // Three screens times Yes and No gives six rows.
    for (const char* screen : { "check-in", "reservation", "room move" }) {
        QTest::addRow("%s, Yes saves", screen) << QString::fromLatin1(screen) << true;
        QTest::addRow("%s, No saves nothing and keeps what was typed", screen) << QString::fromLatin1(screen) << false;
    }
}

void TestRoomQuestion::question()
{
    QFETCH(QString, screen);
    QFETCH(bool, yes);
    QString question;
    std::function<int()> written;
    std::function<QString()> kept; // what the clerk typed, after the answer
    QWidget* form = nullptr;
    if (screen == QLatin1String("check-in")) {
        form = Forms::load(QStringLiteral("frmcheckIn"));
        typeGuest(form, "W1", "Walk In");
        choose(form, "cboRoomType", "Single Room");
        choose(form, "cboRoomNo", "102");
        choose(form, "cboStayType", "Day");
        // A one-night stay leaving on the 14th overlaps the night of the 13th, which room 102 is
        // held for.
        control<QDateEdit>(form, "DtpFrom")->setDate(QDate(2026, 12, 14));
        question = "Room 102 is occupied by Nurul Aina until 14/12/2026. Check in anyway?";
        written = [] { return stays102() - 1; };
        kept = [form] { return text(form, "txtname"); };
    } else if (screen == QLatin1String("reservation")) {
        form = Forms::load(QStringLiteral("frmreservations"));
        typeGuest(form, "R1", "Walk In");
        control<QDateEdit>(form, "DTPCheckIn")->setDate(QDate(2026, 12, 13));
        control<QDateEdit>(form, "DTPCheckOut")->setDate(QDate(2026, 12, 15));
        choose(form, "cboRoomType", "Single Room");
        choose(form, "cboRoomNo", "102");
        question = "Room 102 is occupied by Nurul Aina until 14/12/2026. Reserve anyway?";
        // Reservation_Table starts empty, so its count is exactly what the screen saved.
        written = [] { return TestDatabase::count("Reservation_Table"); };
        kept = [form] { return text(form, "txtname"); };
    } else {
        addGuestInRoom103();
        form = Forms::load(QStringLiteral("frmEditGuest"));
        choose(form, "cboGuID", "M1");
        click(form, "cmdEdit");
        choose(form, "cboRoomType", "Single Room");
        choose(form, "cboRoomNo", "102");
        question = "Room 102 is occupied by Nurul Aina until 14/12/2026. Move anyway?";
        // A Yes moves M1's row into 102, making two rows there; a No leaves M1 in 103 and the
        // count at one.
        written = [] { return stays102() - 1; };
        // The room-move screen has no name box to read, so what is kept is the 102 still chosen;
        // it is mapped to "Walk In" so the check after a No is the same for every screen.
        kept = [form] {
            return control<QComboBox>(form, "cboRoomNo")->currentText() == QLatin1String("102")
                ? QStringLiteral("Walk In")
                : QString();
        };
    }
    // Clearing first leaves in shown() only the boxes the click raised.
    Messages::clearShown();
    if (yes)
        Messages::queueAnswer(QMessageBox::Yes);
    click(form, screen == QLatin1String("room move") ? "cmdUpdate" : "cmdAdd");
    QVERIFY(!Messages::shown().isEmpty());
    // The question must be the first box; after a Yes a success message can follow it.
    const Messages::Shown asked = Messages::shown().constFirst();
    QCOMPARE(asked.text, question);
    QCOMPARE(asked.buttons, Messages::Buttons(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    QCOMPARE(written(), yes ? 1 : 0);
    if (!yes) {
        // After a No the question is the only box: nothing saved and no error follows it.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(kept(), QStringLiteral("Walk In"));
    }
}

void TestRoomQuestion::freeRoom_asksNothing()
{
    QWidget* form = Forms::load(QStringLiteral("frmcheckIn"));
    typeGuest(form, "W1", "Walk In");
    choose(form, "cboRoomType", "Single Room");
    // Room 104 has no stay, so the first and only box is the success message.
    choose(form, "cboRoomNo", "104");
    choose(form, "cboStayType", "Day");
    Messages::clearShown();
    click(form, "cmdAdd");
    QCOMPARE(Messages::last().text, QStringLiteral("Record Successfully Checked In.."));
    QCOMPARE(Messages::shown().size(), 1);
}

QTEST_MAIN(TestRoomQuestion)
#include "test_roomquestion.moc"
