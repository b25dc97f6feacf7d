/*
 * Builds a large hotel into the attached database and times the room chart, the day screen, the
 * reservation list and the reads behind them. addHotel adds, in a single transaction, one room
 * type, 500 rooms, a guest in every third room and a chain of 40 bookings per room. run then
 * points the settings at a temporary file so the chart opens on 31 days. It runs repeat + 1
 * rounds, each creating, timing and deleting every screen. The samples of round 0 are dropped, and
 * the figures go back in a Result for the caller to print.
 */
#include "chartbench.h"

#include "benchtools.h"

#include "accounts/dayfigures.h"
#include "accounts/today.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/transaction.h"
#include "frontdesk/reservationlist.h"
#include "frontdesk/reservationlistmodel.h"
#include "rooms/occupancy.h"
#include "rooms/reservationbook.h"
#include "rooms/roomchart.h"
#include "rooms/roomchartmodel.h"
#include "settings/appsettings.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace ChartBench
{
namespace
{

// All added rooms share this type, which keeps them apart from the history's own rooms.
const QString kType = QStringLiteral("Chart Wing");
constexpr int kRooms = 500;
constexpr int kReservations = 20'000;
constexpr int kSpanDays = 31;

// Rooms are numbered from 7001: r = 0 gives "7001" and r = 499 gives "7500".
QString roomNumber(int r) { return QString::number(7001 + r); }

bool run(const QString& sql, const QVariantList& values, QString* error)
{
    return Database::execute(sql, values, error);
}

// 500 rooms, a guest in every third, and bookings of one to five nights spread over the next
// years so that each room is booked about a third of the nights.
QString addHotel()
{
    // Every insert goes through this one transaction; each early return skips the commit.
    Transaction transaction(Database::conn());
    if (!transaction.isActive())
        return transaction.beginError();
    QString error;
    const QDate today = Clock::today();
    if (!run(QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES (?, ?)"), { kType, 160 }, &error))
        return error;
    for (int r = 0; r < kRooms; ++r) {
        if (!run(QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES (?, ?)"), { kType, roomNumber(r) },
                &error))
            return error;
        // Only rooms with r divisible by 3 get a guest: 0, 3, …, 498, which is 167 of the 500.
        if (r % 3 != 0)
            continue;
        // The guest arrived 0 to 3 days ago and leaves 2 to 6 days after arriving. For r = 6:
        // arrival today − 2, checkout arrival + 3, so tomorrow.
        const QDate in = today.addDays(-(r % 4));
        if (!run(QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, TOChk, Phone, RoomType, RoomNo, "
                                "Advance, ExtraPerson, StayType, ChkOut, Hours) "
                                "VALUES (?, ?, ?, '14:00:00', '012-3456789', ?, ?, 160, 0, 'Day', ?, 0)"),
                { in, QStringLiteral("CW%1").arg(r), QStringLiteral("Guest CW%1").arg(r), kType, roomNumber(r),
                    in.addDays(2 + r % 5) },
                &error))
            return error;
    }
    // Per room a row of bookings: each starts a few days after the last one left.
    const int perRoom = kReservations / kRooms;
    // Each room gets 20,000 / 500 = 40 bookings, placed one after another so they never overlap
    // within a room.
    for (int r = 0; r < kRooms; ++r) {
        // The first booking of a room arrives 7 to 11 days from today, clear of the current
        // guests' stays.
        QDate arrival = today.addDays(7 + r % 5);
        for (int b = 0; b < perRoom; ++b) {
            // Stays run from 1 to 5 nights, about 3 on average.
            const int nights = 1 + (r + b) % 5;
            const QDate departure = arrival.addDays(nights);
            if (!run(QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, Address, City, "
                                    "State, Country, Company, Designation, Phone, RoomType, RoomNo, DOReserve) "
                                    "VALUES (?, ?, ?, ?, '1 Jalan Ampang', 'Kuala Lumpur', 'Wilayah Persekutuan', "
                                    "'Malaysia', '', '', '019-8765432', ?, ?, ?)"),
                    { arrival, departure, QStringLiteral("R%1-%2").arg(r).arg(b),
                        QStringLiteral("Booked Guest %1-%2").arg(r).arg(b), kType, roomNumber(r), today },
                    &error))
                return error;
            // The gap before the next arrival is 2 to 10 days, about 6 on average. With about 3
            // nights booked, each room is booked about a third of the nights. For r = 1, b = 0: 2
            // nights, then a gap of 2 + 7 % 9 = 9 days.
            arrival = departure.addDays(2 + (r * 7 + b) % 9);
        }
    }
    return transaction.commit(&error) ? QString() : error;
}

using BenchTools::Sample;
using BenchTools::timed;

void record(const Sample& sample, QVector<qint64>* wall, QVector<qint64>* cpu)
{
    *wall << sample.wall;
    *cpu << sample.cpu;
}

} // namespace

// On any setup error, the Result holds only the error text and the database is detached.
Result run(const QString& path, int repeat)
{
    Result result;
    if (const QString error = Database::attach(path); !error.isEmpty()) {
        result.error = error;
        return result;
    }
    if (const QString error = addHotel(); !error.isEmpty()) {
        result.error = QStringLiteral("the rooms and reservations could not be added: ") + error;
        Database::detach();
        return result;
    }
    {
        QSqlQuery count = Database::select(QStringLiteral("SELECT count(*) FROM Reservation_Table"));
        // Counts every reservation in the table, the history's own as well as the 20,000 added.
        result.reservations = count.next() ? count.value(0).toInt() : 0;
    }
    // The plans cover the same 31 days from today that the chart opens on.
    result.plans = Occupancy::queryPlans(Clock::today(), Clock::today().addDays(kSpanDays - 1));

    // The chart opens on the span last chosen: 31 days, kept in a settings file of the bench's own.
    QTemporaryDir settings;
    // The settings file lives in a directory that exists until run returns; it is released at the
    // end before that directory goes.
    AppSettings::useFile(settings.filePath(QStringLiteral("settings.ini")));
    AppSettings::setValue(QStringLiteral("RoomChartDays"), QString::number(kSpanDays));

    for (int i = 0; i <= repeat; ++i) { // the first round reads the file into the page cache: not counted
        Sample open;
        Sample move;
        {
            // Creation, show and first paint are timed together, as a clerk would wait for them.
            RoomChart* chart = nullptr;
            open = timed([&] {
                chart = new RoomChart;
                chart->show();
            });
            // Overwritten each round, so the Result keeps the last round's room count and span.
            result.rooms = chart->model()->rowCount();
            result.days = chart->model()->days();
            // Moves forward by one span, which is 31 days here.
            move = timed([&] { chart->moveBySpan(1); });
            delete chart;
        }
        Sample today;
        {
            Today* screen = nullptr;
            today = timed([&] {
                screen = new Today;
                screen->show();
            });
            delete screen;
        }
        // The first opening also numbers the 20,000 reservations booked without numbers: a step
        // taken once in a hotel's life, so the first round is not counted.
        Sample listOpen;
        Sample search;
        Sample filter;
        {
            ReservationList* list = nullptr;
            listOpen = timed([&] {
                list = new ReservationList;
                list->show();
            });
            result.listed = list->model()->rowCount();
            auto* find = list->findChild<QLineEdit*>(QStringLiteral("txtResFind"));
            auto* status = list->findChild<QComboBox*>(QStringLiteral("cboResStatus"));
            // The whole search text arrives in one setText, so one refresh of the list is timed.
            search = timed([&] { find->setText(QStringLiteral("guest 250-1")); });
            // Clearing the search and setting the status to All fall in one sample.
            filter = timed([&] {
                find->clear();
                status->setCurrentIndex(status->findText(QStringLiteral("All")));
            });
            delete list;
        }
        // The read alone, without a screen, so its share of the list's opening can be compared.
        const Sample read = timed([&] { ReservationBook::list(ReservationBook::Filter::Open); });
        const QDate first = Clock::today();
        const Sample plan = timed([&] { Occupancy::plan(first, kSpanDays); });
        const Sample day = timed([&] { DayFigures::dayAt(first); });
        const Sample month = timed([&] { DayFigures::monthOf(first); });
        // Round 0 is measured in full but recorded nowhere, along with the one-time numbering its
        // list opening does.
        if (i == 0)
            continue;
        record(open, &result.openWall, &result.openCpu);
        record(move, &result.moveWall, &result.moveCpu);
        record(today, &result.todayWall, &result.todayCpu);
        record(plan, &result.planWall, &result.planCpu);
        record(day, &result.dayWall, &result.dayCpu);
        record(month, &result.monthWall, &result.monthCpu);
        record(listOpen, &result.listWall, &result.listCpu);
        record(search, &result.searchWall, &result.searchCpu);
        record(filter, &result.filterWall, &result.filterCpu);
        record(read, &result.readWall, &result.readCpu);
    }
    // Points the settings back to their default before the temporary directory is removed.
    AppSettings::useFile({});
    Database::detach();
    return result;
}

} // namespace ChartBench
