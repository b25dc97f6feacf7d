/*
 * Checks the guest search screen, frmSearchGuest: finding guests by any part of name, ID or phone,
 * listing where each one is, capping long lists, reporting read failures and records that ended,
 * and opening the right screen for a guest. Every test gets a fresh database that addGuests fills
 * by moving the Clock and going through StayStore and ReservationStore, so the three guests carry
 * real stay, checkout, folio and booking rows; init then loads the search screen. Each list entry
 * is name, ID in brackets and where the guest is, separated by two spaces, and the helpers below
 * read names from that layout.
 */
#include "data/clock.h"
#include "folio/folioscreens.h"
#include "frontdesk/frontdeskscreens.h"
#include "frontdesk/reservationstore.h"
#include "frontdesk/staystore.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QGroupBox>
#include <QListWidget>
#include <QTableWidget>

#include <memory>

using namespace ScreenHelpers;

namespace
{

const QString kSearch = QStringLiteral("frmSearchGuest");
// After addGuests the clock is left at 09:15 on this day.
const QDate kToday(2026, 12, 13);

const QString kSiti = QStringLiteral("Siti Aminah binti Yusof"); // left yesterday
const QString kTan = QStringLiteral("Tan Wei Ming"); // in house
const QString kRajesh = QStringLiteral("Rajesh Kumar"); // booked for next week

StayStore::Guest guest(const QString& id, const QString& name, const QString& phone)
{
    StayStore::Guest g;
    g.id = id;
    g.name = name;
    g.phone = phone;
    g.country = QStringLiteral("Malaysia");
    return g;
}

// A one-night Day stay in a Single Room, paid RM 80 in cash at the clock's current date and time.
// Any failure stops the whole run, since no test can go on without its guests.
StayStore::Stay checkIn(const StayStore::Guest& who, const QString& roomNo)
{
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest = who;
    in.roomType = QStringLiteral("Single Room");
    in.roomNo = roomNo;
    in.advance = Money::fromRinggit(80); // the one night, paid
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = Clock::today().addDays(1);
    in.payMethod = QStringLiteral("Cash");
    QString error;
    if (!StayStore::checkIn(in, &error))
        qFatal("check-in failed: %s", qPrintable(error));
    // Dereferences the lookup, so the stay must be findable by guest ID right after its check-in.
    return *StayStore::findStay(who.id);
}

// One guest of each kind: Siti stayed a night and left yesterday, Tan checked in today, Rajesh is
// booked for next week. Siti's ID holds an underscore, as a passport number may.
void addGuests()
{
    // Siti checks in at 14:00 on 11/12 and leaves at 10:00 on 12/12; these are the date, time and
    // "Left on" day the list and details later show.
    Clock::setNow(QDateTime(kToday.addDays(-2), QTime(14, 0)));
    const StayStore::Stay siti
        = checkIn(guest(QStringLiteral("K_4455667"), kSiti, QStringLiteral("012-3456789")), QStringLiteral("102"));
    Clock::setNow(QDateTime(kToday.addDays(-1), QTime(10, 0)));
    StayStore::CheckOutRequest out;
    out.date = Clock::today();
    out.time = Clock::timeNow();
    out.stay = siti;
    QString error;
    if (!StayStore::checkOut(out, &error))
        qFatal("check-out failed: %s", qPrintable(error));

    Clock::setNow(QDateTime(kToday, QTime(9, 15)));
    checkIn(guest(QStringLiteral("900101-10-1234"), kTan, QStringLiteral("019-8765432")), QStringLiteral("101"));
    // Rajesh arrives on 20/12 and leaves on 22/12, in room 201, booked at 09:15 today.
    ReservationStore::Reservation rajesh { kToday.addDays(7), kToday.addDays(9),
        guest(QStringLiteral("770707-07-7077"), kRajesh, QStringLiteral("016-2223333")), QStringLiteral("Double Room"),
        QStringLiteral("201"), Clock::now() };
    if (!ReservationStore::add(rajesh, &error))
        qFatal("booking failed: %s", qPrintable(error));
}

QListWidget* foundList(QWidget* screen) { return control<QListWidget>(screen, "lstGuestName"); }

QStringList listed(QWidget* screen)
{
    QStringList entries;
    for (int i = 0; i < foundList(screen)->count(); ++i)
        entries << foundList(screen)->item(i)->text();
    return entries;
}

// The guests' names, as each entry begins.
QStringList listedNames(QWidget* screen)
{
    QStringList names;
    // Taking the text before the first double space keeps the single spaces inside a name, as in
    // Siti's four-word name.
    for (const QString& entry : listed(screen))
        names << entry.section(QStringLiteral("  "), 0, 0);
    return names;
}

void pick(QWidget* screen, const QString& name)
{
    const QStringList names = listedNames(screen);
    if (!names.contains(name))
        qFatal("%s is not listed", qPrintable(name));
    // Selecting a row is what the screen reacts to by showing that guest's details.
    foundList(screen)->setCurrentRow(int(names.indexOf(name)));
}

bool detailsShown(QWidget* screen) { return !control<QGroupBox>(screen, "fraDetails")->isHidden(); }

void searchFor(QWidget* screen, const QString& typed)
{
    type(screen, "txtName", typed);
    click(screen, "cmdGo");
}

} // namespace

class TestSearchGuest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The folio screens are needed because opening the departed guest leads to frmFolio.
        registerFrontdeskScreens();
        registerFolioScreens();
    }
    void init();
    void cleanup();

    void load_showsNothingFound();
    void go_findsGuestsByAnyPartOfNameIdOrPhone_data();
    void go_findsGuestsByAnyPartOfNameIdOrPhone();
    void go_emptyText_isRefused();
    void viewAll_saysWhereEachGuestIsAndShowsThePickedOnesDetails();
    void manyMatches_theLatestListedAndTheScreenSaysMoreMatched();
    void lockedFile_reportedAndNothingListed();
    void open_whatEndedSinceTheSearch_isReported_data();
    void open_whatEndedSinceTheSearch_isReported();
    void realModal_opensTheStayTheBookingAndTheDepartedGuestsFolio();

private:
    // Looked up on each call, so after the search is unloaded and shown modally this returns the
    // modal instance.
    QWidget* screen() const { return Forms::find(kSearch); }

    std::unique_ptr<TestDatabase> m_db;
};

void TestSearchGuest::init()
{
    m_db = std::make_unique<TestDatabase>();
    addGuests();
    QVERIFY(Forms::load(kSearch));
}

void TestSearchGuest::cleanup()
{
    Forms::unloadAll();
    processDeletes();
    m_db.reset();
}

void TestSearchGuest::load_showsNothingFound()
{
    // The window title and the label differ by one letter; both texts are checked as they stand.
    QCOMPARE(screen()->windowTitle(), QStringLiteral("Searching The Guest"));
    QCOMPARE(caption(screen(), "lblTitle"), QStringLiteral("Searching The Guests"));
    QVERIFY(listed(screen()).isEmpty());
    QVERIFY(caption(screen(), "lblcount").isEmpty());
    QVERIFY(!detailsShown(screen()));
}

void TestSearchGuest::go_findsGuestsByAnyPartOfNameIdOrPhone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("start of a name") << "Tan" << QStringList { kTan };
    // Matching ignores case and finds text anywhere in the name, ID or phone.
    QTest::newRow("middle of a name, other case") << "AMINAH" << QStringList { kSiti };
    QTest::newRow("IC") << "770707-07-7077" << QStringList { kRajesh };
    // "10-12" lies inside 900101-10-1234.
    QTest::newRow("middle of an IC") << "10-12" << QStringList { kTan };
    QTest::newRow("part of a phone") << "3456789" << QStringList { kSiti };
    QTest::newRow("phone with its dash") << "016-222" << QStringList { kRajesh };
    // The typed text is trimmed before searching.
    QTest::newRow("spaces around the text") << "  rajesh " << QStringList { kRajesh };
    // Booked for next week, in house since today, left yesterday: the latest first.
    QTest::newRow("everyone, latest first") << "a" << QStringList { kRajesh, kTan, kSiti };
    // An underscore matches only a literal underscore, found only in Siti's ID.
    QTest::newRow("an underscore is an underscore") << "_" << QStringList { kSiti };
    // If "_" and "%" acted as wildcards, these would match "Tan" and "Wei Ming"; they match
    // nothing, so they are taken literally.
    QTest::newRow("an underscore stands for no other letter") << "T_n" << QStringList();
    QTest::newRow("a percent stands for no run of letters") << "W%g" << QStringList();
    QTest::newRow("a percent alone") << "%" << QStringList();
    // A quote gives the ordinary no-match box, not an error.
    QTest::newRow("a quote") << "O'B" << QStringList();
    QTest::newRow("no match") << "Zed" << QStringList();
}

void TestSearchGuest::go_findsGuestsByAnyPartOfNameIdOrPhone()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    // Listing everyone and picking Tan first shows details and a count, so the checks below prove
    // a new search clears both.
    click(screen(), "Command1");
    pick(screen(), kTan); // what the last listing showed goes
    searchFor(screen(), typed);
    QCOMPARE(listedNames(screen()), names);
    QVERIFY(!detailsShown(screen()));
    if (names.isEmpty()) {
        // No match means a single Information box and an empty count caption.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, QStringLiteral("No Match Found"));
        QCOMPARE(Messages::last().icon, QMessageBox::Information);
        QVERIFY(caption(screen(), "lblcount").isEmpty());
    } else {
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(caption(screen(), "lblcount"), QStringLiteral("Total Matches found %1").arg(names.size()));
    }
}

void TestSearchGuest::go_emptyText_isRefused()
{
    click(screen(), "Command1");
    pick(screen(), kTan);
    // Text of only spaces counts as empty and is refused with a Critical box, clearing the list
    // and details.
    searchFor(screen(), QStringLiteral("   "));
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, QStringLiteral("Enter the name, IC Number or phone"));
    QCOMPARE(Messages::last().icon, QMessageBox::Critical);
    QVERIFY(listed(screen()).isEmpty());
    QVERIFY(!detailsShown(screen()));
}

void TestSearchGuest::viewAll_saysWhereEachGuestIsAndShowsThePickedOnesDetails()
{
    click(screen(), "Command1");
    // Each entry ends by the kind of guest: booking arrival date, room in house, or departure day.
    QCOMPARE(listed(screen()),
        (QStringList { "Rajesh Kumar  (770707-07-7077)  Booked for 20/12/2026",
            "Tan Wei Ming  (900101-10-1234)  In house, room 101",
            "Siti Aminah binti Yusof  (K_4455667)  Left on 12/12/2026" }));
    QCOMPARE(caption(screen(), "lblcount"), QStringLiteral("Total Matches found 3"));

    // The detail boxes in the order compared below: date, time, ID, phone, room type, room and
    // amount paid.
    const QStringList boxes { "Text13", "Text7", "Text1", "Text9", "Text10", "Text11", "Text12" };
    const auto details = [&] {
        QStringList texts;
        for (const QString& box : boxes)
            texts << text(screen(), qPrintable(box));
        return texts.join(QLatin1Char('|'));
    };
    pick(screen(), kSiti);
    QVERIFY(detailsShown(screen()));
    QCOMPARE(details(), QStringLiteral("11/12/2026|14:00|K_4455667|012-3456789|Single Room|102|RM 80.00"));
    pick(screen(), kRajesh); // a booking: its arrival, no time and nothing paid
    QCOMPARE(details(), QStringLiteral("20/12/2026||770707-07-7077|016-2223333|Double Room|201|"));
}

void TestSearchGuest::manyMatches_theLatestListedAndTheScreenSaysMoreMatched()
{
    // Adds 200 bookings, W1 to W200, all dated 2026-11-01, earlier than the three seeded guests,
    // for 203 matches in all.
    TestDatabase::exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                      "INSERT INTO Reservation_Table (DOChkIn, GUID, Name, RoomType, RoomNo) "
                                      "SELECT '2026-11-01', 'W' || i, 'Walk-in ' || i, 'Single Room', '105' FROM n"));
    click(screen(), "Command1");
    const QStringList names = listedNames(screen());
    // The list stops at 200; listed latest first, the three seeded guests lead and the other 197
    // places go to the walk-ins.
    QCOMPARE(names.size(), 200);
    QCOMPARE(names.mid(0, 3), (QStringList { kRajesh, kTan, kSiti }));
    QCOMPARE(caption(screen(), "lblcount"),
        QStringLiteral("More than 200 guests match; the latest 200 are listed. Type more of the name, IC number or "
                       "phone to find the others."));
    searchFor(screen(), QStringLiteral("Walk-in 19")); // 19 and 190 to 199
    // Eleven matches are under the cap, so the ordinary count caption comes back.
    QCOMPARE(listedNames(screen()).size(), 11);
    QCOMPARE(caption(screen(), "lblcount"), QStringLiteral("Total Matches found 11"));
}

void TestSearchGuest::lockedFile_reportedAndNothingListed()
{
    // The lock is an SQLite file lock, so the test only runs against a file database.
    if (TestDatabase::onServer())
        QSKIP("a file lock is SQLite's");
    click(screen(), "Command1");
    pick(screen(), kTan);
    {
        // The lock is held only while the search runs and is released at the end of this block.
        FileLock lock(m_db->filePath());
        searchFor(screen(), QStringLiteral("Tan"));
    }
    QCOMPARE(Messages::shown().size(), 1);
    // The message starts with the screen's own wording and carries the database's "locked" error.
    QVERIFY2(Messages::last().text.startsWith(QStringLiteral("The guests could not be read: ")),
        qPrintable(Messages::last().text));
    QVERIFY2(Messages::last().text.contains(QStringLiteral("locked")), qPrintable(Messages::last().text));
    QVERIFY(listed(screen()).isEmpty());
    QVERIFY(!detailsShown(screen()));
}

void TestSearchGuest::open_whatEndedSinceTheSearch_isReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ending"); // what another desk, or an earlier version, did meanwhile
    QTest::addColumn<QString>("message");
    // Each row lists a guest, then removes the record behind that entry after the listing was
    // made.
    QTest::newRow("checked out") << kTan << "DELETE FROM CheckIn_Table"
                                 << "The guest 900101-10-1234 is no longer in house.";
    QTest::newRow("reservation ended") << kRajesh << "DELETE FROM Reservation_Table"
                                       << "The reservation is no longer open.";
    // Emptying Folio_Table leaves Siti's departed stay with no folio to open.
    QTest::newRow("left before folios were kept") << kSiti << "DELETE FROM Folio_Table"
                                                  << "No folio is kept for the stay of K_4455667 that began on "
                                                     "11/12/2026.";
}

void TestSearchGuest::open_whatEndedSinceTheSearch_isReported()
{
    QFETCH(QString, name);
    QFETCH(QString, ending);
    QFETCH(QString, message);
    click(screen(), "Command1");
    pick(screen(), name);
    // The record goes after the guest is picked, so the list still shows what no longer exists.
    TestDatabase::exec(ending);
    click(screen(), "cmdOpen");
    QCOMPARE(Messages::last().text, message);
    // A failed open loads no other screen; for the booking row this means no reservation screen.
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmreservations")));
}

// Each kind of guest opens what the desk works on for them, each screen shown through the real
// modal loop on top of the search, which stays as it was.
void TestSearchGuest::realModal_opensTheStayTheBookingAndTheDepartedGuestsFolio()
{
    // The non-modal search loaded by init is dropped so showModalWith shows its own instance.
    Forms::unload(kSearch);
    QStringList seen;
    // Prepares a check for the next screen shown: it notes "not shown" if that screen is missing
    // or hidden, otherwise records what `look` reads and closes the screen so the click that
    // opened it can return.
    const auto whileOpen = [&seen](const QString& name, std::function<void(QWidget*)> look) {
        whileShown([&seen, name, look] {
            QWidget* opened = Forms::find(name);
            if (!opened || !opened->isVisible()) {
                seen << name + QStringLiteral(" not shown");
                return;
            }
            look(opened);
            opened->close();
        });
    };
    showModalWith(kSearch, [&] {
        // "a" matches all three guests.
        searchFor(screen(), QStringLiteral("a"));

        pick(screen(), kTan);
        whileOpen(QStringLiteral("frmEditGuest"), [&seen](QWidget* editing) {
            seen << control<QComboBox>(editing, "cboGuID")->currentText() << text(editing, "txtname");
        });
        // An in-house guest opens the stay on frmEditGuest, with the guest's ID chosen.
        click(screen(), "cmdOpen");

        pick(screen(), kRajesh);
        whileOpen(QStringLiteral("frmreservations"),
            [&seen](QWidget* booking) { seen << caption(booking, "lblConfirmation") << text(booking, "txtname"); });
        // Return in the list opens the picked guest just like cmdOpen, here the booking.
        QTest::keyClick(foundList(screen()), Qt::Key_Return);

        pick(screen(), kSiti);
        whileOpen(QStringLiteral("frmFolio"), [&seen](QWidget* folio) {
            seen << control<QComboBox>(folio, "cboFolioStay")->currentText()
                 << control<QTableWidget>(folio, "grdFolio")->item(0, 1)->text();
        });
        // A departed guest opens the folio of that stay, its first line for the night of 11/12 in
        // room 102.
        click(screen(), "cmdOpen");

        // The list read after the three screens closed shows the search kept its entries.
        seen << listedNames(screen()).join(QLatin1Char(','));
        // Cancel closes the modal search, which is then no longer loaded.
        click(screen(), "cmdCancel");
    });
    QCOMPARE(seen,
        (QStringList { "900101-10-1234", kTan, "Confirmation 000001", kRajesh,
            "K_4455667  Siti Aminah binti Yusof  Room 102  (checked out 12/12/2026)", "Room 102, night of 11/12/2026",
            kRajesh + "," + kTan + "," + kSiti }));
    QVERIFY(!Forms::isLoaded(kSearch));
    // Opening all three screens raised no message box.
    QVERIFY(Messages::shown().isEmpty());
}

QTEST_MAIN(TestSearchGuest)
#include "test_searchguest.moc"
