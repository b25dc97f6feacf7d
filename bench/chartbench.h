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
    int days = 0; // the span the chart opened on
    // Wall clock and this thread's processor time of each run:
    QVector<qint64> openWall, openCpu; // frmRoomChart loaded and shown on 31 days, first paint included
    QVector<qint64> moveWall, moveCpu; // one span (31 days) later, painted
    QVector<qint64> todayWall, todayCpu; // frmToday loaded, shown and painted
    QVector<qint64> planWall, planCpu; // Occupancy::plan alone, 31 days
    QVector<qint64> dayWall, dayCpu; // DayFigures::dayAt alone
    QVector<qint64> monthWall, monthCpu; // DayFigures::monthOf alone
    // frmReservationList over the 20,000 reservations:
    QVector<qint64> listWall, listCpu; // loaded and shown on the open ones
    QVector<qint64> searchWall, searchCpu; // a name typed into the search box
    QVector<qint64> filterWall, filterCpu; // the status filter set to "All", search cleared
    QVector<qint64> readWall, readCpu; // ReservationBook::list of the open ones alone
    int listed = 0; // rows shown on opening
    QStringList plans; // EXPLAIN QUERY PLAN of the claims' reads
};

// Adds the rooms, guests and reservations to the database at `path` (a copy: it is changed),
// then times each `repeat` times.
Result run(const QString& path, int repeat);

} // namespace ChartBench
