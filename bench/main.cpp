// vantora_bench: what the front desk's everyday work costs once a hotel has years of history.
//
// Builds a fresh database, the same hotel without its past and one with ten years of history (in
// a child process, so that the memory used for building does not count), then times
// Database::OpenDatabase() (the check that the database can be read, made on every screen load),
// a check-in followed by its check-out through the real screens, and the current room status view over 500 rooms of one
// type, and reports the ratios, the peak memory and the figures against their goals. Then the same ten-year hotel on
// SQLite and on PostgreSQL side by side (see EngineBench).

#include "accountreportbench.h"
#include "activitylogbench.h"
#include "benchtools.h"
#include "chartbench.h"
#include "closingbench.h"
#include "enginebench.h"
#include "foliobench.h"
#include "historybuilder.h"
#include "housekeepingbench.h"
#include "roomstatusbench.h"
#include "staybench.h"

#include "data/database.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using BenchTools::median;
using BenchTools::ms;
using BenchTools::out;
using BenchTools::ratioOf;
using BenchTools::threadCpuNs;
using BenchTools::verdict;

namespace
{

// The upper bound for each ratio judged below: large against no-history opening, large against
// fresh stays, and 30 nights against one night. Each check also needs the ratio above 0.
constexpr double kRatioGoal = 1.5;
// The long-stay side must keep its median processor time under `kLongStayCpuGoalMs`, compared in
// nanoseconds as 50 × 1e6.
constexpr int kLongStayNights = 30;
constexpr double kLongStayCpuGoalMs = 50;
// Compared with this process's VmHWM. The databases are built in a child process, so that peak
// excludes the building.
constexpr double kMemoryGoalMB = 150.0;
constexpr double kRoomViewGoalMs = 1000.0; // "well under a second"
constexpr int kViewRooms = 500;
// These two repeat counts are fixed and are not taken from the command line.
constexpr int kAccountReportRepeat = 5;
constexpr int kActivityLogRepeat = 10;

// Under `--dir` these files stay after the run, and `history.db` is reused whenever `checkHistory`
// finds nothing wrong with it.
const QString kFreshFile = QStringLiteral("fresh.db"); // as a hotel receives it
const QString kHotelFile = QStringLiteral("no-history.db"); // the large hotel's rooms and guests, no history
const QString kLargeFile = QStringLiteral("history.db"); // the same hotel after ten years

// Reads /proc/self/status, finds the line starting with `key:` and takes its first number, which
// the kernel gives in kB, then divides by 1024. For example "VmHWM:   153600 kB" gives 150.0.
// Returns -1 when the file cannot be opened or the key is absent, which makes `memoryOk` false.
double memoryFigureMB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// A value of -1 in both fields marks an opening that failed; `measureOpening` tests `wallNs < 0`.
struct Sample {
    qint64 wallNs = -1;
    qint64 cpuNs = -1; // this thread's processor time, user and system: blind to other programs
};

// One screen load's check that the database can be read.
Sample openTimed()
{
    Sample sample;
    QElapsedTimer timer;
    const qint64 cpuStart = threadCpuNs();
    timer.start();
    // On failure the sample keeps its -1 fields, so no partial timing is recorded.
    if (!Database::OpenDatabase())
        return sample;
    sample.wallNs = timer.nsecsElapsed();
    sample.cpuNs = threadCpuNs() - cpuStart;
    return sample;
}

// One database under test. `attachNs` holds the attach time from the first block only. `wall` and
// `cpu` gather every timed opening across all blocks, in nanoseconds.
struct Subject {
    Subject(const QString& label, const QString& path)
        : label(label)
        , path(path)
    {
    }
    QString label;
    QString path;
    qint64 attachNs = 0;
    QVector<qint64> wall;
    QVector<qint64> cpu;
};

// Returns the error text from `Database::attach`, empty on success. Passing `record` as false
// leaves `attachNs` untouched, which is used for the warm-up attach that loads the driver.
QString attachTimed(Subject& subject, bool record)
{
    QElapsedTimer timer;
    timer.start();
    const QString error = Database::attach(subject.path);
    if (record)
        subject.attachNs = timer.nsecsElapsed();
    return error;
}

// Runs in the child started by `buildInChild`. It builds the no-history hotel, then the fresh
// database, then the history database unless an existing one passes the check. Those first two
// files are rebuilt on every call. Returns 0 on success and 2 on any build failure, reporting only
// through `out()`.
int buildOnly(const QString& dir, bool rebuild)
{
    const HistoryBuilder::HistorySize size;
    const QString fresh = QDir(dir).filePath(kFreshFile);
    const QString large = QDir(dir).filePath(kLargeFile);

    HistoryBuilder::HistorySize noHistory = size;
    // Keeps the rooms, the guests in house and the years. It drops the user-log, checked-out and
    // ledger rows and cuts the customer register down to the guests in house, which is 50 by
    // default.
    noHistory.userLogRows = noHistory.checkOutRows = noHistory.ledgerRows = 0;
    noHistory.customers = noHistory.guestsInHouse;
    const HistoryBuilder::BuildResult hotelResult
        = HistoryBuilder::buildHistory(QDir(dir).filePath(kHotelFile), noHistory, QDate::currentDate());
    if (!hotelResult.ok()) {
        out() << hotelResult.error << Qt::endl;
        return 2;
    }
    out() << "same hotel without history built in " << hotelResult.milliseconds << " ms" << Qt::endl;

    const HistoryBuilder::BuildResult freshResult = HistoryBuilder::buildFresh(fresh);
    if (!freshResult.ok()) {
        out() << freshResult.error << Qt::endl;
        return 2;
    }
    out() << "fresh database built in " << freshResult.milliseconds << " ms" << Qt::endl;

    // With `--rebuild` the history database is built whatever is there, and the reason is printed
    // in parentheses. Otherwise an empty reason from `checkHistory` means the file is reused.
    const QString problem
        = rebuild ? QStringLiteral("a new one was asked for") : HistoryBuilder::checkHistory(large, size);
    if (problem.isEmpty()) {
        out() << "history database reused: " << QDir::toNativeSeparators(large) << Qt::endl;
        return 0;
    }
    out() << "building the history database (" << problem << ")..." << Qt::endl;
    const HistoryBuilder::BuildResult largeResult = HistoryBuilder::buildHistory(large, size, QDate::currentDate());
    if (!largeResult.ok()) {
        out() << largeResult.error << Qt::endl;
        return 2;
    }
    out() << "history database built in " << QString::number(largeResult.milliseconds / 1000.0, 'f', 1) << " s ("
          << size.userLogRows << " user-log rows, " << size.checkOutRows << " checked-out stays, " << size.ledgerRows
          << " ledger rows, " << size.rooms << " rooms, " << size.guestsInHouse << " guests in house, "
          << QString::number(QFileInfo(large).size() / (1024.0 * 1024.0), 'f', 0) << " MB)" << Qt::endl;
    return 0;
}

// Starts this same executable with `--build-only`, so the memory used for building goes away with
// the child and this process's VmHWM covers only the measuring. The forwarded channels put the
// child's progress on this console. `waitForFinished(-1)` waits with no time limit. Returns true
// only when the child started, ended normally and exited with 0.
bool buildInChild(const QString& dir, bool rebuild)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments { QStringLiteral("--build-only"), QStringLiteral("--dir"), dir };
    if (rebuild)
        arguments << QStringLiteral("--rebuild");
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // A child that cannot start, or cannot be waited on, counts as a failed build.
    if (!child.waitForStarted() || !child.waitForFinished(-1))
        return false;
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

QString twoDecimals(double value) { return QString::number(value, 'f', 2); }

// Times opening the three databases; true when the goals are met. Sets *broken when a database
// could not be opened.
bool measureOpening(const QString& dir, int repeat, int blocks, bool* broken)
{
    // `*broken` is set to true first, so any early return reports a database that could not be
    // opened rather than a missed goal. It is cleared only after every timing is done.
    Subject fresh { QStringLiteral("fresh"), QDir(dir).filePath(kFreshFile) };
    Subject hotel { QStringLiteral("no-history"), QDir(dir).filePath(kHotelFile) };
    Subject large { QStringLiteral("large"), QDir(dir).filePath(kLargeFile) };
    *broken = true;

    // Load the SQL driver once so that neither database pays for it.
    if (const QString error = attachTimed(fresh, false); !error.isEmpty()) {
        out() << error << Qt::endl;
        return false;
    }
    Database::detach();

    // Blocks of each database in turn, so that a busy moment on the machine hits all alike.
    const int perBlock = std::max(1, repeat / blocks);
    for (int block = 0; block < blocks; ++block) {
        for (Subject* subject : { &fresh, &hotel, &large }) {
            // Only the attach in block 0 is recorded in `attachNs`.
            if (const QString error = attachTimed(*subject, block == 0); !error.isEmpty()) {
                out() << error << Qt::endl;
                return false;
            }
            // The result of this untimed open is ignored. If opening fails, the first timed
            // opening below reports it.
            openTimed(); // first open after attaching warms the page cache
            for (int i = 0; i < perBlock; ++i) {
                const Sample sample = openTimed();
                if (sample.wallNs < 0) {
                    out() << subject->label << " database: " << Database::lastError() << Qt::endl;
                    return false;
                }
                subject->wall << sample.wallNs;
                subject->cpu << sample.cpuNs;
            }
            Database::detach();
        }
    }
    *broken = false;
    // Read after all the openings. The figure is the peak resident memory of this process so far,
    // including Qt's start-up.
    const double peakMB = memoryFigureMB("VmHWM");

    // Judged on processor time and on the no-history hotel, so that only the history separates the
    // two databases. For example, medians of 1.2 ms against 1.0 ms give 1.20, which is within 1.5.
    const double historyRatio = ratioOf(median(large.cpu), median(hotel.cpu));
    const bool historyOk = historyRatio > 0 && historyRatio <= kRatioGoal;
    // A value of -1 from `memoryFigureMB` fails this check, so the memory goal cannot pass where
    // /proc is missing.
    const bool memoryOk = peakMB > 0 && peakMB < kMemoryGoalMB;
    const auto line = [](const char* label, double cpu, double wall) {
        out() << label << ms(cpu) << "   " << ms(wall) << Qt::endl;
    };
    // The ratio of the two medians, formatted with two decimals, for lines that are printed but
    // not judged.
    const auto quotient
        = [](const QVector<qint64>& a, const QVector<qint64>& b) { return twoDecimals(ratioOf(median(a), median(b))); };

    // The run count printed is `perBlock × blocks`, taken from the fresh database's samples.
    out() << Qt::endl
          << "attach (once):           fresh " << ms(fresh.attachNs) << ", large " << ms(large.attachNs) << Qt::endl
          << Qt::endl
          << "OpenDatabase, median of " << fresh.cpu.size() << " runs:" << Qt::endl
          << "                              processor     wall clock" << Qt::endl;
    line("  fresh database             ", median(fresh.cpu), median(fresh.wall));
    line("  same hotel, no history     ", median(hotel.cpu), median(hotel.wall));
    line("  large database (10 years)  ", median(large.cpu), median(large.wall));
    out() << "  large/no-history ratio      " << twoDecimals(historyRatio) << "          "
          << quotient(large.wall, hotel.wall) << "   what the history costs: goal at most " << twoDecimals(kRatioGoal)
          << " on processor time   " << verdict(historyOk) << Qt::endl
          << "  large/fresh ratio           " << quotient(large.cpu, fresh.cpu) << "          "
          << quotient(large.wall, fresh.wall) << "   information only" << Qt::endl
          << "peak memory (VmHWM)         " << QString::number(peakMB, 'f', 1) << " MB   (goal under "
          << QString::number(kMemoryGoalMB, 'f', 0) << " MB)   " << verdict(memoryOk) << Qt::endl;
    return historyOk && memoryOk;
}

// A working copy of a database, so that timed writes leave the original as it was.
QString workingCopy(const QString& dir, const QString& file)
{
    const QString copy = QDir(dir).filePath(QStringLiteral("work-") + file);
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
    return QFile::copy(QDir(dir).filePath(file), copy) ? copy : QString();
}

// A check-in followed by its check-out, large against fresh. Sets *broken on failure.
bool measureStays(const QString& freshCopy, const QString& largeCopy, int repeat, bool* broken)
{
    // All three sides run together in one `StayBench::run`. The month side uses the same large
    // copy and differs only by its night count.
    StayBench::Side fresh { QStringLiteral("fresh"), freshCopy, {}, {} };
    StayBench::Side large { QStringLiteral("large"), largeCopy, {}, {} };
    // A month's stay: thirty nights on the folio, each with its taxes, and their check-out.
    StayBench::Side month { QStringLiteral("large, 30 nights"), largeCopy, {}, {}, kLongStayNights };
    if (const QString error = StayBench::run({ &fresh, &large, &month }, repeat); !error.isEmpty()) {
        out() << Qt::endl << "check-in and check-out: " << error << Qt::endl;
        *broken = true;
        return false;
    }
    // The stays are judged on wall clock, unlike the opening ratio, as the printed goal line says.
    const double ratio = ratioOf(median(large.wall), median(fresh.wall));
    const bool ok = ratio > 0 && ratio <= kRatioGoal;
    out() << Qt::endl
          << "check-in then check-out through the screens (each opening with OpenDatabase; two transactions, "
             "synchronous=FULL), median of "
          << fresh.wall.size() << " runs:" << Qt::endl
          << "                              processor     wall clock" << Qt::endl
          << "  fresh database             " << ms(median(fresh.cpu)) << "   " << ms(median(fresh.wall)) << Qt::endl
          << "  large database (10 years)  " << ms(median(large.cpu)) << "   " << ms(median(large.wall)) << Qt::endl
          << "  large/fresh ratio           " << twoDecimals(ratioOf(median(large.cpu), median(fresh.cpu)))
          << "          " << twoDecimals(ratio) << "   (goal at most " << twoDecimals(kRatioGoal)
          << " on wall clock)   " << verdict(ok) << Qt::endl;
    // The long stay is set against the one-night stay on the same large database, not against the
    // fresh one. For example, 28 ms against 20 ms gives 1.4, which passes if the processor median
    // also stays under 50 ms.
    const double monthRatio = ratioOf(median(month.wall), median(large.wall));
    const bool monthOk = monthRatio > 0 && monthRatio <= kRatioGoal && median(month.cpu) < kLongStayCpuGoalMs * 1e6;
    out() << "  large, a stay of " << kLongStayNights << " nights  " << ms(median(month.cpu)) << "   "
          << ms(median(month.wall)) << Qt::endl
          << "  30 nights/1 night ratio     " << twoDecimals(ratioOf(median(month.cpu), median(large.cpu)))
          << "          " << twoDecimals(monthRatio) << "   (goal at most " << twoDecimals(kRatioGoal)
          << " on wall clock, under " << kLongStayCpuGoalMs << " ms of processor)   " << verdict(monthOk) << Qt::endl;
    // When the stay goal is missed, the large copy is attached again to print the query plans. If
    // that attach fails, the plans are skipped without a message.
    if (!ok) {
        if (Database::attach(largeCopy).isEmpty()) {
            out() << "  query plans on the large database:" << Qt::endl;
            for (const QString& plan : StayBench::queryPlans())
                out() << "    " << plan << Qt::endl;
            Database::detach();
        }
    }
    return ok && monthOk;
}

// The current room status view over 500 rooms of one type. Sets *broken on failure.
bool measureRoomView(const QString& copy, int repeat, bool* broken)
{
    // Runs on the working copy of the history database. A non-empty `error` counts as broken, not
    // as a missed goal.
    const RoomStatusBench::Result result = RoomStatusBench::run(copy, kViewRooms, repeat);
    if (!result.error.isEmpty()) {
        out() << Qt::endl << "room status view: " << result.error << Qt::endl;
        *broken = true;
        return false;
    }
    // Converts nanoseconds to milliseconds. This goal is on the wall clock of the fill.
    const double fillMs = median(result.fillWall) / 1e6;
    const bool ok = fillMs < kRoomViewGoalMs;
    out() << Qt::endl
          << "current room status, " << result.rooms << " rooms of one type (" << result.occupied
          << " occupied) on the large database, median of " << result.fillWall.size() << " runs:" << Qt::endl
          << "  RoomStatus::roomStates alone             " << ms(median(result.statesWall)) << " wall clock" << Qt::endl
          << "  CurrentRoomStatus::showRoomsOf (fill)    " << ms(median(result.fillWall)) << " wall clock, "
          << ms(median(result.fillCpu)) << " processor   (goal under " << QString::number(kRoomViewGoalMs, 'f', 0)
          << " ms)   " << verdict(ok) << Qt::endl;
    return ok;
}

// The room chart and the day at a glance on the large hotel with its coming reservations, on a
// copy of its own. Sets *broken on failure.
bool measureChart(const QString& dir, int repeat, bool* broken)
{
    // The chart, Today and the reservation list are judged on processor time. The wall clock is
    // printed alongside but not judged.
    constexpr double kChartGoalMs = 100.0;
    constexpr double kTodayGoalMs = 200.0;
    // The chart gets a copy of its own, taken from the original history database, so its writes
    // reach neither the working copy nor the original. The copy is removed right after
    // `ChartBench::run`, whether that run succeeded or not.
    const QString copy = QDir(dir).filePath(QStringLiteral("chart-") + kLargeFile);
    QFile::remove(copy);
    if (!QFile::copy(QDir(dir).filePath(kLargeFile), copy)) {
        out() << Qt::endl << "room chart: the history database cannot be copied" << Qt::endl;
        *broken = true;
        return false;
    }
    const ChartBench::Result result = ChartBench::run(copy, repeat);
    QFile::remove(copy);
    if (!result.error.isEmpty()) {
        out() << Qt::endl << "room chart: " << result.error << Qt::endl;
        *broken = true;
        return false;
    }
    // Judged on processor time, as the opening ratio is: on a machine shared with other work the wall
    // clock mostly measures the waiting for a processor. Both are printed.
    const double openMs = median(result.openCpu) / 1e6;
    const double moveMs = median(result.moveCpu) / 1e6;
    const double todayMs = median(result.todayCpu) / 1e6;
    // The chart passes only when both the opening and the one-span move are under 100 ms of
    // processor.
    const bool chartOk = openMs < kChartGoalMs && moveMs < kChartGoalMs;
    const bool todayOk = todayMs < kTodayGoalMs;
    const auto line = [](const char* label, const QVector<qint64>& cpu, const QVector<qint64>& wall) {
        out() << label << ms(median(cpu)) << "   " << ms(median(wall));
    };
    out() << Qt::endl
          << "room chart and today on the large database with 500 more rooms (" << result.rooms << " chart rows) and "
          << result.reservations << " reservations, median of " << result.openWall.size()
          << " runs, first paint included:" << Qt::endl
          << "                                               processor      wall clock" << Qt::endl;
    line("  frmRoomChart opened                        ", result.openCpu, result.openWall);
    out() << "   (" << result.days << " days; goal under " << kChartGoalMs << " ms)   "
          << verdict(openMs < kChartGoalMs) << Qt::endl;
    line("  frmRoomChart moved by one span            ", result.moveCpu, result.moveWall);
    out() << "   (goal under " << kChartGoalMs << " ms)   " << verdict(moveMs < kChartGoalMs) << Qt::endl;
    line("  frmToday opened                           ", result.todayCpu, result.todayWall);
    out() << "   (goal under " << kTodayGoalMs << " ms)   " << verdict(todayOk) << Qt::endl
          << "  of which, without widgets:" << Qt::endl;
    line("    Occupancy::plan on 31 days              ", result.planCpu, result.planWall);
    out() << Qt::endl;
    line("    DayFigures::dayAt                       ", result.dayCpu, result.dayWall);
    out() << Qt::endl;
    line("    DayFigures::monthOf                     ", result.monthCpu, result.monthWall);
    out() << Qt::endl << "  query plans of the claims' reads:" << Qt::endl;
    for (const QString& plan : result.plans)
        out() << "    " << plan << Qt::endl;

    // The list, the name search and the All filter must each stay under 100 ms of processor. The
    // `ReservationBook::list` line is printed without a goal.
    constexpr double kListGoalMs = 100.0;
    const double listMs = median(result.listCpu) / 1e6;
    const double searchMs = median(result.searchCpu) / 1e6;
    const double filterMs = median(result.filterCpu) / 1e6;
    const bool listOk = listMs < kListGoalMs && searchMs < kListGoalMs && filterMs < kListGoalMs;
    out() << "reservations list on the same database (" << result.listed << " open shown):" << Qt::endl;
    line("  frmReservationList opened                 ", result.listCpu, result.listWall);
    out() << "   (goal under " << kListGoalMs << " ms)   " << verdict(listMs < kListGoalMs) << Qt::endl;
    line("  a name searched                           ", result.searchCpu, result.searchWall);
    out() << "   (goal under " << kListGoalMs << " ms)   " << verdict(searchMs < kListGoalMs) << Qt::endl;
    line("  the filter set to All                     ", result.filterCpu, result.filterWall);
    out() << "   (goal under " << kListGoalMs << " ms)   " << verdict(filterMs < kListGoalMs) << Qt::endl;
    line("    of which ReservationBook::list, open ones", result.readCpu, result.readWall);
    out() << Qt::endl;
    return chartOk && todayOk && listOk;
}

// The housekeeping screen on a new database with 500 rooms. Sets *broken on failure.
bool measureHousekeeping(const QString& dir, int repeat, bool* broken)
{
    // Only the screen's opening is judged. The board time is printed for comparison.
    constexpr double kGoalMs = 50.0;
    const HousekeepingBench::Result result = HousekeepingBench::run(dir, repeat);
    if (!result.error.isEmpty()) {
        out() << Qt::endl << "housekeeping: " << result.error << Qt::endl;
        *broken = true;
        return false;
    }
    // Divides the median in nanoseconds by 1e6 and compares the result in milliseconds.
    const bool ok = median(result.openCpu) / 1e6 < kGoalMs;
    out() << Qt::endl
          << "housekeeping, " << result.rooms << " rooms (a third in house, half with a state), median of "
          << result.openWall.size() << " runs:" << Qt::endl
          << "                                               processor      wall clock" << Qt::endl
          << "  frmHousekeeping opened, first paint        " << ms(median(result.openCpu)) << "   "
          << ms(median(result.openWall)) << "   (goal under " << kGoalMs << " ms of processor)   " << verdict(ok)
          << Qt::endl
          << "    HousekeepingBoard::rows alone            " << ms(median(result.boardCpu)) << "   "
          << ms(median(result.boardWall)) << Qt::endl;
    return ok;
}

// Exits with 0 when every goal is met, 1 when one is missed, and 2 when something broke. A broken
// step stops the later ones, since each is guarded by `!broken`. The form `step(...) && ok` calls
// the step first, so a missed goal never skips a later measurement.
int measure(const QString& dir, int repeat, int stays, int viewRepeat)
{
    bool broken = false;
    // Uses `min(10, repeat)` blocks; for example `repeat = 4` gives 4 blocks of one opening each.
    bool ok = measureOpening(dir, repeat, std::min(10, repeat), &broken);
    if (broken)
        return 2;

    // Stays, the room view, the reports, the folio and the closing all share these two copies. The
    // chart, housekeeping and engine benchmarks each work from `dir` instead.
    const QString freshCopy = workingCopy(dir, kFreshFile);
    const QString largeCopy = workingCopy(dir, kLargeFile);
    if (freshCopy.isEmpty() || largeCopy.isEmpty()) {
        out() << "The databases cannot be copied in " << QDir::toNativeSeparators(dir) << Qt::endl;
        return 2;
    }
    ok = measureStays(freshCopy, largeCopy, stays, &broken) && ok;
    if (!broken)
        ok = measureRoomView(largeCopy, viewRepeat, &broken) && ok;
    if (!broken)
        ok = AccountReportBench::measure(largeCopy, kAccountReportRepeat, &broken) && ok;
    if (!broken)
        ok = ActivityLogBench::measure(largeCopy, kActivityLogRepeat, &broken) && ok;
    if (!broken)
        ok = FolioBench::measure(largeCopy, viewRepeat, &broken) && ok;
    if (!broken)
        ok = ClosingBench::measure(largeCopy, viewRepeat, &broken) && ok;
    // The chart gets half the view repeat, but at least 5: 20 gives 10, and 6 gives 5.
    if (!broken)
        ok = measureChart(dir, std::max(5, viewRepeat / 2), &broken) && ok;
    if (!broken)
        ok = measureHousekeeping(dir, viewRepeat, &broken) && ok;
    // Receives the original `history.db` path, not the working copy.
    if (!broken)
        ok = EngineBench::measure(dir, QDir(dir).filePath(kLargeFile), repeat, stays, &broken) && ok;
    // Both copies are removed before returning, even when a later step broke.
    QFile::remove(freshCopy);
    QFile::remove(largeCopy);
    if (broken)
        return 2;
    out() << Qt::endl << (ok ? "every goal met" : "a goal was missed") << Qt::endl;
    return ok ? 0 : 1;
}

} // namespace

// A whole number above 0 from an option; 0 when the text is not one.
int positiveValue(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    // Rejects text that is not a number, as well as 0 and negative values. It prints the option's
    // first name in the message and returns 0, so the caller's check exits with 2 after every bad
    // option has been reported.
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (ok && value > 0)
        return value;
    out() << "--" << option.names().constFirst() << " needs a whole number above 0" << Qt::endl;
    return 0;
}

// With `--build-only`, builds in `--dir` and stops. `--housekeeping-only` runs before any history
// build. The other single-benchmark options run after the child build, and the first one set wins
// in the order log, report, folio or closing, chart, engines. With none of them set, every
// measurement runs.
int main(int argc, char* argv[])
{
    // The room status view is a real screen; without a display it is drawn off screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // `QT_QPA_PLATFORM` is set before this line because the platform plugin is chosen when
    // `QApplication` is constructed. A value already in the environment is kept.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantora_bench"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times opening the hotel database, a check-in and check-out, and the room status view, "
                       "fresh and with ten years of history."));
    parser.addHelpOption();
    const QCommandLineOption dirOption(QStringLiteral("dir"),
        QStringLiteral("Keep the databases in <folder>; a history database found there is reused."),
        QStringLiteral("folder"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"),
        QStringLiteral("Timed openings per database (default 200)."), QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption staysOption(QStringLiteral("stays"),
        QStringLiteral("Timed check-ins with check-outs per database (default 40)."), QStringLiteral("n"),
        QStringLiteral("40"));
    const QCommandLineOption viewOption(QStringLiteral("view-repeat"),
        QStringLiteral("Timed fills of the room status view (default 20)."), QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption rebuildOption(
        QStringLiteral("rebuild"), QStringLiteral("Build the history database anew."));
    const QCommandLineOption buildOnlyOption(
        QStringLiteral("build-only"), QStringLiteral("Only build the databases in --dir, then stop."));
    const QCommandLineOption chartOnlyOption(
        QStringLiteral("chart-only"), QStringLiteral("Time only the room chart and Today."));
    const QCommandLineOption logOnlyOption(
        QStringLiteral("log-only"), QStringLiteral("Time only the activity log (it only reads the history database)."));
    const QCommandLineOption reportOnlyOption(QStringLiteral("report-only"),
        QStringLiteral("Time only the account report (it only reads the history database)."));
    const QCommandLineOption enginesOnlyOption(QStringLiteral("engines-only"),
        QStringLiteral("Time only the ten-year database on SQLite and on PostgreSQL side by side."));
    const QCommandLineOption housekeepingOnlyOption(QStringLiteral("housekeeping-only"),
        QStringLiteral("Time only the housekeeping screen (on a new database; no history is built)."));
    const QCommandLineOption folioOnlyOption(QStringLiteral("folio-only"),
        QStringLiteral("Time only the guest folio screen (on a copy of the history database)."));
    const QCommandLineOption closingOnlyOption(QStringLiteral("closing-only"),
        QStringLiteral("Time only the shift and day close (on a copy of the history database)."));
    parser.addOptions({ dirOption, repeatOption, staysOption, viewOption, rebuildOption, buildOnlyOption,
        chartOnlyOption, logOnlyOption, reportOnlyOption, enginesOnlyOption, housekeepingOnlyOption, folioOnlyOption,
        closingOnlyOption });
    parser.process(app);

    const bool rebuild = parser.isSet(rebuildOption);
    // This branch is what `buildInChild` starts. It builds and exits without measuring.
    if (parser.isSet(buildOnlyOption)) {
        if (!parser.isSet(dirOption)) {
            out() << "--build-only needs --dir" << Qt::endl;
            return 2;
        }
        return buildOnly(parser.value(dirOption), rebuild);
    }

    // Without `--dir`, the databases live in this temporary folder, which is deleted with its
    // contents when `main` returns.
    QTemporaryDir temporary;
    const QString dir = parser.isSet(dirOption) ? parser.value(dirOption) : temporary.path();
    // `mkpath` also succeeds when the folder already exists.
    if (!QDir().mkpath(dir)) {
        out() << "The folder " << QDir::toNativeSeparators(dir) << " cannot be made." << Qt::endl;
        return 2;
    }
    const int repeat = positiveValue(parser, repeatOption);
    const int stays = positiveValue(parser, staysOption);
    const int viewRepeat = positiveValue(parser, viewOption);
    if (!repeat || !stays || !viewRepeat)
        return 2;
    out() << "databases in " << QDir::toNativeSeparators(QDir(dir).absolutePath()) << Qt::endl;
    // The housekeeping benchmark makes its own new database, so it skips the history build.
    if (parser.isSet(housekeepingOnlyOption)) {
        bool broken = false;
        const bool ok = measureHousekeeping(QDir(dir).absolutePath(), viewRepeat, &broken);
        return broken ? 2 : ok ? 0 : 1;
    }
    // The absolute path is passed so the child builds in the same folder this process reads.
    if (!buildInChild(QDir(dir).absolutePath(), rebuild)) {
        out() << "Building the databases failed." << Qt::endl;
        return 2;
    }
    if (parser.isSet(logOnlyOption)) {
        bool broken = false;
        const bool ok = ActivityLogBench::measure(
            QDir(QDir(dir).absolutePath()).filePath(kLargeFile), kActivityLogRepeat, &broken);
        return broken ? 2 : ok ? 0 : 1;
    }
    if (parser.isSet(reportOnlyOption)) {
        bool broken = false;
        const bool ok = AccountReportBench::measure(
            QDir(QDir(dir).absolutePath()).filePath(kLargeFile), kAccountReportRepeat, &broken);
        return broken ? 2 : ok ? 0 : 1;
    }
    // The folio and the closing write, so they run on a working copy that is removed afterwards. A
    // failed copy counts as broken and exits with 2.
    if (parser.isSet(folioOnlyOption) || parser.isSet(closingOnlyOption)) {
        const QString copy = workingCopy(QDir(dir).absolutePath(), kLargeFile);
        bool broken = copy.isEmpty();
        const bool ok = !broken
            && (parser.isSet(folioOnlyOption) ? FolioBench::measure(copy, viewRepeat, &broken)
                                              : ClosingBench::measure(copy, viewRepeat, &broken));
        QFile::remove(copy);
        return broken ? 2 : ok ? 0 : 1;
    }
    if (parser.isSet(chartOnlyOption)) {
        bool broken = false;
        // Uses the same repeat rule as the full run: half of `viewRepeat`, but at least 5.
        const bool ok = measureChart(QDir(dir).absolutePath(), std::max(5, viewRepeat / 2), &broken);
        return broken ? 2 : ok ? 0 : 1;
    }
    if (parser.isSet(enginesOnlyOption)) {
        bool broken = false;
        const QString absolute = QDir(dir).absolutePath();
        const bool ok = EngineBench::measure(absolute, QDir(absolute).filePath(kLargeFile), repeat, stays, &broken);
        return broken ? 2 : ok ? 0 : 1;
    }
    // The full run, on the folder's absolute path.
    return measure(QDir(dir).absolutePath(), repeat, stays, viewRepeat);
}
