#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <ctime>

// Small pieces the timing programs share.
namespace BenchTools
{

inline QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// This thread's processor time, user and system: blind to other programs on a busy machine.
inline qint64 threadCpuNs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

inline double median(QVector<qint64> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? double(values[mid]) : (values[mid - 1] + values[mid]) / 2.0;
}

inline double ratioOf(double a, double b) { return b > 0 ? a / b : 0; }

inline QString ms(double nanoseconds, int decimals = 3)
{
    return QString::number(nanoseconds / 1e6, 'f', decimals) + QStringLiteral(" ms");
}

struct Sample {
    qint64 wall = 0;
    qint64 cpu = 0; // this thread's processor time
};

// Times a step of a screen with the paint that follows it.
template <class Step> Sample timed(Step step)
{
    QElapsedTimer timer;
    const qint64 cpuStart = threadCpuNs();
    timer.start();
    step();
    QApplication::processEvents(); // the first paint counts
    return { timer.nsecsElapsed(), threadCpuNs() - cpuStart };
}

inline QString verdict(bool ok) { return ok ? QStringLiteral("PASS") : QStringLiteral("FAIL"); }

} // namespace BenchTools
