/*
 * Gathers one day's figures from the shift book, the takings, the folio lines and the room
 * figures, and formats them as the report. A close is stored as a DayClose_Table row holding the
 * report, plus CloseFigure_Table rows keyed by its CloseNo. figuresOf is read first and its result
 * is handed to close, which checks again inside its transaction that the day has no standing
 * close. reopen marks that row instead of deleting it, so the day can be closed again with a new
 * row.
 */
#include "closing/daybook.h"

#include "accounts/dayfigures.h"
#include "closing/closingtext.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/rights.h"
#include "data/session.h"
#include "data/storedvalues.h"
#include "data/transaction.h"
#include "data/userlog.h"
#include "folio/foliostore.h"
#include "rooms/reservationbook.h"

#include <QSqlError>
#include <QSqlQuery>

namespace DayBook
{
namespace
{

// Tags this module's CloseFigure_Table rows apart from the shift closes, which share the table.
const QString kDayKind = QStringLiteral("Day");

// Keeps only the first message: later failures in a chain of reads leave it as it is, and a null
// pointer means the caller wants no message.
void setError(QString* error, const QString& text)
{
    if (error && error->isEmpty())
        *error = text;
}

// The charges posted that day: room, extras, and each tax by its name.
bool readCharges(Figures& figures, QString* error)
{
    const QString room = QString::fromLatin1(FolioStore::kRoomCharge);
    const QString extra = QString::fromLatin1(FolioStore::kExtraCharge);
    const QString tax = QString::fromLatin1(FolioStore::kTax);
    // coalesce turns an all-null sum into 0; the ORDER BY keeps tax lines in the same order from
    // one report to the next.
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT Kind, Method, coalesce(sum(AmountSen), 0) FROM FolioLine_Table "
                       "WHERE PostedOn = ? AND Kind IN (?, ?, ?) GROUP BY Kind, Method ORDER BY Kind, Method"),
        { figures.day, room, extra, tax });
    if (!query.isActive()) {
        setError(error, query.lastError().text());
        return false;
    }
    // Rows come one per Kind and Method; room and extra rows are added up across methods, while
    // every other row, which the IN list limits to taxes, is listed under its Method value.
    while (query.next()) {
        const QString kind = query.value(0).toString();
        const Money amount = Money::fromSen(query.value(2).toLongLong());
        if (kind == room)
            figures.roomCharges += amount;
        else if (kind == extra)
            figures.extras += amount;
        else
            figures.taxes.append({ query.value(1).toString(), amount });
    }
    return true;
}

// Reports failure only through `error`, keeping the first message; figuresOf checks it after the
// call. A failed no-show read leaves noShows at 0.
void readRooms(Figures& figures, QString* error)
{
    const DayFigures::Day day = DayFigures::dayAt(figures.day, error);
    figures.rooms = day.rooms;
    figures.occupiedRooms = day.occupiedRooms;
    figures.departures = int(day.departures.size());
    // Only in-house stays whose arrival is the day count: three stays in house, one of them
    // arrived that day, give 1 arrival.
    for (const Occupancy::Occupant& stay : day.inHouse)
        if (stay.arrival == figures.day)
            ++figures.arrivals;
    // The same day at both ends asks for the room income of that one day.
    figures.roomIncome = DayFigures::roomIncome(figures.day, figures.day, error);
    if (const std::optional<int> noShows = ReservationBook::noShowsArriving(figures.day, error))
        figures.noShows = *noShows;
}

// The clerk, then the start and end times joined by '-'; a shift whose start was never found shows
// '?' before the dash.
QString shiftLine(const ShiftBook::Shift& shift)
{
    const QString from = shift.from.isValid() ? Formats::time(shift.from.time()) : QStringLiteral("?");
    return QStringLiteral("%1 %2-%3").arg(shift.user, from, Formats::time(shift.to.time()));
}

// One row per takings method, one per tax with a count of 0, and one per closed shift carrying its
// difference, all under the given CloseNo. It stops at the first failed insert, inside close's
// transaction.
bool writeFigures(qint64 closeNo, const Figures& figures, QString* error)
{
    QVector<std::tuple<QString, QString, int, Money>> lines;
    for (const Takings::ByMethod& m : figures.takings.methods)
        lines.append({ QStringLiteral("Takings"), m.method, m.count(), m.net() });
    for (const auto& [name, amount] : figures.taxes)
        lines.append({ QStringLiteral("Tax"), name, 0, amount });
    for (const ShiftBook::Shift& shift : figures.closedShifts)
        lines.append({ QStringLiteral("Shift"), shiftLine(shift), shift.takings.count(), shift.difference() });
    for (const auto& [section, label, count, amount] : lines)
        if (!Database::execute(QStringLiteral("INSERT INTO CloseFigure_Table (CloseKind, CloseNo, Section, Label, "
                                              "LineCount, AmountSen) VALUES (?, ?, ?, ?, ?, ?)"),
                { kDayKind, closeNo, section, label, count, amount.sen() }, error))
            return false;
    return true;
}

// One decimal place: 7 of 8 rooms gives 87.5, shown as "87.5 %".
QString percent(double value) { return QString::number(value, 'f', 1) + QStringLiteral(" %"); }

} // namespace

Money Figures::taxTotal() const
{
    Money total;
    for (const auto& tax : taxes)
        total += tax.second;
    return total;
}

// Open shifts are left out of the total.
Money Figures::shiftDifference() const
{
    Money total;
    for (const ShiftBook::Shift& shift : closedShifts)
        total += shift.difference();
    return total;
}

// Each read runs only when the one before it succeeded, so `problem` holds the first failure:
// closed shifts, then shifts still open at `now`, then the day's takings, then the charges. The
// room reads give no result flag, so a non-empty `problem` after them means one of them failed.
std::optional<Figures> figuresOf(const QDate& day, const QDateTime& now, QString* error)
{
    Figures figures;
    figures.day = day;
    QString problem;
    auto closed = ShiftBook::closedOn(day, &problem);
    auto open = closed ? ShiftBook::openOn(day, now, &problem) : std::nullopt;
    auto takings = open ? Takings::betweenDays(day, day, &problem) : std::nullopt;
    if (!takings || !readCharges(figures, &problem)) {
        setError(error, problem);
        return std::nullopt;
    }
    figures.closedShifts = std::move(*closed);
    figures.openShifts = std::move(*open);
    figures.takings = std::move(*takings);
    readRooms(figures, &problem);
    if (!problem.isEmpty()) {
        setError(error, problem);
        return std::nullopt;
    }
    return figures;
}

// Sections follow the screen's grids: shifts, takings by method with a total row, folio postings,
// then rooms. ADR prints "-" when no room was occupied.
QString reportText(const Figures& f)
{
    ClosingText text(QStringLiteral("Day Close ") + Formats::date(f.day));
    text.heading(QStringLiteral("Shifts"));
    for (const ShiftBook::Shift& shift : f.closedShifts)
        text.money(shiftLine(shift), shift.difference());
    for (const ShiftBook::Shift& shift : f.openShifts)
        text.figure(shiftLine(shift), QStringLiteral("open"));
    text.money(QStringLiteral("Cash difference"), f.shiftDifference());
    text.heading(QStringLiteral("Takings by method"));
    for (const Takings::ByMethod& m : f.takings.methods)
        text.countedMoney(m.method, m.count(), m.net());
    text.countedMoney(QStringLiteral("Total"), f.takings.count(), f.takings.net());
    text.heading(QStringLiteral("Posted to the folios"));
    text.money(QStringLiteral("Room charges"), f.roomCharges);
    text.money(QStringLiteral("Extras"), f.extras);
    for (const auto& [name, amount] : f.taxes)
        text.money(name, amount);
    text.heading(QStringLiteral("Rooms"));
    text.figure(QStringLiteral("Rooms occupied"), QStringLiteral("%1 of %2").arg(f.occupiedRooms).arg(f.rooms));
    text.figure(QStringLiteral("Occupancy"), percent(f.occupancyPercent()));
    text.money(QStringLiteral("Room income"), f.roomIncome);
    text.figure(QStringLiteral("ADR"), f.occupiedRooms > 0 ? f.averageDailyRate().text() : QStringLiteral("-"));
    text.money(QStringLiteral("RevPAR"), f.revenuePerAvailableRoom());
    text.figure(QStringLiteral("Arrivals"), QString::number(f.arrivals));
    text.figure(QStringLiteral("Departures"), QString::number(f.departures));
    text.figure(QStringLiteral("No-shows"), QString::number(f.noShows));
    return text.toString();
}

// Only closes not reopened count, newest first, so a day that was closed, reopened and closed
// again yields its second close. No row gives a Closed with no 0, which is an answer, not a
// failure.
std::optional<Closed> closeOf(const QDate& day, QString* error)
{
    QSqlQuery query
        = Database::select(QStringLiteral("SELECT CloseNo, ClosedOn, ClosedAt, ClosedBy FROM DayClose_Table "
                                          "WHERE CloseDay = ? AND ReopenedOn IS NULL ORDER BY CloseNo DESC"),
            { day });
    if (!query.isActive()) {
        setError(error, query.lastError().text());
        return std::nullopt;
    }
    if (!query.next())
        return Closed();
    return Closed { query.value(0).toLongLong(),
        QDateTime(StoredValues::date(query.value(1)), StoredValues::time(query.value(2))), query.value(3).toString() };
}

// The future-day check runs before the transaction opens. Everything else runs inside it, so the
// close row, its figures and the log row go in together.
bool close(const Figures& f, const QDateTime& now, QString* error)
{
    if (f.day > now.date()) {
        setError(error, QStringLiteral("The day %1 has not come yet.").arg(Formats::date(f.day)));
        return false;
    }
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            if (!Rights::check(Rights::Holder::Administrator, QStringLiteral("close the day"), failure))
                return false;
            // Read again inside the transaction, so a close made at another desk after the figures
            // were shown is refused with that clerk's name.
            const std::optional<Closed> standing = closeOf(f.day, failure);
            if (!standing)
                return false;
            if (standing->no > 0) {
                setError(
                    failure, QStringLiteral("The day %1 was closed by %2.").arg(Formats::date(f.day), standing->by));
                return false;
            }
            if (!Database::execute(
                    QStringLiteral("INSERT INTO DayClose_Table (CloseDay, ClosedOn, ClosedAt, ClosedBy, TakingsSen, "
                                   "RoomChargeSen, ExtraSen, TaxSen, DifferenceSen, Rooms, RoomsOccupied, "
                                   "RoomIncomeSen, Arrivals, Departures, NoShows, Report) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    { f.day, now.date(), now.time(), Session::userOfRecord(), f.takings.net().sen(),
                        f.roomCharges.sen(), f.extras.sen(), f.taxTotal().sen(), f.shiftDifference().sen(), f.rooms,
                        f.occupiedRooms, f.roomIncome.sen(), f.arrivals, f.departures, f.noShows, reportText(f) },
                    failure))
                return false;
            // The row just inserted is now the day's newest standing close, so this read yields
            // its CloseNo, which keys the figure rows.
            const std::optional<Closed> made = closeOf(f.day, failure);
            QString reason;
            if (!made || made->no == 0 || !writeFigures(made->no, f, failure))
                return false;
            if (!appendUserLog(QStringLiteral("Close Day %1").arg(Formats::date(f.day)), now, &reason)) {
                setError(failure, QStringLiteral("The user log could not be written: %1").arg(reason));
                return false;
            }
            return true;
        },
        error);
}

// Session::isChief refuses early, before any transaction is opened.
bool reopen(const QDate& day, const QDateTime& now, QString* error)
{
    if (!Session::isChief()) {
        setError(error, QStringLiteral("Only CHIEF may reopen a closed day."));
        return false;
    }
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            int reopened = 0;
            if (!Rights::check(Rights::Holder::Chief, QStringLiteral("reopen a closed day"), failure))
                return false;
            // Marks every standing close of the day at once; `reopened` receives the number of
            // rows changed, and 0 means there was nothing to reopen.
            if (!Database::execute(QStringLiteral("UPDATE DayClose_Table SET ReopenedOn = ?, ReopenedAt = ?, "
                                                  "ReopenedBy = ? WHERE CloseDay = ? AND ReopenedOn IS NULL"),
                    { now.date(), now.time(), Session::userOfRecord(), day }, failure, &reopened))
                return false;
            if (reopened == 0) {
                setError(failure, QStringLiteral("The day %1 is not closed.").arg(Formats::date(day)));
                return false;
            }
            QString reason;
            if (!appendUserLog(QStringLiteral("Reopen Day %1").arg(Formats::date(day)), now, &reason)) {
                setError(failure, QStringLiteral("The user log could not be written: %1").arg(reason));
                return false;
            }
            return true;
        },
        error);
}

} // namespace DayBook
