#include "accountreportbench.h"

#include "benchtools.h"

#include "accounts/accountreport.h"
#include "accounts/accountreportmodel.h"
#include "accounts/ledgerreport.h"
#include "data/database.h"
#include "data/formats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>

#include <sys/resource.h>

using BenchTools::median;
using BenchTools::ms;
using BenchTools::out;

namespace AccountReportBench
{
namespace
{

constexpr double kFillGoalMs = 1000.0;
constexpr double kToolRatioGoal = 3.0;

// The screen's query with the two days written in, as a clerk would type it into the tool.
QString toolSql(const QDate& first, const QDate& last)
{
    QString sql = LedgerReport::rowsBetweenSql();
    sql.replace(sql.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + Formats::isoDate(first) + QLatin1Char('\''));
    sql.replace(sql.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + Formats::isoDate(last) + QLatin1Char('\''));
    return sql + QLatin1Char(';');
}

// Processor time, user and system, of the child processes that have ended.
qint64 childrenCpuNs()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ns = [](const timeval& t) { return qint64(t.tv_sec) * 1'000'000'000 + qint64(t.tv_usec) * 1000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

struct ToolSample {
    qint64 wallNs = -1; // -1 when the tool could not run
    qint64 cpuNs = -1;
};

// One run of the sqlite3 tool writing every row (to nowhere).
ToolSample toolRun(const QString& tool, const QString& path, const QString& sql)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    const qint64 cpuStart = childrenCpuNs();
    QElapsedTimer timer;
    timer.start();
    process.start(tool, { QStringLiteral("-readonly"), path, sql });
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return { timer.nsecsElapsed(), childrenCpuNs() - cpuStart };
}

} // namespace

bool measure(const QString& path, int repeat, bool* broken)
{
    *broken = true;
    out() << Qt::endl;
    if (const QString error = Database::attach(path); !error.isEmpty()) {
        out() << "account report: " << error << Qt::endl;
        return false;
    }
    QSqlQuery newest = Database::select(QStringLiteral("SELECT MAX(dat_of_tran) FROM tbl_accounts"));
    const QDate last = newest.next() ? Formats::parseDate(newest.value(0).toString()) : QDate();
    if (!last.isValid()) {
        out() << "account report: the ledger is empty" << Qt::endl;
        Database::detach();
        return false;
    }
    const QDate first = last.addYears(-1).addDays(1);

    QVector<qint64> fillWall;
    QVector<qint64> fillCpu;
    int rows = 0;
    {
        AccountReport screen;
        screen.show();
        QApplication::processEvents();
        screen.showReport(first, last); // reads the file into the page cache: not counted
        QApplication::processEvents();
        for (int i = 0; i < repeat; ++i) {
            QElapsedTimer timer;
            const qint64 cpuStart = BenchTools::threadCpuNs();
            timer.start();
            screen.showReport(first, last);
            QApplication::processEvents(); // the grid drawn
            fillWall << timer.nsecsElapsed();
            fillCpu << BenchTools::threadCpuNs() - cpuStart;
        }
        rows = int(screen.model()->report().lines.size());
    }
    Database::detach();
    *broken = false;

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    QVector<qint64> toolWall;
    QVector<qint64> toolCpu;
    const QString sql = toolSql(first, last);
    for (int i = 0; !tool.isEmpty() && i <= repeat; ++i) {
        const ToolSample sample = toolRun(tool, path, sql);
        if (sample.wallNs < 0) {
            toolWall.clear();
            break;
        }
        if (i > 0) { // the first run warms the cache
            toolWall << sample.wallNs;
            toolCpu << sample.cpuNs;
        }
    }

    // Judged on processor time, which other programs on a busy machine do not disturb.
    const bool fillOk = median(fillCpu) / 1e6 < kFillGoalMs;
    const double ratio = BenchTools::ratioOf(median(fillCpu), median(toolCpu));
    const bool ratioOk = ratio > 0 && ratio <= kToolRatioGoal;
    out() << "account report, " << Formats::shortDate(first) << " to " << Formats::shortDate(last) << " (" << rows
          << " ledger rows) on the large database, median of " << fillWall.size() << " runs:" << Qt::endl
          << "                                                   processor     wall clock" << Qt::endl
          << "  AccountReport::showReport (query, grid drawn)   " << ms(median(fillCpu)) << "   "
          << ms(median(fillWall)) << "   (goal under " << QString::number(kFillGoalMs, 'f', 0)
          << " ms on processor time)   " << BenchTools::verdict(fillOk) << Qt::endl;
    if (toolWall.isEmpty()) {
        out() << "  sqlite3 tool: not found or failed, so the comparison is missing   FAIL" << Qt::endl;
        return false;
    }
    out() << "  sqlite3 tool, same query, rows to /dev/null     " << ms(median(toolCpu)) << "   "
          << ms(median(toolWall)) << "   (the whole process, start included)" << Qt::endl
          << "  report/tool ratio                                " << QString::number(ratio, 'f', 2) << "          "
          << QString::number(BenchTools::ratioOf(median(fillWall), median(toolWall)), 'f', 2) << "   (goal at most "
          << QString::number(kToolRatioGoal, 'f', 1) << " on processor time)   " << BenchTools::verdict(ratioOk)
          << Qt::endl;
    return fillOk && ratioOk;
}

} // namespace AccountReportBench
