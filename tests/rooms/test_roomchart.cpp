/*
 * Drives the Room Chart screen against a fresh test database for each case, reading its model,
 * view and labels. It covers the default fourteen-day span from the test's today, and stays,
 * reservations and their overlaps shown as coloured bars with tooltips and spoken text. It also
 * covers keyboard paging, removed rooms, CSV export, the cell menu and closing the modal form.
 * Fixtures from ClaimFixtures put stays and reservations into the tables before a chart is built,
 * because the chart reads them as it opens. kindAt and chartFrom read the cell kind the model
 * reports and the first date shown.
 */
#include "claimfixtures.h"
#include "data/formats.h"
#include "rooms/roomchart.h"
#include "rooms/roomchartmodel.h"
#include "rooms/roomscreenparts.h"
#include "rooms/roomsscreens.h"
#include "testdatabase.h"
#include "toolkit/filedialogs.h"
#include "toolkit/forms.h"
#include "toolkit/liveview.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace ClaimFixtures;

namespace
{

// The date the chart opens on in these tests; every expected header and column is counted from it.
const QDate kToday(2026, 12, 13);

QString kindAt(const RoomChartModel* model, int row, int column)
{
    return model->data(model->index(row, column), RoomChartModel::KindRole).toString();
}

QDate chartFrom(const RoomChart& chart) { return chart.findChild<QDateEdit*>("dtpChartFrom")->date(); }

} // namespace

class TestRoomChart : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the cases, so each case finds the rooms screens registered.
    void initTestCase() { registerRoomsScreens(); }

    void opening_showsTwoWeeksFromTodayGroupedByType()
    {
        TestDatabase db;
        RoomChart chart;
        QCOMPARE(chart.windowTitle(), QStringLiteral("Room Chart"));
        QCOMPARE(chartFrom(chart), kToday);
        QCOMPARE(chart.findChild<QComboBox*>("cboChartDays")->currentText(), QStringLiteral("14"));
        const RoomChartModel* model = chart.model();
        // Fourteen columns, one per day starting today; the first header adds Today under the
        // date.
        QCOMPARE(model->columnCount(), 14);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("13/12/2026\nToday"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("14/12/2026"));
        QCOMPARE(model->rowCount(), 15 + 4); // the starter rooms under their four types
        QCOMPARE(kindAt(model, 0, 0), QStringLiteral("group"));
        QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("3 Bed Room"));
        // A group row's single cell spans the whole visible range.
        QCOMPARE(chart.view()->columnSpan(0, 0), 14);
        QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("301"));
        // The today column is tinted for a free room, while a free cell on another day has no
        // background at all.
        QCOMPARE(model->data(model->index(1, 0), Qt::BackgroundRole).value<QColor>(), RoomChartModel::todayColour());
        QVERIFY(!model->data(model->index(1, 1), Qt::BackgroundRole).isValid());
        // The selection starts on the first room on today, and the details label describes that
        // cell.
        QCOMPARE(chart.view()->currentIndex(), model->index(1, 0));
        QCOMPARE(chart.findChild<QLabel*>("lblChartDetails")->text(),
            QStringLiteral("Room 301 (3 Bed Room)\nFree on 13/12/2026"));
    }

    // A guest's name is shown as typed: markup in it is text, in the tooltip and the details alike.
    void guestNameWithMarkup_shownAsText()
    {
        TestDatabase db;
        addStay("201", "2026-12-12", "2026-12-15", "<b>Amir</b> & co");
        RoomChart chart;
        const RoomChartModel* model = chart.model();
        const int row = model->rowOf("201");
        // The tooltip is HTML, so the name's angle brackets and ampersand are escaped. The details
        // label is set to plain text so it shows the name unchanged.
        QCOMPARE(model->data(model->index(row, 0), Qt::ToolTipRole).toString(),
            QStringLiteral("<p>&lt;b&gt;Amir&lt;/b&gt; &amp; co (in house 12/12/2026 to 15/12/2026)</p>"));
        QCOMPARE(chart.findChild<QLabel*>("lblChartDetails")->textFormat(), Qt::PlainText);
    }

    void bars_stayReservationAndConflict_inTheirColoursWithDetails()
    {
        TestDatabase db;
        addStay("201", "2026-12-12", "2026-12-15", "Amir Hassan");
        addReservation("201", "2026-12-14", "2026-12-17", "Lee Ho");
        RoomChart chart;
        const RoomChartModel* model = chart.model();
        const int row = model->rowOf("201");
        // The stay runs from 12 to 15 December and the reservation from 14 to 17, with the chart
        // starting on the 13th. Column 0 is the stay alone. Column 1 is the 14th, when both hold
        // the room. Column 2 is the 15th, the stay's departure, with the reservation alone. Column
        // 4 is the 17th, the reservation's departure, and is free.
        QCOMPARE(kindAt(model, row, 0), QStringLiteral("stay"));
        QCOMPARE(kindAt(model, row, 1), QStringLiteral("conflict"));
        QCOMPARE(kindAt(model, row, 2), QStringLiteral("reservation"));
        QCOMPARE(kindAt(model, row, 4), QString());
        // Each kind starts its text with its own symbol, so the bars differ without colour, and a
        // conflict names both guests.
        QCOMPARE(model->data(model->index(row, 0)).toString(), QStringLiteral("\u25A0 Amir Hassan"));
        QCOMPARE(model->data(model->index(row, 1)).toString(), QStringLiteral("\u203C Amir Hassan / Lee Ho"));
        QCOMPARE(model->data(model->index(row, 2)).toString(), QStringLiteral("\u25A1 Lee Ho"));
        // What a screen reader says for each cell.
        const auto spoken = [&](int column) { return model->data(model->index(row, column), Qt::AccessibleTextRole); };
        QCOMPARE(spoken(0).toString(), QStringLiteral("Room 201, 13/12/2026: in house, Amir Hassan"));
        QCOMPARE(spoken(1).toString(),
            QStringLiteral("Room 201, 14/12/2026: conflict: Amir Hassan (in house 12/12/2026 to 15/12/2026) and "
                           "Lee Ho (reserved 14/12/2026 to 17/12/2026)"));
        QCOMPARE(spoken(2).toString(), QStringLiteral("Room 201, 15/12/2026: reserved, Lee Ho"));
        QCOMPARE(spoken(4).toString(), QStringLiteral("Room 201, 17/12/2026: free"));
        QCOMPARE(model->data(model->index(row, 1), Qt::ToolTipRole).toString(),
            QStringLiteral("<p>Conflict on 14/12/2026: Amir Hassan (in house 12/12/2026 to 15/12/2026) and "
                           "Lee Ho (reserved 14/12/2026 to 17/12/2026)</p>"));
        // Each kind's cell must take its background and text colours from lookOf for that kind, at
        // the column found above for it.
        for (const QString kind : { "stay", "reservation", "conflict" }) {
            const int column = kind == QLatin1String("stay") ? 0 : kind == QLatin1String("conflict") ? 1 : 2;
            QCOMPARE(model->data(model->index(row, column), Qt::BackgroundRole).value<QColor>(),
                RoomChartModel::lookOf(kind).background);
            QCOMPARE(model->data(model->index(row, column), Qt::ForegroundRole).value<QColor>(),
                RoomChartModel::lookOf(kind).text);
        }
        QCOMPARE(chart.view()->columnSpan(row, 2), 2); // the reservation alone on the 15th and 16th

        // Selecting the reservation cell fills the details with that booking's guest, ID, dates,
        // room and phone.
        chart.view()->setCurrentIndex(model->index(row, 2));
        QCOMPARE(chart.findChild<QLabel*>("lblChartDetails")->text(),
            QStringLiteral("Reservation\nGuest: Lee Ho\nID: IC-Lee Ho\nDates: 14/12/2026 to 17/12/2026\n"
                           "Room: 201 (Double Room)\nPhone: 019-8765"));
    }

    void keyboard_pagesBySpanAndHomeReturnsToToday()
    {
        TestDatabase db;
        RoomChart chart;
        chart.show();
        QTableView* view = chart.view();
        // Right moves within the span. PageDown then moves the start by the span, 14 days, and
        // leaves the selected column where it was.
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->currentIndex().column(), 1);
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(chartFrom(chart), kToday.addDays(14));
        QCOMPARE(chart.model()->first(), kToday.addDays(14));
        QCOMPARE(view->currentIndex().column(), 1);
        QTest::keyClick(view, Qt::Key_PageUp);
        // Two PageUps from 27 December go back 28 days, to 29 November, which is 14 days before
        // today.
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(chartFrom(chart), kToday.addDays(-14));
        // Home returns the start to today and the selection to the first column.
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(chartFrom(chart), kToday);
        QCOMPARE(view->currentIndex().column(), 0);

        auto* days = chart.findChild<QComboBox*>("cboChartDays");
        // With a 62-day span, the model has 62 columns and PageDown moves the start 62 days.
        days->setCurrentIndex(days->findText("62"));
        QCOMPARE(chart.model()->columnCount(), 62);
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(chartFrom(chart), kToday.addDays(62));

        RoomChart again; // opens on the span last chosen, from today
        QCOMPARE(again.findChild<QComboBox*>("cboChartDays")->currentText(), QStringLiteral("62"));
        QCOMPARE(chartFrom(again), kToday);
    }

    void removedRoom_isShownInItsOwnGroup()
    {
        TestDatabase db;
        addStay("205", "2026-12-13", "2026-12-14", "Amir Hassan");
        // The room the stay is in no longer exists in Room_Table, so it cannot sit under its type.
        TestDatabase::exec("DELETE FROM Room_Table WHERE RoomNo = '205'");
        RoomChart chart;
        const RoomChartModel* model = chart.model();
        const int row = model->rowOf("205");
        // The room is the last row, with a Removed rooms group row just above it.
        QCOMPARE(row, model->rowCount() - 1);
        QVERIFY(model->isGroupRow(row - 1));
        QCOMPARE(model->data(model->index(row - 1, 0)).toString(), QStringLiteral("Removed rooms"));
        QCOMPARE(kindAt(model, row, 0), QStringLiteral("stay"));
    }

    void export_writesTheVisibleSpanAsCsv()
    {
        TestDatabase db;
        // A name holding a comma and an apostrophe, to check CSV quoting.
        addReservation("101", "2026-12-14", "2026-12-15", "O'Neil, Pat");
        RoomChart chart;
        auto* days = chart.findChild<QComboBox*>("cboChartDays");
        days->setCurrentIndex(days->findText("7"));
        const QString path = db.folder() + "/chart.csv";
        // The file dialog is answered in advance with this path, so clicking Export writes there
        // without asking.
        FileDialogs::setNextAnswer(path);
        chart.findChild<QPushButton*>("cmdExport")->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(3), QByteArray("\xEF\xBB\xBF")); // the byte-order mark
        // Splitting on newline leaves each line's carriage return in place. No group rows are
        // written: after the heading come only the 15 rooms.
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The heading names the two room columns and the seven dates of the chosen span in ISO
        // form.
        QCOMPARE(lines[0],
            QByteArray("Room type,Room No,2026-12-13,2026-12-14,2026-12-15,2026-12-16,2026-12-17,"
                       "2026-12-18,2026-12-19\r"));
        // The reservation fills only the 14th, because the booking leaves on the 15th. The name is
        // quoted for its comma, and the apostrophe is left as it is.
        QVERIFY(lines.contains("Single Room,101,,\"O'Neil, Pat\",,,,,\r"));
        QCOMPARE(lines.size(), 1 + 15 + 1); // heading, the rooms, the empty text after the last CRLF

        FileDialogs::setNextAnswer(QString()); // cancelled: nothing written, nothing said
        Messages::clearShown();
        chart.findChild<QPushButton*>("cmdExport")->click();
        QVERIFY(Messages::shown().isEmpty());
    }

    void cellMenu_actsOnTheStayItOpenedOnThoughTheChartIsReadAgain_data()
    {
        // Each row picks the menu entry chosen in the case below.
        QTest::addColumn<QString>("entry");
        QTest::newRow("guest folio") << "Guest Folio";
        QTest::newRow("edit the stay") << "Edit the stay of Amir Hassan";
    }

    // The chart is read again (its 20-second refresh) while the menu waits for a choice, and the
    // stay has meanwhile been checked out and another guest put in the room: the entry chosen
    // still opens the stay the menu was opened on.
    void cellMenu_actsOnTheStayItOpenedOnThoughTheChartIsReadAgain()
    {
        QFETCH(QString, entry);
        TestDatabase db;
        addStay("201", "2026-12-12", "2026-12-15", "Amir Hassan");
        QStringList opened;
        // The folio opener and the cell screens are replaced with recorders, so the case sees
        // which guest and stay each entry would open instead of a screen.
        RoomScreenParts::setStayFolioOpener([&opened](const QString& guestId, const QDate& checkedInOn) {
            opened << QStringLiteral("folio %1 %2").arg(guestId, Formats::isoDate(checkedInOn));
        });
        RoomChart::CellScreens screens;
        screens.editStay = [&opened](const QString& guestId) { opened << QStringLiteral("stay %1").arg(guestId); };
        RoomChart::setCellScreens(screens);
        // Puts back empty openers and screens when the case ends, even when a failed check returns
        // early.
        const auto forget = qScopeGuard([] {
            RoomScreenParts::setStayFolioOpener({});
            RoomChart::setCellScreens({});
        });

        RoomChart chart;
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QTableView* view = chart.view();
        // Column 1 is the 14th, inside Amir Hassan's stay of 12 to 15 December.
        const QModelIndex cell = chart.model()->index(chart.model()->rowOf("201"), 1);
        QStringList offered;
        // Runs once the event sent below has opened the menu. It records the entries, changes the
        // data under the menu, and then chooses.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu && menu->objectName() == QLatin1String("mnuChartCell"));
            for (QAction* action : menu->actions())
                offered << action->text();
            // The stay is replaced by Lee Ho's and the chart is reloaded at once instead of
            // waiting for its refresh, so the model now holds Lee Ho in that cell.
            TestDatabase::exec("DELETE FROM CheckIn_Table");
            addStay("201", "2026-12-13", "2026-12-16", "Lee Ho");
            chart.findChild<LiveView*>()->reloadNow();
            QCOMPARE(chart.model()->claimAt(cell)->name, QStringLiteral("Lee Ho"));
            for (QAction* action : menu->actions()) {
                if (action->text() == entry)
                    menu->setActiveAction(action);
            }
            // Return triggers the entry made active above.
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint at = view->visualRect(cell).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &click);

        // The entries were offered for Amir Hassan, and the one chosen still opens his stay, with
        // his check-in date of 12 December.
        QCOMPARE(offered, QStringList({ "Edit the stay of Amir Hassan", "Guest Folio" }));
        QCOMPARE(
            opened, QStringList { entry == "Guest Folio" ? "folio IC-Amir Hassan 2026-12-12" : "stay IC-Amir Hassan" });
    }

    void modal_escapeClosesTheChart()
    {
        TestDatabase db;
        // With modal blocking on, showModal below waits until the chart is closed, so this timer
        // runs while the chart is open and presses Escape.
        Forms::setModalBlocking(true);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QWidget* chart = Forms::find("frmRoomChart");
            shown = chart && chart->isVisible();
            QTest::keyClick(chart, Qt::Key_Escape);
        });
        Forms::showModal("frmRoomChart");
        Forms::setModalBlocking(false);
        // Runs any deferred deletions still pending before the chart is checked as no longer
        // loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(shown);
        QVERIFY(!Forms::isLoaded("frmRoomChart"));
    }
};

QTEST_MAIN(TestRoomChart)
#include "test_roomchart.moc"
