/*
 * Times the account report screen against the sqlite3 command-line tool on the last year of the
 * ledger. measure attaches the database, takes the newest transaction date and picks the year that
 * ends on it. It then clicks the screen's Show button and runs the tool with the same query, round
 * by round, and drops the first round. Once the grid is shown to hold the year's rows and a
 * "Total" row, it prints the medians. The click is judged on processor time and the report-to-tool
 * ratio on wall clock.
 */
#include "accountreportbench.h"

#include "benchtools.h"

#include "accounts/accountreport.h"
#include "accounts/accountreportmodel.h"
#include "accounts/ledgerreport.h"
#include "data/database.h"
#include "data/formats.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>

#include <sys/resource.h>

using BenchTools::median;
using BenchTools::ms;
using BenchTools::out;

namespace AccountReportBench
{
namespace
{

// Compared with the median processor time of the Show click, in milliseconds: a median of
// 840,000,000 ns is 840 ms, which passes.
constexpr double kFillGoalMs = 1000.0;
// The report's median wall time divided by the tool's must be above zero and at most this: 600 ms
// against 450 ms gives 1.33 and passes.
constexpr double kToolRatioGoal = 1.5; // on wall clock

// The screen's query with the two days written in, as a clerk would type it into the tool.
QString toolSql(const QDate& first, const QDate& last)
{
    // The first '?' takes the first day and the next '?' the last, so this text assumes the query
    // lists its lower bound before its upper one.
    QString sql = LedgerReport::rowsBetweenSql();
    sql.replace(sql.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + Formats::isoDate(first) + QLatin1Char('\''));
    sql.replace(sql.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + Formats::isoDate(last) + QLatin1Char('\''));
    return sql + QLatin1Char(';');
}

// Processor time, user and system, of the child processes that have ended.
qint64 childrenCpuNs()
{
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, so a reading taken
    // after waitForFinished includes the tool's run.
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    // Seconds and microseconds both become nanoseconds: 1 s and 250,000 µs give 1,250,000,000 ns.
    const auto ns = [](const timeval& t) { return qint64(t.tv_sec) * 1'000'000'000 + qint64(t.tv_usec) * 1000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// The -1 defaults let an empty {} return stand for a failed run, which measure detects through
// wallNs < 0.
struct ToolSample {
    qint64 wallNs = -1; // -1 when the tool could not run
    qint64 cpuNs = -1;
};

// One run of the sqlite3 tool writing every row (to nowhere).
ToolSample toolRun(const QString& tool, const QString& path, const QString& sql)
{
    QProcess process;
    // Every row is still formatted and written by the tool, but to the null device, so the
    // terminal's drawing speed does not enter the timing.
    process.setStandardOutputFile(QProcess::nullDevice());
    // Read before the start so that the difference taken after the wait covers this child's
    // processor time.
    const qint64 cpuStart = childrenCpuNs();
    QElapsedTimer timer;
    timer.start();
    // -readonly stops the tool from changing the file; the SQL argument is run once and the tool
    // exits.
    process.start(tool, { QStringLiteral("-readonly"), path, sql });
    // A run that times out after 120 s, crashes or exits non-zero returns the -1 sample.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return { timer.nsecsElapsed(), childrenCpuNs() - cpuStart };
}

} // namespace

// *broken starts true and is cleared only after the grid check passes, so it tells a report that
// could not be made apart from goals that were missed.
bool measure(const QString& path, int repeat, bool* broken)
{
    *broken = true;
    out() << Qt::endl;
    if (const QString error = Database::attach(path); !error.isEmpty()) {
        out() << "account report: " << error << Qt::endl;
        return false;
    }
    QSqlQuery newest = Database::select(QStringLiteral("SELECT MAX(dat_of_tran) FROM tbl_accounts"));
    // If no row comes back, or the value does not parse, last stays invalid and the empty-ledger
    // path is taken.
    const QDate last = newest.next() ? Formats::parseDate(newest.value(0).toString()) : QDate();
    if (!last.isValid()) {
        out() << "account report: the ledger is empty" << Qt::endl;
        Database::detach();
        return false;
    }
    // The window ends on the last day and starts on the day after the same date one year earlier,
    // so it covers exactly one year with both ends included.
    const QDate first = last.addYears(-1).addDays(1);
    // Empty when sqlite3 is not on the PATH. toolRan then starts false and the comparison is
    // reported as failed.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const QString sql = toolSql(first, last);

    // The screen and the tool take turns, so that a busy moment on the machine hits both alike;
    // the first round of each warms the caches and is not counted.
    QVector<qint64> showWall;
    QVector<qint64> showCpu;
    QVector<qint64> toolWall;
    QVector<qint64> toolCpu;
    // Once a run fails, this stays false and no more tool runs are tried.
    bool toolRan = !tool.isEmpty();
    qint64 rows = 0;
    bool shownWhole = false;
    {
        // The screen lives in this block, so it is destroyed before Database::detach.
        AccountReport screen;
        screen.show();
        // Lets the screen finish its first show before the dates are set, so that paint is outside
        // every timed click.
        QApplication::processEvents();
        // The dates are set once, before the loop, so every click reads the same range.
        screen.findChild<QDateEdit*>(QStringLiteral("DtpFrom"))->setDate(first);
        screen.findChild<QDateEdit*>(QStringLiteral("DtpTo"))->setDate(last);
        auto* showButton = screen.findChild<QPushButton*>(QStringLiteral("cmdShow"));
        // Runs repeat + 1 rounds and drops round 0, which leaves repeat samples on each side.
        for (int i = 0; i <= repeat; ++i) {
            // timed runs the event loop after the click, so the redraw of the grid is counted.
            const BenchTools::Sample sample = BenchTools::timed([&] { showButton->click(); });
            const ToolSample toolSample = toolRan ? toolRun(tool, path, sql) : ToolSample();
            toolRan = toolRan && toolSample.wallNs >= 0;
            if (i == 0)
                continue;
            showWall << sample.wall;
            showCpu << sample.cpu;
            // When the tool has failed, -1 values are stored here, but measure returns before they
            // would be printed.
            toolWall << toolSample.wallNs;
            toolCpu << toolSample.cpuNs;
        }
        rows = screen.model()->report().rows;
        const QAbstractItemModel* grid = screen.grid()->model();
        // The grid must hold the ledger rows plus two more, and the row just after the ledger rows
        // must read "Total" in column 3: 1200 rows need 1202 grid rows, with row 1200 reading
        // "Total".
        shownWhole = rows > 0 && grid->rowCount() == rows + 2
            && grid->index(int(rows), 3).data().toString() == QLatin1String("Total");
    }
    Database::detach();
    if (!shownWhole) {
        out() << "account report: the grid does not show the year's rows with their totals" << Qt::endl;
        return false;
    }
    *broken = false;

    const bool fillOk = median(showCpu) / 1e6 < kFillGoalMs;
    out() << "account report, " << Formats::date(first) << " to " << Formats::date(last) << " (" << rows
          << " ledger rows) on the large database, median of " << showWall.size() << " runs:" << Qt::endl
          << "                                                   processor     wall clock" << Qt::endl
          << "  Show clicked, the grid drawn with its totals      " << ms(median(showCpu)) << "   "
          << ms(median(showWall)) << "   (goal under " << QString::number(kFillGoalMs, 'f', 0)
          << " ms on processor time)   " << BenchTools::verdict(fillOk) << Qt::endl;
    // The tool's absence makes the result false while *broken stays false: the report was made,
    // but the comparison goal cannot be met.
    if (!toolRan) {
        out() << "  sqlite3 tool: not found or failed, so the comparison is missing   FAIL" << Qt::endl;
        return false;
    }
    // Judged on the wall clock: what the clerk waits for. The tool's processor time is its whole
    // process's, the report's this thread's.
    const double wallRatio = BenchTools::ratioOf(median(showWall), median(toolWall));
    const bool ratioOk = wallRatio > 0 && wallRatio <= kToolRatioGoal;
    // The processor-time ratio is printed for information only; the verdict rests on the
    // wall-clock ratio alone.
    out() << "  sqlite3 tool, same query, rows to /dev/null     " << ms(median(toolCpu)) << "   "
          << ms(median(toolWall)) << "   (the whole process, start included)" << Qt::endl
          << "  report/tool ratio                                "
          << QString::number(BenchTools::ratioOf(median(showCpu), median(toolCpu)), 'f', 2) << "          "
          << QString::number(wallRatio, 'f', 2) << "   (goal at most " << QString::number(kToolRatioGoal, 'f', 1)
          << " on wall clock)   " << BenchTools::verdict(ratioOk) << Qt::endl;
    return fillOk && ratioOk;
}

} // namespace AccountReportBench
