/*
 * Sets up a hotel of 500 rooms of one type in a new database and times the housekeeping screen on
 * it. `run` builds the file with `HistoryBuilder::buildFresh`, attaches it, and sets the session
 * to CHIEF with administrator access before `addHotel` writes anything, so every write and screen
 * load below runs as that user. `addHotel` writes rooms, in-house guests and today's arrivals in
 * one transaction, then sets housekeeping states through `HousekeepingStore` once that transaction
 * is committed. Each round times creating and showing a `Housekeeping` screen, then
 * `HousekeepingBoard::rows` on its own. The database is detached before its file is removed.
 */
#include "housekeepingbench.h"

#include "benchtools.h"
#include "historybuilder.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"
#include "data/transaction.h"
#include "rooms/housekeeping.h"
#include "rooms/housekeepingboard.h"
#include "rooms/housekeepingmodel.h"
#include "rooms/housekeepingstore.h"

#include <QDir>

namespace HousekeepingBench
{
namespace
{

constexpr int kRooms = 500;
const QString kType = QStringLiteral("Housekeeping Wing");

// Builds the floor as `1 + r / 50` followed by a two-digit position `r % 50 + 1`. For example r =
// 0 gives "101", r = 49 gives "150", r = 50 gives "201" and r = 499 gives "1050".
QString roomNumber(int r) { return QStringLiteral("%1%2").arg(1 + r / 50).arg(r % 50 + 1, 2, 10, QLatin1Char('0')); }

QString addHotel()
{
    // Every room, check-in and reservation row goes into this one transaction, and any failed
    // insert returns before `commit` is reached.
    Transaction transaction(Database::conn());
    if (!transaction.isActive())
        return transaction.beginError();
    QString error;
    const QDate today = Clock::today();
    // The starter rooms are numbered like these: they go, so each room is counted once.
    if (!Database::execute(QStringLiteral("DELETE FROM Room_Table"), {}, &error))
        return error;
    for (int r = 0; r < kRooms; ++r) {
        if (!Database::execute(QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES (?, ?)"),
                { kType, roomNumber(r) }, &error))
            return error;
        // Rooms with `r % 3 == 0` get a guest, which is 167 of the 500 (r = 0, 3, …, 498). The
        // arrival date is 0 to 3 days back, taken from `r % 4`. Inside this branch `r % 3` is 0,
        // so the check-out date is today for every guest.
        if (r % 3 == 0
            && !Database::execute(QStringLiteral("INSERT INTO CheckIn_Table (DOChk, GuID, Name, TOChk, RoomType, "
                                                 "RoomNo, Advance, ExtraPerson, StayType, ChkOut, Hours) "
                                                 "VALUES (?, ?, ?, '14:00:00', ?, ?, 160, 0, 'Day', ?, 0)"),
                { today.addDays(-(r % 4)), QStringLiteral("HK%1").arg(r), QStringLiteral("Guest HK%1").arg(r), kType,
                    roomNumber(r), today.addDays(r % 3) },
                &error))
            return error;
        // Rooms with `r % 7 == 1` get an arrival today that leaves in two days, which is 72 rooms
        // (r = 1, 8, …, 498). Some of them also hold a guest, for example r = 15.
        if (r % 7 == 1
            && !Database::execute(QStringLiteral("INSERT INTO Reservation_Table (DOChkIn, DOChkOut, GUID, Name, "
                                                 "RoomType, RoomNo, DOReserve) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                { today, today.addDays(2), QStringLiteral("HR%1").arg(r), QStringLiteral("Arriving HR%1").arg(r), kType,
                    roomNumber(r), today },
                &error))
            return error;
    }
    // The states are set only after the commit, through `HousekeepingStore`'s own calls, so the
    // rooms they name are already written.
    if (!transaction.commit(&error))
        return error;
    QStringList dirty;
    QStringList broken;
    // Even rooms get a state, 250 of them. Those with `r % 20 == 0` go out of order, which is 25
    // rooms (0, 20, …, 480). The other 225 are marked dirty.
    for (int r = 0; r < kRooms; r += 2)
        (r % 20 == 0 ? broken : dirty) << roomNumber(r);
    if (!HousekeepingStore::setState(dirty, HousekeepingStore::State::Dirty, &error))
        return error;
    if (!HousekeepingStore::setOutOfOrder(broken, { QStringLiteral("repainting"), today, today.addDays(3) }, &error))
        return error;
    return {};
}

void record(const BenchTools::Sample& sample, QVector<qint64>* wall, QVector<qint64>* cpu)
{
    *wall << sample.wall;
    *cpu << sample.cpu;
}

} // namespace

// Returns at the first failure with only `error` filled in. On success `rooms` holds the model's
// row count and each timing vector holds `repeat` samples.
Result run(const QString& folder, int repeat)
{
    Result result;
    const QString path = QDir(folder).filePath(QStringLiteral("housekeeping.db"));
    const HistoryBuilder::BuildResult built = HistoryBuilder::buildFresh(path);
    if (!built.ok()) {
        result.error = built.error;
        return result;
    }
    if (const QString error = Database::attach(path); !error.isEmpty()) {
        result.error = error;
        return result;
    }
    Session::setCurrentUser(QStringLiteral("CHIEF"));
    Session::setCurrentAccessType(QString::fromLatin1(Session::kAdministrator));
    if (const QString error = addHotel(); !error.isEmpty()) {
        result.error = QStringLiteral("the rooms could not be added: ") + error;
        Database::detach();
        return result;
    }
    // Runs `repeat + 1` rounds and drops round 0, so `repeat = 20` yields 20 samples per vector.
    for (int i = 0; i <= repeat; ++i) { // the first round reads the file into the page cache: not counted
        Housekeeping* screen = nullptr;
        const BenchTools::Sample open = BenchTools::timed([&] {
            screen = new Housekeeping;
            screen->show();
        });
        // Overwritten every round with the row count of the screen just shown.
        result.rooms = screen->model()->rowCount();
        delete screen;
        // Timed without any widget, so the difference from `open` is roughly what the screen adds
        // on top of the board's read.
        const BenchTools::Sample board = BenchTools::timed([] { HousekeepingBoard::rows(Clock::today()); });
        if (i == 0)
            continue;
        record(open, &result.openWall, &result.openCpu);
        record(board, &result.boardWall, &result.boardCpu);
    }
    Database::detach();
    QFile::remove(path);
    return result;
}

} // namespace HousekeepingBench
