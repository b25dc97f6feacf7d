#pragma once

#include <QString>
#include <QVector>

// Times a guest's check-in followed by its check-out as a clerk does them: through the real
// check-in and check-out screens (drawn nowhere), each opening the database with OpenDatabase, on
// two databases in turn. Each run checks in a new guest ID
// and checks it out again, so the files grow by one archived stay, two or three ledger rows and
// two log rows a run: give it copies.
namespace StayBench
{

struct Side {
    QString label;
    QString path;
    QVector<qint64> wall;
    QVector<qint64> cpu;
    int nights = 1; // the stay booked, and stayed: checked out on its departure day
};

// Empty on success; otherwise what went wrong. `repeat` timed runs per side, the sides in turn.
QString run(const QVector<Side*>& sides, int repeat);

// The query plans of the lookups a check-in and a check-out make, on the attached database.
QStringList queryPlans();

} // namespace StayBench
