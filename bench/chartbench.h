#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Times the room chart and the day at a glance on a large hotel: the ten-year history database
// with 500 more rooms, guests in a third of them and 20,000 reservations over the coming years.
namespace ChartBench
{

struct Result {
    QString error; // empty on success
    int rooms = 0;
    int reservations = 0;
    QVector<qint64> openWall; // frmRoomChart loaded, shown on 31 days and painted
    QVector<qint64> moveWall; // one span (31 days) later, painted
    QVector<qint64> todayWall; // frmToday loaded, shown and painted
    QStringList plans; // EXPLAIN QUERY PLAN of the claims' reads
};

// Adds the rooms, guests and reservations to the database at `path` (a copy: it is changed),
// then times each `repeat` times.
Result run(const QString& path, int repeat);

} // namespace ChartBench
