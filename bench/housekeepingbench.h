#pragma once

#include <QString>
#include <QVector>

// Times the housekeeping screen on a hotel of 500 rooms: guests in a third of them, arrivals today
// in another few, and a housekeeping row for every second room (some out of order).
namespace HousekeepingBench
{

struct Result {
    QString error; // empty on success
    int rooms = 0;
    QVector<qint64> openWall, openCpu; // frmHousekeeping loaded and shown, first paint included
    QVector<qint64> boardWall, boardCpu; // HousekeepingBoard::rows alone
};

// Makes a new database in `folder` with the 500 rooms, then times each `repeat` times.
Result run(const QString& folder, int repeat);

} // namespace HousekeepingBench
