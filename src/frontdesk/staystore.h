#pragma once

#include "data/money.h"
#include "data/textrules.h"
#include "folio/foliostore.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

// The writes and lookups of a stay's life, without any screen: usable from the check-in and
// check-out screens, tests and benchmark programs alike. Each write is all or nothing.
namespace StayStore
{

struct Guest {
    QString id; // the identity-card number as typed
    QString name;
    QString address;
    QString city;
    QString state;
    QString country;
    QString company;
    QString designation;
    QString phone;

    bool operator==(const Guest&) const = default;
};

// The guest's details as the text rules see them, in this order: the ID, the name, the address,
// city, state, country, company, designation and phone.
enum GuestField {
    GuestId,
    GuestName,
    GuestAddress,
    GuestCity,
    GuestState,
    GuestCountry,
    GuestCompany,
    GuestDesignation,
    GuestPhone
};
QVector<TextRules::Field> guestFields(const Guest& guest);
// The first detail the program does not take (a line break in the name, an address too long),
// by its GuestField; the ID left out where it is not typed (a stay's ID is not edited).
std::optional<TextRules::Fault> guestFault(const Guest& guest, bool withId = true);
// The same as an error of a write: true when the guest is refused.
bool guestRefused(const Guest& guest, bool withId, QString* error);

// The guest of a CheckIn_Table row, given the text of each column by its place in the table.
Guest stayGuest(const std::function<QString(int)>& columnText);

// The customer register row of a guest ID; no value when there is none. On a failed read the
// error is set and no value is returned.
std::optional<Guest> findCustomer(const QString& guestId, QString* error = nullptr);

struct CheckInRequest {
    QDate date; // when the check-in screen opened: the first night
    QTime time;
    Guest guest;
    QString roomType;
    QString roomNo;
    // The money taken at check-in ("Total After Deduction": the stay and its taxes less the
    // discount); none or 0 when nothing is taken now, and the stay's charges are then due.
    std::optional<Money> advance;
    Money discount; // off the whole stay
    double extraPersons = 0;
    QString stayType; // "Day", "Hour" or empty (nothing priced)
    QDate checkOutDate;
    double hours = 0;
    bool toAccounts = true; // ticked: the advance is taken now
    qint64 reservation = 0; // the confirmation number of the open reservation it takes up; 0 for none
    QString payMethod = QStringLiteral("Cash"); // how the advance was paid
};

// What the stay of a check-in comes to: its charges (nights or hours, extra persons) before the
// discount, and what is due for it with the taxes the folio will charge. No value, with the
// reason, when the room's price or the taxes cannot be read or an amount cannot be held.
struct CheckInQuote {
    QVector<FolioStore::Line> lines; // the charges the folio will open with, and their taxes
    Money stay; // before the discount, without taxes
    Money taxes;
    Money total; // due: the stay less the discount, with its taxes
};
std::optional<CheckInQuote> quoteCheckIn(const CheckInRequest& request, QString* error = nullptr);

// Writes the stay, the customer register row (new, or its details and one more visit), the
// stay's folio with its charges (each night, dated and in its room, or the hours; extra persons;
// the discount; their taxes), the advance as a payment by payMethod with its "Checked In" ledger
// row when it is taken, the end of the reservation taken up (checked in), and the
// "Add Guest Record" log row, in one transaction.
// The reference and the log row take today and the time from one reading of the clock.
// False, with the reason, when any of them fails or an amount is past what the program holds;
// nothing is then written.
bool checkIn(const CheckInRequest& request, QString* error = nullptr);

// A running stay as stored: one CheckIn_Table row, known by its row number.
struct Stay {
    qint64 row = -1;
    QDate checkedInOn;
    QTime checkedInAt;
    Guest guest;
    QString roomType;
    QString roomNo;
    Money advance; // paid so far: at check-in and by extensions
    double extraPersons = 0;
    QString stayType;
    QDate checkOutDate;
    double hours = 0;

    bool operator==(const Stay&) const = default;
};
// Every stay in house, in table order (a guest ID holding two rooms is there twice).
QVector<Stay> staysInHouse(QString* error = nullptr);
// The first stay (in table order) of a guest ID.
std::optional<Stay> findStay(const QString& guestId, QString* error = nullptr);

// The stay as its folio knows it.
FolioStore::Stay folioStay(const Stay& stay);

// The message when a stay read by a screen was changed by another desk before it was saved.
QString changedElsewhere();

// A stay's check-out worked out on its folio at a moment: the nights booked but not stayed given
// back (their lines reversed with their taxes), the nights stayed but not yet charged and the late
// hours added, and the one balance that follows. A stay the program does not price (neither a day
// nor an hour stay) is charged the over heads the clerk types instead.
struct CheckOutPlan {
    qint64 folioNo = 0;
    QVector<qint64> givenBack; // lines of nights not stayed, reversed at check-out
    QVector<FolioStore::Charge> added; // nights stayed but not charged yet, late hours, over heads
    QVector<FolioStore::Line> lines; // what the check-out posts for them, with the taxes
    Money adjustment; // what the check-out changes of the charges, taxes included
    Money charges; // the stay's charges after the check-out
    Money received; // paid so far, less what was paid back
    int nights = 0; // the nights stayed (a day stay)
    int lateHours = 0;
    Money balance() const { return charges - received; } // below 0: owed to the guest
};
// The stay's folio is opened first when it has none (see adoptStay). No value, with the reason,
// when the folio or a price cannot be read or an amount cannot be held.
std::optional<CheckOutPlan> planCheckOut(const Stay& stay, const QDateTime& now,
    std::optional<Money> typedOverHeads = std::nullopt, QString* error = nullptr);

struct CheckOutRequest {
    QDate date; // when the check-out screen opened
    QTime time;
    Stay stay; // as it was read when the guest was chosen
    std::optional<Money> overHeads; // typed for a stay the program does not price
    Money balanceShown; // the balance the clerk was shown; the check-out is refused if it changed
    // How the balance is settled: paid by the guest (balance above 0) or paid back (below 0).
    QString payMethod;
    Money settled;
    // Why a balance is left owed, or kept on the folio as the guest's credit: an Administrator's.
    QString owedReason;
};

// Works out the check-out again on the folio as it is now (refused when its balance is no longer
// the one shown), posts it, takes the settlement ("Pay at Checkout") or pays it back
// ("Folio Refund"), closes the folio, archives the stay into CheckOut_Table with figures taken
// from the folio, deletes the stay's row from CheckIn_Table, marks the room dirty and writes the
// "Check Out" log row, in one transaction. A balance left owed or kept as credit needs an
// Administrator and a reason.
// False, with the reason, when any of them fails, an amount is past what the program holds, or
// the stay is no longer in house or was changed at another desk since it was read.
bool checkOut(const CheckOutRequest& request, QString* error = nullptr);
// The reason typed for a balance left at check-out, as the rules check it.
TextRules::Field owedReasonField(const QString& reason);

// Gives a stay checked in before it had a folio its folio, made from its stored figures: its
// nights booked (or hours) priced as the program priced them then, without taxes, and what it had
// paid as a payment made before the folio; a folio that missed payments (an extension of an
// earlier version) gets the difference. Its balance stays what it was. Nothing is done for a stay
// whose folio is complete. One transaction.
bool adoptStay(const Stay& stay, QString* error = nullptr);
// The same for every stay in house, inside the caller's transaction (the database's upgrade).
bool adoptStaysInHouse(QString* error = nullptr);

namespace Internal
{
// Inside a writing transaction: the stay row as stored now, checked against what a screen read.
// False, with the clerk's message, when it is gone or differs.
bool stillAsRead(const Stay& stay, QString* error);
// The nights the folio charges and has not given back, each with its charge lines (the room,
// extra persons), taxes left out.
QMap<QDate, QVector<qint64>> chargedNights(const FolioStore::Folio& folio);
} // namespace Internal

} // namespace StayStore
