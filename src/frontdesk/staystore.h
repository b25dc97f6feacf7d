#pragma once

#include "data/money.h"
#include "folio/foliostore.h"

#include <QDate>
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

// The guest of a CheckIn_Table row, given the text of each column by its place in the table.
Guest stayGuest(const std::function<QString(int)>& columnText);

// The customer register row of a guest ID; no value when there is none. On a failed read the
// error is set and no value is returned.
std::optional<Guest> findCustomer(const QString& guestId, QString* error = nullptr);

struct CheckInRequest {
    QDate date; // when the check-in screen opened
    QTime time;
    Guest guest;
    QString roomType;
    QString roomNo;
    std::optional<Money> advance; // "Total After Deduction"; none when the stay was never priced
    double extraPersons = 0;
    QString stayType; // "Day", "Hour" or empty
    QDate checkOutDate;
    double hours = 0;
    bool toAccounts = true;
    qint64 reservation = 0; // the confirmation number of the open reservation it takes up; 0 for none
    QString payMethod = QStringLiteral("Cash"); // how the advance was paid
};

// Writes the stay, the customer register row (new, or its details and one more visit), the
// "Checked In" ledger row when toAccounts, the folio's first lines when an advance was paid (the
// priced stay as its room charge, with its taxes, and the advance as a payment by payMethod whose
// ledger row is the "Checked In" one), the end of the reservation taken up (checked in), and the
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

struct CheckOutRequest {
    QDate date; // when the check-out screen opened
    QTime time;
    Stay stay; // as it was read when the guest was chosen
    // The figures as the check-out screen shows them (ChargeRules::priceCheckOut, over heads as
    // the clerk left them).
    Money balance;
    Money billAmount;
    double extraPersons = 0;
    std::optional<Money> overHeads; // none when the box was left empty
    bool toAccounts = true;
    // The folio: how the over heads are paid, what the guest pays besides them towards the
    // folio's balance (extras, taxes), and why a balance is left owed, if one is.
    QString payMethod = QStringLiteral("Cash");
    Money folioSettlement;
    QString owedReason;
};

// Archives the stay into CheckOut_Table, writes the "Check Out Over Heads" ledger row when the
// over heads are given and not below 0 (on the folio: a room charge paid at once by payMethod), the
// folio settlement as a folio payment, closes the folio, the "Pay at Checkout" row when toAccounts, deletes the
// stay's row from CheckIn_Table and writes the "Check Out" log row, in one transaction.
// "Pay at Checkout" books only the part of what was paid before check-out that the check-in and
// the extensions of this stay did not already book as income: every amount is income once.
// The reference and the log row take today and the time from one reading of the clock.
// False, with the reason, when any of them fails, an amount is past what the program holds, or
// the stay is no longer in house or was changed at another desk since it was read.
bool checkOut(const CheckOutRequest& request, QString* error = nullptr);

namespace Internal
{
// Inside a writing transaction: the stay row as stored now, checked against what a screen read.
// False, with the clerk's message, when it is gone or differs.
bool stillAsRead(const Stay& stay, QString* error);
// Inside a writing transaction: notes an amount booked as income for a stay, so its check-out
// does not book it again.
bool noteIncomeBooked(const Stay& stay, const QString& purpose, Money amount, QString* error);
} // namespace Internal

} // namespace StayStore
