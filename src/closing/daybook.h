#pragma once

#include "closing/shiftbook.h"
#include "data/money.h"
#include "folio/takings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>
#include <utility>

// The close of a day: its shifts, its takings by method, what was posted to the folios, and the
// rooms (the figures Today shows, for that one day). A day is closed once; CHIEF may reopen it,
// and the reopened close is kept. No widgets.
namespace DayBook
{

struct Figures {
    QDate day;
    QVector<ShiftBook::Shift> closedShifts; // closed that day
    QVector<ShiftBook::Shift> openShifts; // still open, with activity that day
    Takings::Summary takings;
    Money roomCharges; // posted to the folios that day, reversals included
    Money extras;
    QVector<std::pair<QString, Money>> taxes; // by the tax's name
    int rooms = 0; // rooms for sale that night
    int occupiedRooms = 0;
    int arrivals = 0; // stays checked in that day
    int departures = 0; // stays due out or checked out that day
    int noShows = 0; // reservations due that day ended as no-shows
    Money roomIncome; // the ledger's income of stays dated that day

    Money taxTotal() const;
    Money shiftDifference() const; // of the closed shifts; below 0: cash short
    double occupancyPercent() const { return rooms > 0 ? 100.0 * occupiedRooms / rooms : 0; }
    Money averageDailyRate() const { return roomIncome.dividedBy(occupiedRooms); }
    Money revenuePerAvailableRoom() const { return roomIncome.dividedBy(rooms); }
};

// The day's figures, its open shifts as they stand at `now`.
std::optional<Figures> figuresOf(const QDate& day, const QDateTime& now, QString* error = nullptr);

// The day's report as it is printed and kept.
QString reportText(const Figures& figures);

struct Closed {
    qint64 no = 0; // 0: the day is not closed
    QDateTime at;
    QString by;
};
// The day's standing close. No value, with the reason, when it cannot be read.
std::optional<Closed> closeOf(const QDate& day, QString* error = nullptr);

// Stores the day's figures and report and writes the user-log row, in one transaction; an
// Administrator's only, refused when the day is closed already or has not come yet.
bool close(const Figures& figures, const QDateTime& now, QString* error = nullptr);

// Reopens a closed day: its close is kept, marked reopened, with a user-log row. CHIEF only.
bool reopen(const QDate& day, const QDateTime& now, QString* error = nullptr);

} // namespace DayBook
