/*
 * Seeds one room type with `rooms` rooms and times the current room status view over it. `run`
 * attaches the database, adds the rooms in one transaction, and shows the view once. It then fills
 * the view once untimed. After that, each repeat times `RoomStatus::roomStates` alone, then a full
 * `showRoomsOf` fill, wall and thread CPU. Once attach succeeds, every return detaches.
 */
#include "roomstatusbench.h"

#include "benchtools.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/transaction.h"
#include "rooms/currentroomstatus.h"
#include "rooms/roomstatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>

#include <algorithm>

namespace RoomStatusBench
{
namespace
{

// The one room type every bench room shares; the view is filled for it alone.
const QString kType = QStringLiteral("Bench Wing");

QString addRooms(int rooms)
{
    // All inserts run in one transaction; any failure returns its error before commit is reached.
    Transaction transaction(Database::conn());
    if (!transaction.isActive())
        return transaction.beginError();
    QString error;
    if (!Database::execute(
            QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES (?, ?)"), { kType, 150 }, &error))
        return error;
    const QString today = Formats::isoDate(Clock::today());
    for (int r = 0; r < rooms; ++r) {
        // Numbers run from 5001 up, so 4 rooms are 5001 to 5004.
        const QString number = QString::number(5001 + r);
        if (!Database::execute(
                QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES (?, ?)"), { kType, number }, &error))
            return error;
        // Only even `r` get a stay: for 5 rooms, r = 0, 2, 4 are checked in, three occupied.
        if (r % 2)
            continue;
        // The index is zero-padded to five digits: r = 42 gives BW00042.
        const QString guest = QStringLiteral("BW%1").arg(r, 5, 10, QLatin1Char('0'));
        if (!Database::execute(QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, TOChk, RoomType, RoomNo, "
                                              "Advance, ExtraPerson, StayType, ChkOut, Hours) "
                                              "VALUES (?, ?, ?, '14:00:00', ?, ?, 150, 0, 'Day', ?, 0)"),
                { today, guest, QStringLiteral("Guest ") + guest, kType, number,
                    Formats::isoDate(Clock::today().addDays(2)) },
                &error))
            return error;
    }
    return transaction.commit(&error) ? QString() : error;
}

} // namespace

Result run(const QString& path, int rooms, int repeat)
{
    Result result;
    if (const QString error = Database::attach(path); !error.isEmpty()) {
        result.error = error;
        return result;
    }
    if (const QString error = addRooms(rooms); !error.isEmpty()) {
        result.error = QStringLiteral("the rooms could not be added: ") + error;
        Database::detach();
        return result;
    }
    {
        CurrentRoomStatus view;
        view.show();
        QApplication::processEvents();
        view.showRoomsOf(kType); // the first fill reads the file into the page cache: not counted
        QApplication::processEvents();
        for (int i = 0; i < repeat; ++i) {
            QElapsedTimer timer;
            timer.start();
            const QVector<RoomStatus::RoomState> states = RoomStatus::roomStates(kType);
            result.statesWall << timer.nsecsElapsed();
            // Overwritten every repeat, so the counts come from the last run.
            result.rooms = int(states.size());
            result.occupied
                = int(std::count_if(states.begin(), states.end(), [](const auto& s) { return s.occupied; }));

            const qint64 cpuStart = BenchTools::threadCpuNs();
            timer.restart();
            view.showRoomsOf(kType);
            result.fillWall << timer.nsecsElapsed();
            result.fillCpu << BenchTools::threadCpuNs() - cpuStart;
            QApplication::processEvents(); // painting, between the timed fills
        }
        // Checked once after the loop; with `repeat` 0 it checks the untimed fill.
        if (view.grid()->rowCount() != rooms)
            result.error = QStringLiteral("the view shows %1 rooms, not %2").arg(view.grid()->rowCount()).arg(rooms);
    }
    Database::detach();
    return result;
}

} // namespace RoomStatusBench
