// Several desks on one database. Each desk is this program started again as a worker process
// ("--desk"), with a connection of its own, running the real store functions; the test reads what
// they stored and what each reported.
#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"
#include "frontdesk/frontdeskscreens.h"
#include "frontdesk/staystore.h"
#include "screenhelpers.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>

#include <iostream>
#include <memory>
#include <vector>

using namespace ScreenHelpers;

namespace
{

const QDateTime kMoment(QDate(2026, 12, 13), QTime(10, 30));
constexpr int kGuests = 100; // 100 check-ins; every check-out is tried by both desks
constexpr int kRooms = 10;

QString guestId(int i) { return QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')); }
int advanceOf(int i) { return 100 + i; }

StayStore::CheckInRequest checkInRequest(int i)
{
    StayStore::CheckInRequest in;
    in.date = kMoment.date();
    in.time = kMoment.time();
    in.guest.id = guestId(i);
    in.guest.name = QStringLiteral("Guest ") + guestId(i);
    in.roomType = QStringLiteral("Single Room");
    in.roomNo = QString::number(101 + i % kRooms);
    in.advance = Money::fromRinggit(advanceOf(i));
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = kMoment.date().addDays(1);
    return in;
}

StayStore::CheckOutRequest checkOutRequest(const StayStore::Stay& stay)
{
    StayStore::CheckOutRequest out;
    out.date = kMoment.date();
    out.time = kMoment.time();
    out.stay = stay;
    // The balance as the screen shows it, settled in cash.
    const auto plan = StayStore::planCheckOut(stay, Clock::now());
    out.balanceShown = plan ? plan->balance() : Money();
    out.settled = plan ? std::max(plan->balance(), -plan->balance()) : Money();
    out.payMethod = QStringLiteral("Cash");
    return out;
}

// ---- the desk: what one worker process does ---------------------------------------------------

void report(const QString& line)
{
    std::cout << line.toStdString() << std::endl; // one line at a time, flushed
}

// "out G012 ok", "out G012 gone <reason>" (another desk was first) or "out G012 failed <reason>".
void tryCheckOut(const StayStore::Stay& stay)
{
    QString error;
    const QString head = QStringLiteral("out ") + stay.guest.id;
    if (StayStore::checkOut(checkOutRequest(stay), &error))
        report(head + QStringLiteral(" ok"));
    else if (error.contains(QLatin1String("no longer in house")))
        report(head + QStringLiteral(" gone ") + error);
    else
        report(head + QStringLiteral(" failed ") + error);
}

// Looks the guest up and checks the stay out; nothing when the guest is not in house (not in yet,
// or already out).
void checkOutIfIn(int i)
{
    QString error;
    const auto stay = StayStore::findStay(guestId(i), &error);
    if (!error.isEmpty())
        report(QStringLiteral("out %1 failed %2").arg(guestId(i), error));
    else if (stay)
        tryCheckOut(*stay);
}

// Desk d checks in every second guest; after each, it checks out the guests both desks are due to
// leave by then, so every check-out is tried by both desks at about the same time. At the end it
// checks out whoever is still in.
void runStays(int desk)
{
    for (int i = desk; i < kGuests; i += 2) {
        QString error;
        if (StayStore::checkIn(checkInRequest(i), &error))
            report(QStringLiteral("in %1 ok").arg(guestId(i)));
        else
            report(QStringLiteral("in %1 failed %2").arg(guestId(i), error));
        for (int j = i - 4; j <= i - 3; ++j)
            if (j >= 0)
                checkOutIfIn(j);
    }
    for (int j = 0; j < kGuests; ++j)
        checkOutIfIn(j);
}

// Reads the guest's stay, says so, waits for the word, then checks it out.
void runRace(const QString& guest)
{
    QString error;
    const auto stay = StayStore::findStay(guest, &error);
    if (!stay) {
        report(QStringLiteral("out %1 failed not found %2").arg(guest, error));
        return;
    }
    report(QStringLiteral("read"));
    std::string go;
    std::getline(std::cin, go);
    tryCheckOut(*stay);
}

int runDesk(const QStringList& args)
{
    Clock::setNow(kMoment);
    Session::setCurrentUser(QStringLiteral("DESK") + args.value(1));
    Session::setCurrentAccessType(QString::fromLatin1(Session::kFrontOffice));
    const QString attached = Database::attach(args.value(0));
    if (!attached.isEmpty()) {
        report(QStringLiteral("failed ") + attached);
        return 1;
    }
    Database::OpenDatabase();
    if (args.value(2) == QLatin1String("stays"))
        runStays(args.value(1).toInt());
    else
        runRace(args.value(3));
    Database::detach();
    return 0;
}

// ---- the test's side ------------------------------------------------------------------------

// A desk of its own clerk, whose Front Office account is made here.
std::unique_ptr<QProcess> startDesk(const QString& database, int desk, const QStringList& work)
{
    const QString clerk = QStringLiteral("DESK%1").arg(desk);
    TestDatabase::addUser(clerk, clerk, QStringLiteral("pw"), QString::fromLatin1(Session::kFrontOffice));
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QCoreApplication::applicationFilePath(),
        QStringList { QStringLiteral("--desk"), database, QString::number(desk) } + work);
    return process;
}

QStringList outputOf(QProcess& process)
{
    if (!process.waitForFinished(120000))
        qWarning("a desk did not finish in time");
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool waitForLine(QProcess& process, const QByteArray& line)
{
    while (process.waitForReadyRead(30000))
        if (process.readLine().trimmed() == line)
            return true;
    return false;
}

double sumOf(const QString& sql) { return TestDatabase::scalar(sql).toDouble(); }

} // namespace

class TestConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFrontdeskScreens(); }

    void twoDesks_interleavedCheckInsAndCheckOuts_eachStayStoredAndArchivedOnce();
    void twoDesks_checkOutSameGuest_oneWinsOtherToldGuestIsGone();
    void checkOutScreen_guestCheckedOutElsewhere_toldNoLongerInHouseAndNothingWritten();
};

void TestConcurrency::twoDesks_interleavedCheckInsAndCheckOuts_eachStayStoredAndArchivedOnce()
{
    TestDatabase db(kMoment);
    const QStringList work { QStringLiteral("stays") };
    auto first = startDesk(db.filePath(), 0, work);
    auto second = startDesk(db.filePath(), 1, work);
    const QStringList lines = outputOf(*first) + outputOf(*second);
    QCOMPARE(first->exitCode(), 0);
    QCOMPARE(second->exitCode(), 0);

    // Every failure a desk met is one it was told about, and the only kind expected is arriving
    // second at a check-out.
    QStringList checkedIn, checkedOut, unexpected;
    for (const QString& line : lines) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.value(0) == QLatin1String("in") && words.value(2) == QLatin1String("ok"))
            checkedIn << words[1];
        else if (words.value(0) == QLatin1String("out") && words.value(2) == QLatin1String("ok"))
            checkedOut << words[1];
        else if (words.value(2) != QLatin1String("gone"))
            unexpected << line;
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
    QCOMPARE(checkedIn.size(), kGuests);
    QCOMPARE(checkedOut.size(), kGuests); // one desk won each check-out
    QCOMPARE(QSet<QString>(checkedOut.begin(), checkedOut.end()).size(), kGuests);

    const double advances = kGuests * 100 + kGuests * (kGuests - 1) / 2;
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table")), kGuests);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT count(DISTINCT GuID) FROM CheckOut_Table")).toInt(), kGuests);
    QCOMPARE(sumOf(QStringLiteral("SELECT sum(Advance) FROM CheckOut_Table")), advances);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_Cust_Info")), kGuests);
    // Paid and booked at check-in: the check-out books nothing more.
    const QString where = QStringLiteral(" FROM tbl_accounts WHERE purpose = 'Checked In'");
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT count(*)") + where).toInt(), kGuests);
    QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT count(DISTINCT name)") + where).toInt(), kGuests);
    QCOMPARE(sumOf(QStringLiteral("SELECT sum(amount)") + where), advances);
    QCOMPARE(TestDatabase::count(QStringLiteral("tbl_accounts"), QStringLiteral("purpose = 'Pay at Checkout'")), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("Activity = 'Check Out'")), kGuests);
}

void TestConcurrency::twoDesks_checkOutSameGuest_oneWinsOtherToldGuestIsGone()
{
    TestDatabase db(kMoment);
    QString error;
    QVERIFY2(StayStore::checkIn(checkInRequest(7), &error), qPrintable(error));

    const QStringList work { QStringLiteral("race"), guestId(7) };
    auto first = startDesk(db.filePath(), 0, work);
    auto second = startDesk(db.filePath(), 1, work);
    QVERIFY(waitForLine(*first, "read"));
    QVERIFY(waitForLine(*second, "read"));
    {
        // A third connection keeps the stay's row changed, uncommitted, until both desks are on
        // their way: they meet at whatever their writes wait for.
        db.openSecondConnection(QStringLiteral("holder"));
        QSqlDatabase holder = QSqlDatabase::database(QStringLiteral("holder"));
        QVERIFY(holder.transaction());
        QSqlQuery touch(holder);
        touch.prepare(QStringLiteral("UPDATE CheckIn_Table SET Name = Name WHERE GuID = ?"));
        touch.addBindValue(guestId(7));
        QVERIFY(touch.exec());
        first->write("go\n");
        second->write("go\n");
        QTest::qWait(500);
        holder.rollback();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QStringList outcomes = outputOf(*first) + outputOf(*second);
    outcomes.sort();
    QCOMPARE(outcomes.size(), 2);
    QCOMPARE(outcomes[0],
        QStringLiteral("out G007 gone The guest G007 is no longer in house: another desk has checked this stay out."));
    QCOMPARE(outcomes[1], QStringLiteral("out G007 ok"));

    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("userlog_Table"), QStringLiteral("Activity = 'Check Out'")), 1);
}

void TestConcurrency::checkOutScreen_guestCheckedOutElsewhere_toldNoLongerInHouseAndNothingWritten()
{
    TestDatabase db(kMoment);
    QString error;
    QVERIFY2(StayStore::checkIn(checkInRequest(3), &error), qPrintable(error));
    QWidget* checkOut = Forms::load(QStringLiteral("frmCheckOut"));
    choose(checkOut, "cboGuID", guestId(3));
    QCOMPARE(text(checkOut, "txtname"), QStringLiteral("Guest G003"));

    // Another desk checks the guest out, and checks the same ID in again, while this screen waits.
    QVERIFY2(StayStore::checkOut(checkOutRequest(*StayStore::findStay(guestId(3))), &error), qPrintable(error));
    StayStore::CheckInRequest again = checkInRequest(3);
    again.time = kMoment.time().addSecs(60);
    QVERIFY2(StayStore::checkIn(again, &error), qPrintable(error));

    choose(checkOut, "cboSettleMethod", QStringLiteral("Cash"));
    Messages::queueAnswer(QMessageBox::Yes);
    click(checkOut, "cmdDelete");
    QCOMPARE(Messages::last().text,
        QStringLiteral("The guest was not checked out; nothing was saved.\n"
                       "The guest G003 is no longer in house: another desk has checked this stay out."));
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table")), 1);
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckIn_Table")), 1); // the new stay is kept
    QCOMPARE(TestDatabase::count(QStringLiteral("CheckOut_Table"), QStringLiteral("GuID = 'G003'")), 1);
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--desk") == 0) {
        QCoreApplication app(argc, argv);
        return runDesk(app.arguments().mid(2));
    }
    QApplication app(argc, argv);
    TestConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_concurrency.moc"
