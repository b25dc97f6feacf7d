#include "data/database.h"
#include "frontdesk/frontdeskscreens.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QGroupBox>
#include <QListWidget>
#include <QTimer>

#include <memory>

using namespace ScreenHelpers;

namespace
{

void addStay(const QString& guestId, const QString& name, const QString& city = QStringLiteral("Cork"),
    const QString& roomNo = QStringLiteral("101"))
{
    TestDatabase::exec(
        QStringLiteral("INSERT INTO CheckIn_Table VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { QDate(2026, 8, 8), guestId, name, "1 Quay St", city, "Munster", "Ireland", QTime(18, 5, 0), "Acme", "Chef",
            "555", "Single Room", roomNo, 80, 0, "Day", QDate(2026, 8, 10), 0 });
}

QStringList listed(QWidget* screen)
{
    auto* list = control<QListWidget>(screen, "lstGuestName");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

void pick(QWidget* screen, const QString& name)
{
    auto* list = control<QListWidget>(screen, "lstGuestName");
    const auto found = list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("%s is not listed", qPrintable(name));
    list->setCurrentItem(found.first());
}

bool detailsShown(QWidget* screen) { return !control<QGroupBox>(screen, "fraDetails")->isHidden(); }

} // namespace

class TestSearchGuest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFrontdeskScreens(); }
    void init();
    void cleanup() { m_db.reset(); }

    void load_showsNothingFound();
    void go_listsNamesOrIdsBeginningWithTheText_data();
    void go_listsNamesOrIdsBeginningWithTheText();
    void go_emptyText_isRefused();
    void viewAll_twice_listsEveryStayOnce();
    void pick_showsTheLaterStayOfTheNameAsStoredNow();
    void pick_nameNoLongerInHouse_showsNoOtherGuest();
    void pick_lockedFile_reportedAndNoDetailsShown();
    void pick_unnamedStayNeverPriced_shownWithoutAdvance();
    void realModal_viewAllThenGo();

private:
    QWidget* screen() const { return Forms::find(QStringLiteral("frmSearchGuest")); }
    void reopen();

    std::unique_ptr<TestDatabase> m_db;
};

void TestSearchGuest::init()
{
    m_db = std::make_unique<TestDatabase>();
    addStay(QStringLiteral("AB-77"), QStringLiteral("Abigail"));
    addStay(QStringLiteral("X1"), QStringLiteral("Carl"));
    addStay(QStringLiteral("AB12"), QStringLiteral("Dora"));
    addStay(QStringLiteral("Q9"), QStringLiteral("O'Brien"));
    addStay(QStringLiteral("Z5"), QStringLiteral("Abe_Lincoln"));
    reopen();
}

void TestSearchGuest::reopen()
{
    Forms::unload(QStringLiteral("frmSearchGuest"));
    QVERIFY(Forms::load(QStringLiteral("frmSearchGuest")));
}

void TestSearchGuest::load_showsNothingFound()
{
    QCOMPARE(screen()->windowTitle(), QStringLiteral("Searching The Guest"));
    QCOMPARE(caption(screen(), "lblTitle"), QStringLiteral("Searching The Guests"));
    QVERIFY(listed(screen()).isEmpty());
    QVERIFY(caption(screen(), "lblcount").isEmpty());
    QVERIFY(!detailsShown(screen()));
}

void TestSearchGuest::go_listsNamesOrIdsBeginningWithTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    // Abigail's name and ID both begin with "ab"; she is listed once.
    QTest::newRow("name or ID start, any case") << "ab" << QStringList({ "Abigail", "Dora", "Abe_Lincoln" });
    QTest::newRow("ID start") << "X" << QStringList({ "Carl" });
    QTest::newRow("typed % matches any run") << "%b" << QStringList({ "Abigail", "Dora", "O'Brien", "Abe_Lincoln" });
    QTest::newRow("typed _ matches any one character") << "A_e" << QStringList({ "Abe_Lincoln" });
    QTest::newRow("a quote is searched as typed") << "O'B" << QStringList({ "O'Brien" });
    QTest::newRow("no match") << "Zed" << QStringList();
}

void TestSearchGuest::go_listsNamesOrIdsBeginningWithTheText()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    click(screen(), "Command1");
    pick(screen(), QStringLiteral("Carl")); // the frame and the count of the last listing go
    type(screen(), "txtName", typed);
    click(screen(), "cmdGo");
    QCOMPARE(listed(screen()), names);
    QVERIFY(!detailsShown(screen()));
    if (names.isEmpty()) {
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, QStringLiteral("No Match Found"));
        QCOMPARE(Messages::last().title, QStringLiteral("Information"));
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
    pick(screen(), QStringLiteral("Carl"));
    click(screen(), "cmdGo");
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::last().text, QStringLiteral("Enter the name or IC Number"));
    QCOMPARE(Messages::last().title, QStringLiteral("Error"));
    QCOMPARE(Messages::last().icon, QMessageBox::Critical);
    QVERIFY(listed(screen()).isEmpty());
    QVERIFY(!detailsShown(screen()));
}

void TestSearchGuest::viewAll_twice_listsEveryStayOnce()
{
    const QStringList everyone { "Abigail", "Carl", "Dora", "O'Brien", "Abe_Lincoln" };
    click(screen(), "Command1");
    pick(screen(), QStringLiteral("Carl"));
    click(screen(), "Command1");
    QCOMPARE(listed(screen()), everyone);
    QCOMPARE(caption(screen(), "lblcount"), QStringLiteral("Total Matches found 5"));
    QVERIFY(detailsShown(screen())); // "View all" leaves the frame as it was
    TestDatabase::exec(QStringLiteral("DELETE FROM CheckIn_Table"));
    click(screen(), "Command1");
    QVERIFY(listed(screen()).isEmpty());
    QVERIFY(caption(screen(), "lblcount").isEmpty());
    QCOMPARE(Messages::last().text, QStringLiteral("No Match Found"));
}

// Two stays under one name: the later one in table order is shown, as the table holds it when
// picked, even when it was checked in after the screen opened.
void TestSearchGuest::pick_showsTheLaterStayOfTheNameAsStoredNow()
{
    addStay(QStringLiteral("C2"), QStringLiteral("Carl"), QStringLiteral("Kinsale"), QStringLiteral("204"));
    click(screen(), "Command1");
    QCOMPARE(listed(screen()).count(QStringLiteral("Carl")), 2);
    control<QListWidget>(screen(), "lstGuestName")->setCurrentRow(1);
    QVERIFY(detailsShown(screen()));
    const QStringList expected { "08/08/2026", "18:05:00", "C2", "1 Quay St", "Kinsale", "Munster", "Ireland", "Acme",
        "Chef", "555", "Single Room", "204", "80" };
    QStringList details;
    for (const char* box : { "Text13", "Text7", "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text8", "Text9",
             "Text10", "Text11", "Text12" }) {
        details << text(screen(), box);
        QVERIFY2(control<QLineEdit>(screen(), box)->isReadOnly(), box);
    }
    QCOMPARE(details, expected);
}

void TestSearchGuest::pick_nameNoLongerInHouse_showsNoOtherGuest()
{
    click(screen(), "Command1");
    pick(screen(), QStringLiteral("Carl"));
    QCOMPARE(text(screen(), "Text1"), QStringLiteral("X1"));
    TestDatabase::exec(QStringLiteral("DELETE FROM CheckIn_Table WHERE GuID = 'Q9'"));
    pick(screen(), QStringLiteral("O'Brien"));
    QVERIFY(detailsShown(screen()));
    QVERIFY(text(screen(), "Text1").isEmpty());
    QVERIFY(text(screen(), "Text3").isEmpty());
}

void TestSearchGuest::pick_lockedFile_reportedAndNoDetailsShown()
{
    click(screen(), "Command1");
    pick(screen(), QStringLiteral("Carl"));
    {
        FileLock lock(m_db->filePath());
        pick(screen(), QStringLiteral("Dora"));
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY2(Messages::last().text.startsWith(QStringLiteral("The guests in house could not be read: ")),
            qPrintable(Messages::last().text));
        QVERIFY2(Messages::last().text.contains(QStringLiteral("locked")), qPrintable(Messages::last().text));
        QCOMPARE(Messages::last().icon, QMessageBox::Critical);
        QVERIFY(!detailsShown(screen()));
    }
    pick(screen(), QStringLiteral("O'Brien"));
    QVERIFY(detailsShown(screen()));
    QCOMPARE(text(screen(), "Text1"), QStringLiteral("Q9"));
}

// Rows another program wrote: no name (listed as an empty line) and no advance.
void TestSearchGuest::pick_unnamedStayNeverPriced_shownWithoutAdvance()
{
    TestDatabase::exec(QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, TOChk, RoomNo) VALUES "
                                      "('2026-08-09', 'N1', '07:00:00', '303')"));
    click(screen(), "Command1");
    control<QListWidget>(screen(), "lstGuestName")->setCurrentRow(5);
    QCOMPARE(text(screen(), "Text1"), QStringLiteral("N1"));
    QCOMPARE(text(screen(), "Text13"), QStringLiteral("09/08/2026"));
    QCOMPARE(text(screen(), "Text11"), QStringLiteral("303"));
    QCOMPARE(text(screen(), "Text12"), QString());
}

void TestSearchGuest::realModal_viewAllThenGo()
{
    Forms::setModalBlocking(true);
    QStringList seen;
    QTimer::singleShot(0, [&] {
        click(screen(), "Command1");
        seen << caption(screen(), "lblcount");
        type(screen(), "txtName", QStringLiteral("Ca"));
        click(screen(), "cmdGo");
        seen << listed(screen()) << caption(screen(), "lblcount");
        pick(screen(), QStringLiteral("Carl"));
        seen << text(screen(), "Text1");
        click(screen(), "cmdCancel");
    });
    Forms::showModal(QStringLiteral("frmSearchGuest"));
    processDeletes();
    QCOMPARE(seen, QStringList({ "Total Matches found 5", "Carl", "Total Matches found 1", "X1" }));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmSearchGuest")));
}

QTEST_MAIN(TestSearchGuest)
#include "test_searchguest.moc"
