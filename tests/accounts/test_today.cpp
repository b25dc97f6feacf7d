/*
 * Tests the Today screen: the day's counts and guest lists, the month's room figures and occupancy
 * chart, export and printing of a list, and closing it when shown modally. Each test fills its own
 * TestDatabase through the ClaimFixtures helpers and addLedgerRow, builds the screen, and reads
 * its labels by object name and its lists through Today's list enum. Changing the date in
 * dtpTodayDay recomputes the lists and figures, and the screen opens on 13/12/2026.
 */
#include "../rooms/claimfixtures.h"
#include "accounts/accountsscreens.h"
#include "accounts/today.h"
#include "testdatabase.h"
#include "toolkit/filedialogs.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace ClaimFixtures;

namespace
{

QString figure(const Today& screen, const char* name) { return screen.findChild<QLabel*>(name)->text(); }

// Collects the text of one column, row by row in model order, so a comparison also checks the
// order of the list.
QStringList column(const QStandardItemModel* model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->item(row, column)->text();
    return texts;
}

// Every ledger row gets the reference 'REF' and the name 'Someone'; only the kind, date, purpose
// and amount vary.
void addLedgerRow(const QString& kind, const QString& date, const QString& purpose, double amount)
{
    TestDatabase::exec(
        "INSERT INTO tbl_accounts VALUES (?, 'REF', ?, 'Someone', ?, ?)", { kind, date, purpose, amount });
}

// Sunday 13 December 2026: one arrival, two stays in house (one due out today), one guest gone today,
// one earlier in the month, and the ledger's rows of the month and around it.
void fillTheHotel()
{
    addReservation("101", "2026-12-13", "2026-12-15", "Amir Hassan", "Single Room");
    addStay("201", "2026-12-11", "2026-12-13", "Lee Ho");
    addStay("202", "2026-12-12", "2026-12-16", "Siti Rahman");
    addCheckedOut("203", "2026-12-10", "2026-12-13", "Tan Wei");
    addCheckedOut("204", "2026-12-01", "2026-12-05", "Raj Nair");
    addLedgerRow("Income", "2026-12-11", "Checked In", 240);
    addLedgerRow("Income", "2026-12-13", "Pay at Checkout", 100);
    addLedgerRow("Expense", "2026-12-12", "Laundry", 50);
    // This row lies in November, outside the month, so December's room income is only 240 + 100 =
    // 340. The Laundry expense is not counted either.
    addLedgerRow("Income", "2026-11-30", "Checked In", 999);
}

} // namespace

class TestToday : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerAccountsScreens(); }

    void theDay_listsAndFigures()
    {
        TestDatabase db;
        fillTheHotel();
        Today screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral("Today"));
        QCOMPARE(screen.findChild<QDateEdit*>("dtpTodayDay")->date(), QDate(2026, 12, 13));
        // Arrivals: Amir Hassan. Departures: Lee Ho, due out, and Tan Wei, already gone.
        QCOMPARE(figure(screen, "lblArrivals"), QStringLiteral("1"));
        QCOMPARE(figure(screen, "lblDepartures"), QStringLiteral("2"));
        QCOMPARE(figure(screen, "lblInHouse"), QStringLiteral("2"));
        // Of the 15 rooms, 2 are in house and 101 is taken by today's arrival, which leaves 12
        // free. Occupancy is 2 / 15 = 13.3 %.
        QCOMPARE(figure(screen, "lblRoomsFree"), QStringLiteral("12"));
        QCOMPARE(figure(screen, "lblOccupancy"), QStringLiteral("13.3 %"));
        QVERIFY(!screen.findChild<QLabel*>("lblOccupancy")->toolTip().isEmpty());

        QCOMPARE(column(screen.listModel(Today::Arrivals), 2), QStringList { "Amir Hassan" });
        QCOMPARE(screen.listModel(Today::Arrivals)->item(0, 5)->text(), QStringLiteral("13/12/2026"));
        // Ordered by arrival: Tan Wei came on the 10th and Lee Ho on the 11th.
        QCOMPARE(column(screen.listModel(Today::Departures), 2), (QStringList { "Tan Wei", "Lee Ho" })); // by arrival
        QCOMPARE(column(screen.listModel(Today::Departures), 7), (QStringList { "Checked out", "In house" }));
        QCOMPARE(column(screen.listModel(Today::InHouse), 2), (QStringList { "Lee Ho", "Siti Rahman" }));
        QVERIFY(!column(screen.listModel(Today::RoomsFree), 0).contains("101"));
        QCOMPARE(screen.lists()->tabText(Today::Departures), QStringLiteral("Departures (2)"));
    }

    void movedGuest_listedInTheRoomOfEachNight()
    {
        TestDatabase db;
        // Moved from 102 to 203 this morning, and leaving today.
        addStay("203", "2026-12-11", "2026-12-13", "Lee Ho");
        // The nights of the 11th and 12th are charged to room 102 while the stay itself is in 203.
        // Each night's lists must therefore follow the room the night was charged to.
        chargeNights(addFolio("Lee Ho", "2026-12-11", "12:00:00"), { "2026-12-11@102", "2026-12-12@102" });
        Today screen;
        QCOMPARE(column(screen.listModel(Today::Departures), 0), QStringList { "203" });
        QCOMPARE(column(screen.listModel(Today::InHouse), 0), QStringList { "203" });
        // On the 12th the guest slept in 102, so 102 is occupied and 203 is free that night.
        screen.findChild<QDateEdit*>("dtpTodayDay")->setDate(QDate(2026, 12, 12));
        QCOMPARE(column(screen.listModel(Today::InHouse), 0), QStringList { "102" });
        QCOMPARE(column(screen.listModel(Today::InHouse), 1), QStringList { "Single Room" });
        QCOMPARE(column(screen.listModel(Today::InHouse), 5), QStringList { "11/12/2026" }); // the stay's arrival
        const QStringList free = column(screen.listModel(Today::RoomsFree), 0);
        QVERIFY(!free.contains("102"));
        QVERIFY(free.contains("203"));
    }

    void theMonth_nightsIncomeAdrRevparAndTheChart()
    {
        TestDatabase db;
        fillTheHotel();
        Today screen;
        // Nights: Lee Ho 11-13 (not yet checked out), Siti Rahman 12-15, Tan Wei 10-12, Raj Nair 1-4.
        QCOMPARE(figure(screen, "lblRoomNightsSold"), QStringLiteral("14"));
        QCOMPARE(figure(screen, "lblRoomIncome"), QStringLiteral("RM 340.00"));
        QCOMPARE(figure(screen, "lblADR"), QStringLiteral("RM 24.29"));
        QCOMPARE(figure(screen, "lblRevPAR"), QStringLiteral("RM 0.73")); // 340 / (15 rooms x 31 days)
        for (const char* name : { "lblRoomNightsSold", "lblRoomIncome", "lblADR", "lblRevPAR" })
            QVERIFY2(!screen.findChild<QLabel*>(name)->toolTip().isEmpty(), name);

        const auto* series = qobject_cast<QStackedBarSeries*>(screen.chart()->chart()->series().value(0));
        QVERIFY(series);
        // Two bar sets with one bar per day of December. The first set holds occupied rooms as a
        // percentage of 15, the second holds rooms that are only reserved.
        QCOMPARE(series->count(), 2);
        QCOMPARE(series->barSets()[0]->count(), 31);
        QCOMPARE(series->barSets()[0]->at(12), 200.0 / 15); // the 13th: rooms 201 and 202
        QCOMPARE(series->barSets()[0]->at(0), 100.0 / 15); // the 1st: room 204
        QCOMPARE(series->barSets()[1]->at(13), 100.0 / 15); // the 14th: room 101 reserved only

        // January 2027 has no nights sold, so the ADR shows "-" instead of dividing by zero.
        screen.findChild<QDateEdit*>("dtpTodayDay")->setDate(QDate(2027, 1, 3));
        QCOMPARE(figure(screen, "lblRoomNightsSold"), QStringLiteral("0"));
        QCOMPARE(figure(screen, "lblADR"), QStringLiteral("-"));
        QCOMPARE(figure(screen, "lblArrivals"), QStringLiteral("0"));
    }

    void lists_exportAsCsvAndPrint()
    {
        TestDatabase db;
        fillTheHotel();
        Today screen;
        screen.lists()->setCurrentIndex(Today::Departures);
        const QString path = db.folder() + "/departures.csv";
        // Supplies the path the save dialog would return, so the export runs without a dialog.
        FileDialogs::setNextAnswer(path);
        screen.findChild<QPushButton*>("cmdExportList")->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(3), QByteArray("\xEF\xBB\xBF")); // the byte-order mark
        // Only the chosen tab (Departures) is exported, with CRLF line ends, ISO dates and an
        // empty field for Tan Wei's missing phone.
        QCOMPARE(file.readAll(),
            QByteArray("Room No,Room Type,Name,IC Number,Phone Number,From,To,Status\r\n"
                       "203,Double Room,Tan Wei,IC-Tan Wei,,2026-12-10,2026-12-13,Checked out\r\n"
                       "201,Double Room,Lee Ho,IC-Lee Ho,012-3456,2026-12-11,2026-12-13,In house\r\n"));

        QVector<Printing::Job> printed;
        // Collects the print jobs instead of sending them to a printer. The job name combines the
        // tab and the day shown.
        Printing::setTestSink([&](const Printing::Job& job) { printed << job; });
        screen.findChild<QPushButton*>("cmdPrintList")->click();
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed[0].name, QStringLiteral("Departures on 13/12/2026"));
        QVERIFY(printed[0].text.contains("Tan Wei"));
    }

    void modal_closeEndsTheScreen()
    {
        TestDatabase db;
        Forms::setModalBlocking(true);
        bool shown = false;
        // Runs once showModal has shown the screen; the visibility is recorded here and checked
        // after showModal returns.
        QTimer::singleShot(0, [&] {
            QWidget* today = Forms::find("frmToday");
            shown = today && today->isVisible();
            today->findChild<QPushButton*>("cmdClose")->click();
        });
        Forms::showModal("frmToday");
        // Turns blocking off again so later tests are not affected, then runs the deferred deletes
        // so the closed screen counts as unloaded.
        Forms::setModalBlocking(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(shown);
        QVERIFY(!Forms::isLoaded("frmToday"));
    }
};

QTEST_MAIN(TestToday)
#include "test_today.moc"
