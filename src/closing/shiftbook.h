#pragma once

#include "data/money.h"
#include "data/numberedrows.h"
#include "data/textrules.h"
#include "folio/takings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

// A clerk's shift at the desk: from the first login after their previous close up to the close,
// the money they took and paid back by method, the cash they paid out for expenses, and the cash
// the drawer should then hold. What a shift counts is told by the numbers of the rows written, not
// by their moments, so each payment is in exactly one shift even when it falls in the second of a
// close or a desk's clock is behind. A closed shift is stored with every figure and never changed; a
// wrong count is put right by a note on the next close. No widgets.
namespace ShiftBook
{

inline constexpr auto kCash = "Cash";

struct Shift {
    qint64 no = 0; // 0 while open
    QString user;
    qint64 previousNo = 0; // the user's close this shift follows; 0 for their first
    QDateTime from; // the first login after the previous close (or that close); invalid when unknown
    QDateTime to; // the close, or the moment an open shift was read
    // The shift counts the user's folio lines and drawer expenses numbered in these ranges: those
    // written after the previous close up to the reading (or the close).
    NumberedRows::Range lines;
    NumberedRows::Range expenses;
    Money openingFloat; // what the previous close left in the drawer
    Takings::Summary takings;
    int expenseCount = 0;
    Money cashExpenses; // paid from the drawer
    // Set by the close.
    Money counted;
    Money nextFloat;
    QString note;

    bool isOpen() const { return no == 0; }
    Money cashPayments() const { return takings.method(QLatin1String(kCash)).paid; }
    Money cashRefunds() const { return takings.method(QLatin1String(kCash)).refunded; }
    Money cashExpected() const { return openingFloat + cashPayments() - cashRefunds() - cashExpenses; }
    Money difference() const { return counted - cashExpected(); } // below 0: cash short
};

// The user's shift still open, read at `now`: everything written for the user up to the reading.
// No value, with the reason, when it cannot be read.
std::optional<Shift> open(const QString& user, const QDateTime& now, QString* error = nullptr);

struct Count {
    Money counted;
    std::optional<Money> nextFloat; // none: the counted cash stays in the drawer as the next float
    QString note;
};

// The note typed at a close, as the rules check it.
TextRules::Field noteField(const QString& note);
// Closes the shift open() read: stores it with its figures and its printed text, and writes the
// user-log row "Close Shift", in one transaction. Every user closes their own shift, and only
// their own. Refused when the user closed the shift meanwhile at another desk, for an amount below
// 0 or past what the program holds, or for a note that cannot be printed. The closed shift.
std::optional<Shift> close(const Shift& shift, const Count& count, QString* error = nullptr);

// The shift's report as it is printed and kept.
QString reportText(const Shift& shift);

// The shifts closed on that day, in the order they were closed (figures and takings total; not
// their takings by method).
std::optional<QVector<Shift>> closedOn(const QDate& day, QString* error = nullptr);

// The shifts still open at `now` of the users who logged in or took money on that day after
// their last close.
std::optional<QVector<Shift>> openOn(const QDate& day, const QDateTime& now, QString* error = nullptr);

} // namespace ShiftBook
