#pragma once

#include "data/money.h"
#include "data/textrules.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <optional>

// A stay's folio: every charge, tax and payment in the order it was posted, never edited or
// deleted. Each posting is one transaction: its lines, the ledger row of money received or paid
// back, and the user-log row. Desks posting to one folio at once each keep their lines.
namespace FolioStore
{

inline constexpr auto kRoomCharge = "Room Charge";
inline constexpr auto kExtraCharge = "Extra Charge";
inline constexpr auto kTax = "Tax";
inline constexpr auto kPayment = "Payment";
inline constexpr auto kRefund = "Refund";
// What a stay checked in before it had a folio had paid, brought onto its new folio: received,
// but neither taken nor booked now.
inline constexpr auto kEarlierPayment = "Paid Before Folio";

// The ledger purposes of money taken or paid back through the folio.
inline constexpr auto kFolioPayment = "Folio Payment";
inline constexpr auto kFolioRefund = "Folio Refund";

// The stay a folio belongs to, known like the stay by its guest ID and moment of check-in, with
// what the folio and its invoice show of it.
struct Stay {
    QString guestId;
    QDate checkedInOn;
    QTime checkedInAt;
    QString name;
    QString address;
    QString city;
    QString state;
    QString country;
    QString company;
    QString roomType;
    QString roomNo;
    QDate dueOut;
};

struct Line {
    qint64 no = 0;
    QString kind;
    QDate postedOn;
    QTime postedAt;
    QString user;
    QString description;
    qint64 quantity = 1;
    Money unitAmount;
    Money amount;
    QString method; // payments and refunds: how; tax lines: the tax's name
    QString reference; // card slip, transfer number
    qint64 reverses = 0; // the line this one reverses
    qint64 taxOf = 0; // the charge this tax line is on
    qint64 nights = 0; // room charges: the nights they price
    QString reason; // why a line was reversed
    QDate night; // a night's charges and their reversals: the night they price
    QString nightRoom; // ... and the room it was spent in

    bool isCharge() const;
    bool isMoney() const; // a payment or a refund
};

struct Totals {
    Money charges; // room, extras and taxes, less their reversals
    Money received; // payments less refunds
    Money balance() const { return charges - received; }
};

struct Folio {
    qint64 no = 0; // 0: nothing posted to the stay yet
    Stay stay;
    QDate closedOn; // the check-out; invalid while in house
    QVector<Line> lines;
    Totals totals;

    // The lines to choose from for a reversal: not reversals, not already reversed, not taxes.
    bool canReverse(qint64 lineNo) const;
    // The total of one tax (by its name on its lines), for the invoice.
    Money taxTotal(const QString& taxName) const;
    // The rooms the guest slept in, in the order of the nights charged; the stay's room when no
    // night is charged on a line of its own.
    QStringList rooms() const;
};

// The stay's folio as stored now; one with no number and no line when nothing was posted yet.
// No value, with the reason, when the database cannot be read.
std::optional<Folio> read(const Stay& stay, QString* error = nullptr);
std::optional<Folio> readByNo(qint64 folioNo, QString* error = nullptr);
Totals totalsOf(const QVector<Line>& lines);

// The stays in house, in the order they checked in, as their folios know them.
std::optional<QVector<Stay>> staysInHouse(QString* error = nullptr);

// Folios closed at check-out with money still owed by or to the guest, oldest first.
std::optional<QVector<Folio>> owedFolios(QString* error = nullptr);
// Folios closed on `since` or later, the latest first, without their lines: the departed guests
// whose folio and invoice may be looked at or printed again.
std::optional<QVector<Folio>> closedSince(const QDate& since, QString* error = nullptr);

struct Charge {
    QString kind = QString::fromLatin1(kExtraCharge); // or kRoomCharge
    QString description;
    qint64 quantity = 1;
    Money unitAmount;
    bool taxable = true; // room charges always carry the service tax
    qint64 nights = 0; // room charges: the nights the levy is charged for
    QDate night; // the charges of one night: that night, and the room it is spent in
    QString roomNo;
    bool withTaxes = true; // false only for what an earlier version priced without taxes
};

// What charges come to with the taxes the folio would post on them; no value, with the reason,
// when the taxes cannot be read or an amount cannot be held.
struct Quote {
    QVector<Line> lines; // the charges and their taxes, not numbered
    Money charges;
    Money taxes;
    Money total() const { return charges + taxes; }
};
std::optional<Quote> quote(const QVector<Charge>& charges, const QString& guestCountry, QString* error = nullptr);
// The lines a change of the folio would post, not numbered: the reversals of the lines
// `reversed` (with their taxes), then `charged` with their taxes. Their sum is what the change
// does to the balance. No value, with the reason, as for quote().
std::optional<QVector<Line>> preview(
    const Folio& folio, const QVector<qint64>& reversed, const QVector<Charge>& charged, QString* error = nullptr);
// Posts a charge and the taxes on it (the service tax on room charges and taxable items, the
// levy on a foreign guest's room nights), each its own line. Front Office's or an
// Administrator's. Refused on a checked-out folio, for a quantity below 1, an amount below 0 or
// one the program cannot hold.
bool postCharge(const Stay& stay, const Charge& charge, QString* error = nullptr);

struct Payment {
    QString method;
    Money amount; // above 0
    QString reference;
    bool refund = false; // money paid back to the guest
};
// Posts a payment (or refund) with its ledger row: income of "Folio Payment", or a negative
// "Folio Refund". A closed folio still takes them, so an owed balance can be settled. Front
// Office's or an Administrator's; refused for a method not in use, a refund of more than the
// folio has received (payments, and what was paid before the folio, less refunds), or a reference
// the text rules do not take.
TextRules::Field referenceField(const QString& reference);
bool takePayment(const Stay& stay, const Payment& payment, QString* error = nullptr);

// Reverses a line (a charge with its taxes, or a payment or refund with its ledger row) by lines
// of the opposite amount naming it, and logs the reason. Refused without a reason, for a reason the
// text rules do not take, or for a line that is not open to reversal. Front Office reverses extra
// charges of a folio still open; a room charge, a payment or a refund, or any line of a closed
// folio, only an Administrator.
TextRules::Field reasonField(const QString& reason);
bool reverse(const Stay& stay, qint64 lineNo, const QString& reason, QString* error = nullptr);

// How a stay checked in before it had a folio is brought onto the folio opened for it: set by the
// library of stays, which knows how such a stay was priced and paid. Runs inside the transaction
// that opens the folio; without it such a folio opens empty.
using EarlierStayOpening = bool (*)(qint64 folioNo, const Stay& stay, const QDateTime& now, QString* error);
void setEarlierStayOpening(EarlierStayOpening opening);

namespace Internal
{
struct Booking;
}
// The ledger rows, besides a money line's own ("F<folio>-<line>"), under which the stays' own
// writes book a line of the stay's folio: set by the library of stays, which knows its references.
using OtherBookings = QVector<Internal::Booking> (*)(const Stay& stay, const Line& line);
void setOtherBookings(OtherBookings bookings);

namespace Internal
{
// Inside a writing transaction, for the stay's own writes (check-in, guest editing, check-out)
// that post to the folio with their own ledger purposes.
// The folio of the stay, opened when there is none yet (a stay in house checked in before it
// had a folio is brought onto it); 0 on failure. *opened tells whether it was opened now.
qint64 folioOf(const Stay& stay, QString* error, bool* opened = nullptr);
// The folio of a stay just checked in; 0 on failure.
qint64 openFolio(const Stay& stay, QString* error);
bool postCharge(qint64 folioNo, const Charge& charge, const QDateTime& now, QString* error);
// The ledger row of money taken or paid back: its purpose, and its reference (empty: the folio
// line's own, "F<folio>-<line>").
struct Booking {
    QString purpose;
    QString reference;
};
// Refused, as the public takePayment, for a method not in use or a refund past what was received.
bool takePayment(qint64 folioNo, const Stay& stay, const Payment& payment, const Booking& booking, const QDateTime& now,
    QString* error);
// Money received before the stay had a folio: a line of its own, with no ledger row (the ledger
// has it already) and outside the takings.
bool bringEarlierPayment(qint64 folioNo, Money amount, const QDateTime& now, QString* error);
// Reverses a line with its taxes (and, for money, its ledger row when the line booked one), giving
// the reason. A payment of more than is left received is refused.
bool reverseLine(qint64 folioNo, qint64 lineNo, const QString& reason, const QDateTime& now, QString* error);
bool close(qint64 folioNo, const QDateTime& now, const QString& reason, QString* error);
} // namespace Internal

} // namespace FolioStore
