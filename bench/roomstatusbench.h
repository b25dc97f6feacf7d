#pragma once

#include <QString>
#include <QVector>

// Times the current room status view over one room type with many rooms, half of them taken.
namespace RoomStatusBench
{

struct Result {
    QString error; // empty on success
    int rooms = 0;
    int occupied = 0;
    QVector<qint64> statesWall; // RoomStatus::roomStates alone
    QVector<qint64> fillWall; // CurrentRoomStatus::showRoomsOf: the query and the grid
    QVector<qint64> fillCpu;
};

// Adds `rooms` rooms of a new type to the database at `path` (a copy: it is changed), checks a
// guest into every second one, then times the view `repeat` times.
Result run(const QString& path, int rooms, int repeat);

} // namespace RoomStatusBench
