/*
 * Times the shift close and the day close on the history's last day, from opening each screen to
 * the stored close. measure attaches and opens the database and sets the clock to that day's
 * evening. It logs a clerk in, registers the closing screens and switches messages and printing to
 * test mode. The shift close then runs repeat times as the clerk, and the day close repeat times
 * as an administrator who reopens the day after each close. Every run is counted, with no warm-up
 * round. The clock moves one minute after each run. Everything set up is reset before the medians
 * are judged against one goal.
 */
#include "closingbench.h"

#include "benchtools.h"

#include "closing/closingscreens.h"
#include "closing/daybook.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"
#include "data/storedvalues.h"
#include "data/userlog.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using BenchTools::median;
using BenchTools::ms;
using BenchTools::out;
using BenchTools::verdict;

namespace ClosingBench
{
namespace
{

// A single goal in milliseconds of median processor time, applied to all four figures.
constexpr double kGoalMs = 100.0;
const QString kClerk = QStringLiteral("CLERK1");

// The opening and close samples of one screen, one entry per run.
struct Timings {
    QVector<qint64> openWall, openCpu, closeWall, closeCpu;
};

void add(QVector<qint64>& wall, QVector<qint64>& cpu, const BenchTools::Sample& sample)
{
    wall << sample.wall;
    cpu << sample.cpu;
}

QPushButton* button(QWidget* screen, const char* name)
{
    return screen->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The screen loaded and shown with its first paint, timed; nullptr when it cannot be loaded.
QWidget* openTimed(const QString& name, Timings* t)
{
    // When Forms::load returns nothing, the screen is not shown, but the sample is still recorded
    // before the caller gives up.
    QWidget* screen = nullptr;
    add(t->openWall, t->openCpu, BenchTools::timed([&] {
        screen = Forms::load(name);
        if (screen)
            screen->show();
    }));
    return screen;
}

// The clerk's shift: opened, counted and closed, each click timed.
bool timeShiftClose(int repeat, Timings* t)
{
    for (int run = 0; run < repeat; ++run) {
        QWidget* screen = openTimed(ClosingScreens::kShiftClose, t);
        if (!screen)
            return false;
        // The counted cash is filled in before the click.
        screen->findChild<QLineEdit*>(QStringLiteral("txtCashCounted"))->setText(QStringLiteral("100"));
        // The queued Yes answers the one question the close is expected to ask; the check below
        // requires exactly one message.
        Messages::queueAnswer(QMessageBox::Yes);
        const int before = int(Messages::shown().size());
        add(t->closeWall, t->closeCpu, BenchTools::timed([&] { button(screen, "cmdCloseShift")->click(); }));
        if (Messages::shown().size() != before + 1 || Forms::isLoaded(ClosingScreens::kShiftClose))
            return false; // only the question was asked, and the screen closed with the shift
        // Each run's shift starts and closes one minute after the last run's.
        Clock::setNow(Clock::now().addSecs(60));
    }
    return true;
}

bool timeDayClose(int repeat, Timings* t)
{
    for (int run = 0; run < repeat; ++run) {
        QWidget* screen = openTimed(ClosingScreens::kDayClose, t);
        if (!screen)
            return false;
        Messages::queueAnswer(QMessageBox::Yes); // the shifts still open
        add(t->closeWall, t->closeCpu, BenchTools::timed([&] { button(screen, "cmdCloseDay")->click(); }));
        // The day counts as closed only when its stored close has a number above zero.
        const bool closed = DayBook::closeOf(Clock::today()).value_or(DayBook::Closed()).no > 0;
        // The screen is unloaded and events are processed before the day is reopened for the next
        // run.
        Forms::unload(ClosingScreens::kDayClose);
        QApplication::processEvents();
        // Reopening lets the next run close the same day again; a failed reopen ends the measure.
        if (!closed || !DayBook::reopen(Clock::today(), Clock::now()))
            return false;
        Clock::setNow(Clock::now().addSecs(60));
    }
    return true;
}

void report(const char* what, const QVector<qint64>& wall, const QVector<qint64>& cpu, bool ok)
{
    out() << "  " << QString::fromLatin1(what).leftJustified(42) << ms(median(cpu)) << "   " << ms(median(wall))
          << "   (goal under " << kGoalMs << " ms of processor)   " << verdict(ok) << Qt::endl;
}

} // namespace

bool measure(const QString& path, int repeat, bool* broken)
{
    *broken = true;
    // Both attach and OpenDatabase must succeed; either failure is reported with the same message.
    if (!Database::attach(path).isEmpty() || !Database::OpenDatabase()) {
        out() << Qt::endl << "closing: the database cannot be opened" << Qt::endl;
        return false;
    }
    QSqlQuery newest = Database::select(QStringLiteral("SELECT max(PostedOn) FROM FolioLine_Table"));
    // The newest posting date of a folio line becomes the day to close.
    const QDate day = newest.next() ? StoredValues::date(newest.value(0)) : QDate();
    if (!day.isValid()) {
        out() << Qt::endl << "closing: the history holds no folio lines" << Qt::endl;
        Database::detach();
        return false;
    }
    // The history's last day, evening: the clerk logged in this morning, the other clerks' shifts
    // of the day are open.
    Clock::setNow(QDateTime(day, QTime(23, 30)));
    Session::setCurrentUser(kClerk);
    Session::setCurrentAccessType(QString::fromLatin1(Session::kFrontOffice));
    appendUserLog(QStringLiteral("Log In"), QDateTime(day, QTime(7, 0)));
    registerClosingScreens();
    // Messages take queued answers instead of waiting, and print jobs go to a sink that drops
    // them.
    Messages::setTestMode(true);
    Printing::setTestSink([](const Printing::Job&) {});

    Timings shift, dayClose;
    bool made = timeShiftClose(repeat, &shift);
    // The day is closed, and reopened between the runs, by an Administrator.
    Session::setCurrentUser(QStringLiteral("CHIEF"));
    Session::setCurrentAccessType(QString::fromLatin1(Session::kAdministrator));
    // Skipped when the shift close already failed.
    made = made && timeDayClose(repeat, &dayClose);
    // The test modes, the clock and the connection are reset whether or not the runs succeeded.
    Forms::unloadAll();
    Printing::resetTestSink();
    Messages::setTestMode(false);
    Clock::reset();
    Database::detach();
    *broken = !made;
    if (!made) {
        out() << Qt::endl << "closing: a shift or the day could not be closed" << Qt::endl;
        return false;
    }
    const auto under = [](const QVector<qint64>& cpu) { return median(cpu) / 1e6 < kGoalMs; };
    // All four medians must be under the goal; each is also printed with its own verdict.
    const bool ok
        = under(shift.openCpu) && under(shift.closeCpu) && under(dayClose.openCpu) && under(dayClose.closeCpu);
    out() << Qt::endl
          << "shift and day close on the ten-year database (" << day.toString(Qt::ISODate) << "), median of "
          << shift.openCpu.size() << " runs:" << Qt::endl
          << "                                               processor      wall clock" << Qt::endl;
    report("frmShiftClose opened, first paint", shift.openWall, shift.openCpu, under(shift.openCpu));
    report("cmdCloseShift: stored, printed, closed", shift.closeWall, shift.closeCpu, under(shift.closeCpu));
    report("frmDayClose opened, first paint", dayClose.openWall, dayClose.openCpu, under(dayClose.openCpu));
    report("cmdCloseDay: stored and printed", dayClose.closeWall, dayClose.closeCpu, under(dayClose.closeCpu));
    return ok;
}

} // namespace ClosingBench
