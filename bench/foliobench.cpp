/*
 * Builds one guest in house whose folio is padded to kLines lines, then times loading frmFolio on
 * that stay and showing it, repeat times, and reports the median processor and wall-clock figures.
 * The database must be attached and opened, and the session user and access type set, before the
 * stay is made; the folio screens are registered so that Forms::load can find frmFolio. After the
 * runs the folio is read again. Unless both its stored lines and the grid rows of the last run
 * equal kLines, the result is marked broken. The verdict compares only the median processor time
 * with kGoalMs.
 */
#include "foliobench.h"

#include "benchtools.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"
#include "folio/folioscreens.h"
#include "folio/foliostore.h"
#include "folio/guestfolio.h"
#include "frontdesk/staystore.h"
#include "toolkit/forms.h"

#include <QTableWidget>

using BenchTools::median;
using BenchTools::ms;
using BenchTools::out;
using BenchTools::verdict;

namespace FolioBench
{
namespace
{

// Goal in milliseconds for the median processor time. The samples are divided by 1e6 before the
// comparison, so they are nanoseconds.
constexpr double kGoalMs = 50.0;
// The padding loop only adds lines, so if the check-in alone wrote more than this, no line is
// added and the final count check marks the run broken.
constexpr int kLines = 200;

// A guest in house whose folio holds kLines lines: the check-in's thirty nights and advance, then
// extras and payments by turns.
std::optional<StayStore::Stay> stayWithLongFolio(QString* error)
{
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest = { QStringLiteral("FOLIO-BENCH"), QStringLiteral("Long Stay Guest"), QStringLiteral("1 Jalan Bench"),
        QStringLiteral("Ipoh"), QStringLiteral("Perak"), QStringLiteral("Malaysia"), {}, {}, {} };
    in.roomType = QStringLiteral("Single Room");
    in.roomNo = QStringLiteral("FOLIO-1");
    in.advance = Money::fromRinggit(300);
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = Clock::today().addDays(30);
    if (!StayStore::checkIn(in, error))
        return std::nullopt;
    const std::optional<StayStore::Stay> stay = StayStore::findStay(in.guest.id, error);
    if (!stay)
        return std::nullopt;
    const FolioStore::Stay key = StayStore::folioStay(*stay);
    const std::optional<FolioStore::Folio> opened = FolioStore::read(key, error);
    if (!opened)
        return std::nullopt;
    for (auto line = opened->lines.size(); line < kLines; ++line) {
        const bool ok = line % 2 == 0
            ? FolioStore::postCharge(key,
                { QString::fromLatin1(FolioStore::kExtraCharge), QStringLiteral("Minibar"), 2, Money::fromSen(1250),
                    false, 0, {}, {}, true },
                error)
            : FolioStore::takePayment(
                key, { QStringLiteral("Card"), Money::fromSen(2500), QStringLiteral("SLIP"), false }, error);
        if (!ok)
            return std::nullopt;
    }
    return stay;
}

} // namespace

// *broken starts true so that every early return reports a failed measurement; it is recomputed
// only after the folio has been checked.
bool measure(const QString& path, int repeat, bool* broken)
{
    *broken = true;
    // attach reports failure as a non-empty message, so an empty string means the file was
    // attached.
    if (!Database::attach(path).isEmpty() || !Database::OpenDatabase()) {
        out() << Qt::endl << "folio: the database cannot be opened" << Qt::endl;
        return false;
    }
    Session::setCurrentUser(QStringLiteral("CHIEF"));
    Session::setCurrentAccessType(QStringLiteral("Administrator"));
    registerFolioScreens();
    QString error;
    // The stay and its lines are written into the database at path itself, so each call adds
    // another in-house guest there.
    const std::optional<StayStore::Stay> stay = stayWithLongFolio(&error);
    if (!stay) {
        out() << Qt::endl << "folio: " << error << Qt::endl;
        Database::detach();
        return false;
    }
    QVector<qint64> wall, cpu;
    int shownLines = 0;
    for (int run = 0; run < repeat; ++run) {
        // The timed work is the load, the read of the stay's folio, the show and the grid's row
        // count; unloading is outside it.
        const BenchTools::Sample sample = BenchTools::timed([&] {
            auto* folio = Forms::load<GuestFolio>(QStringLiteral("frmFolio"));
            folio->openOnStay(stay->guest.id, stay->checkedInOn, stay->checkedInAt);
            folio->show();
            const auto* grid = folio->findChild<QTableWidget*>(QStringLiteral("grdFolio"));
            shownLines = grid ? grid->rowCount() : 0;
        });
        wall << sample.wall;
        cpu << sample.cpu;
        // Unloading and handling pending events between runs means each run starts with a newly
        // loaded form and no work queued by the previous one.
        Forms::unload(QStringLiteral("frmFolio"));
        QApplication::processEvents();
    }
    const std::optional<FolioStore::Folio> folio = FolioStore::read(StayStore::folioStay(*stay), &error);
    Database::detach();
    *broken = !folio || folio->lines.size() != kLines || shownLines != kLines;
    if (*broken) {
        out() << Qt::endl << "folio: the folio does not hold " << kLines << " lines " << error << Qt::endl;
        return false;
    }
    // Only processor time is judged; the wall-clock median is printed for information.
    const bool ok = median(cpu) / 1e6 < kGoalMs;
    out() << Qt::endl
          << "guest folio of " << kLines << " lines on the ten-year database, median of " << wall.size()
          << " runs:" << Qt::endl
          << "                                               processor      wall clock" << Qt::endl
          << "  frmFolio opened on the stay, first paint   " << ms(median(cpu)) << "   " << ms(median(wall))
          << "   (goal under " << kGoalMs << " ms of processor)   " << verdict(ok) << Qt::endl;
    return ok;
}

} // namespace FolioBench
