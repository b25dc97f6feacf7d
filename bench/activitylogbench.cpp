/*
 * Times the activity log screen as it opens and through a fixed series of filter changes, each
 * followed by its paint. Each round builds a new screen, times its opening, then applies every
 * step in order to that same screen. After each step it reads the count label and the model's
 * loaded rows. Round 0 is run but not recorded. Afterwards the query plans of four filters are
 * collected, and the medians are printed with a verdict on processor time for the opening and for
 * each judged step.
 */
#include "activitylogbench.h"

#include "benchtools.h"

#include "admin/activitylog.h"
#include "admin/activitylogmodel.h"
#include "admin/activitylogquery.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSqlQuery>
#include <QTableView>

#include <functional>

using BenchTools::median;
using BenchTools::ms;
using BenchTools::out;
using BenchTools::Sample;
using BenchTools::timed;
using BenchTools::verdict;

namespace ActivityLogBench
{
namespace
{

// The goal for the median processor time, in milliseconds, of the opening and of each judged step.
constexpr double kGoalMs = 200.0;

// One filter change: wall and cpu collect one sample for each counted round, and count keeps the
// text from the last round.
struct Step {
    const char* label;
    std::function<void(ActivityLog*)> change;
    bool judged = true; // false: printed for information
    QVector<qint64> wall {};
    QVector<qint64> cpu {};
    QString count {};
};

// Looks up a child of type W by object name; callers use the pointer without a null check, so the
// names must match the screen.
template <class W> W* child(ActivityLog* log, const char* name)
{
    return log->findChild<W*>(QString::fromLatin1(name));
}

void choose(ActivityLog* log, const char* list, const QString& text)
{
    auto* box = child<QComboBox>(log, list);
    // findText gives -1 for a missing entry, and max turns that into index 0, so a name that is
    // not in the list selects the first entry.
    box->setCurrentIndex(std::max(0, box->findText(text)));
}

// The steps in the order a clerk might take them, each from where the one before left the screen.
QVector<Step> steps(const QString& user)
{
    // Dates come from the program's Clock, so the ranges move with whatever that clock reports.
    const QDate today = Clock::today();
    // Each lambda starts from the state the step before left: "user back to All" still has Log In
    // and the one-year range set.
    return {
        { "user: All -> one clerk", [user](ActivityLog* log) { choose(log, "cboLogUser", user); } },
        { "activity: All -> Log In",
            [](ActivityLog* log) { choose(log, "cboLogActivity", QStringLiteral("Log In")); } },
        { "date range: one month -> one year",
            [today](ActivityLog* log) { child<QDateEdit>(log, "dtpLogFrom")->setDate(today.addYears(-1)); } },
        { "user back to All", [](ActivityLog* log) { choose(log, "cboLogUser", QStringLiteral("All")); } },
        { "activity back to All", [](ActivityLog* log) { choose(log, "cboLogActivity", QStringLiteral("All")); } },
        { "one page more, scrolled to the end", [](ActivityLog* log) { log->grid()->scrollToBottom(); }, false },
        { "date range: one year -> ten years",
            [today](ActivityLog* log) { child<QDateEdit>(log, "dtpLogFrom")->setDate(today.addYears(-10)); }, false },
    };
}

QString firstClerk()
{
    // Takes the first name other than the chief that the query returns; with no other user, the
    // chief's own name is used.
    QSqlQuery query = Database::select(QStringLiteral("SELECT UserName FROM Password_Table WHERE UserName <> ?"),
        { QString::fromLatin1(Session::kChief) });
    return query.next() ? query.value(0).toString() : QString::fromLatin1(Session::kChief);
}

qint64 logRows()
{
    QSqlQuery query = Database::select(QStringLiteral("SELECT COUNT(*) FROM userlog_Table"));
    // -1 when the count query returns no row.
    return query.next() ? query.value(0).toLongLong() : -1;
}

// The plans of the reads for every user and activity, one user, one activity and both, over a year.
QStringList queryPlans(const QString& user)
{
    const QDate today = Clock::today();
    const QString logIn = QStringLiteral("Log In");
    QStringList plans;
    // The four filters share the same one-year window, and their plans are added in the order the
    // printed heading gives: all, user, activity, both.
    for (const ActivityLogQuery::Filter& filter : {
             ActivityLogQuery::Filter { std::nullopt, std::nullopt, today.addYears(-1), today },
             ActivityLogQuery::Filter { user, std::nullopt, today.addYears(-1), today },
             ActivityLogQuery::Filter { std::nullopt, logIn, today.addYears(-1), today },
             ActivityLogQuery::Filter { user, logIn, today.addYears(-1), today },
         })
        plans << ActivityLogQuery::queryPlans(filter);
    return plans;
}

void printLine(const QString& label, const QVector<qint64>& cpu, const QVector<qint64>& wall, const QString& tail)
{
    // The label is padded to 40 columns so the processor and wall-clock medians line up under the
    // heading.
    out() << "  " << label.leftJustified(40) << ms(median(cpu)) << "   " << ms(median(wall)) << "   " << tail
          << Qt::endl;
}

} // namespace

bool measure(const QString& path, int repeat, bool* broken)
{
    // *broken is set only on failure; on success it is left as the caller set it.
    if (const QString error = Database::attach(path); !error.isEmpty()) {
        out() << Qt::endl << "activity log: " << error << Qt::endl;
        *broken = true;
        return false;
    }
    // The screen is opened as the chief user.
    Session::setCurrentUser(QString::fromLatin1(Session::kChief));
    const qint64 rows = logRows();
    const QString user = firstClerk();
    QVector<qint64> openWall;
    QVector<qint64> openCpu;
    QString openCount;
    // Built once: the samples of every round accumulate in these same Step objects.
    QVector<Step> changes = steps(user);
    for (int i = 0; i <= repeat; ++i) { // the first round reads the file into the page cache: not counted
        ActivityLog* log = nullptr;
        // Construction and show both sit inside the timing, so loading the first month and the
        // first paint are counted.
        const Sample open = timed([&] {
            log = new ActivityLog;
            log->show();
        });
        // Read after timed has run the event loop, so the label shows the count of the opened
        // range.
        openCount = child<QLabel>(log, "lblLogCount")->text();
        // A new screen each round means the series starts from the screen's defaults every time.
        for (Step& step : changes) {
            const Sample sample = timed([&] { step.change(log); });
            step.count = child<QLabel>(log, "lblLogCount")->text()
                + QStringLiteral(", %1 rows loaded").arg(log->model()->rowCount());
            if (i > 0) {
                step.wall << sample.wall;
                step.cpu << sample.cpu;
            }
        }
        // Deleted each round so the next round's opening builds the screen from scratch.
        delete log;
        if (i > 0) {
            openWall << open.wall;
            openCpu << open.cpu;
        }
    }
    // Gathered before detach because the plans are read through the connection.
    const QStringList plans = queryPlans(user);
    Database::detach();
    // openCount comes from the last round; an empty label there means the screen cannot be judged.
    if (openCount.isEmpty()) {
        out() << Qt::endl << "activity log: the screen showed no count" << Qt::endl;
        *broken = true;
        return false;
    }

    const auto judge = [](const QVector<qint64>& cpu) { return median(cpu) / 1e6 < kGoalMs; };
    // ok starts from the opening's verdict, and each judged step is ANDed in; judge is called
    // first so every verdict is still printed.
    bool ok = judge(openCpu);
    out() << Qt::endl
          << "activity log on the large database (" << rows << " user-log rows), first paint included, median of "
          << openCpu.size() << " runs:" << Qt::endl
          << "                                            processor      wall clock" << Qt::endl;
    printLine(QStringLiteral("opened (last month, All)"), openCpu, openWall,
        QStringLiteral("%1; goal under %2 ms   %3").arg(openCount).arg(kGoalMs).arg(verdict(judge(openCpu))));
    for (const Step& step : std::as_const(changes)) {
        QString tail = step.count;
        if (step.judged) {
            ok = judge(step.cpu) && ok;
            tail += QStringLiteral("; goal under %1 ms   %2").arg(kGoalMs).arg(verdict(judge(step.cpu)));
        } else {
            tail += QStringLiteral("; information only");
        }
        printLine(QString::fromLatin1(step.label), step.cpu, step.wall, tail);
    }
    // The chosen clerk is printed because the one-user steps depend on which name firstClerk
    // returned.
    out() << "  (the clerk chosen is " << user << ")" << Qt::endl
          << "  query plans (a page after a row, then the count) by all, user, activity, both:" << Qt::endl;
    for (const QString& plan : plans)
        out() << "    " << plan << Qt::endl;
    return ok;
}

} // namespace ActivityLogBench
