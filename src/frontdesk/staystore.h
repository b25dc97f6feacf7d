#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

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
    QString advance; // "Total After Deduction" as shown; empty when never priced
    QString extraPersons; // as typed
    QString stayType; // "Day", "Hour" or empty
    QDate checkOutDate;
    QString hours; // as typed
    bool toAccounts = true;
    qint64 reservation = 0; // the confirmation number of the open reservation it takes up; 0 for none
};

// Writes the stay, the customer register row (new, or its details and one more visit), the
// "Checked In" ledger row when toAccounts, the end of the reservation taken up (checked in), and the
// "Add Guest Record" log row, in one transaction.
// The reference and the log row take today and the time from one reading of the clock.
// False, with the reason, when any of them fails or a number is past what the program holds
// (Amounts); nothing is then written.
bool checkIn(const CheckInRequest& request, QString* error = nullptr);

// A running stay as stored: dates and times typed, amounts in the texts the screens show.
struct Stay {
    QDate checkedInOn;
    QTime checkedInAt;
    Guest guest;
    QString roomType;
    QString roomNo;
    QString advance;
    QString extraPersons;
    QString stayType;
    QDate checkOutDate;
    QString hours;
};
// The stay of a CheckIn_Table row, given the value of each column by its place in the table (a
// record set's values or a query's, dates and times as dates or as stored text).
Stay stayOfRow(const std::function<QVariant(int)>& columnValue);
// The first stay (in table order) of a guest ID.
std::optional<Stay> findStay(const QString& guestId, QString* error = nullptr);

struct CheckOutRequest {
    QDate date; // when the check-out screen opened
    QTime time;
    Stay stay; // as it was read when the guest was chosen
    // The figures as the check-out screen shows them (ChargeRules::priceCheckOut, over heads as
    // the clerk left them).
    QString balance;
    QString billAmount;
    QString extraPersons;
    QString overHeads;
    bool toAccounts = true;
};

// Archives the stay into CheckOut_Table, writes the "Check Out Over Heads" ledger row when the
// over heads are given and not below 0, the "Pay at Checkout" row when toAccounts, deletes the
// guest's first stay from CheckIn_Table and writes the "Check Out" log row, in one transaction.
// The reference and the log row take today and the time from one reading of the clock.
// False, with the reason, when any of them fails, a number is past what the program holds or the
// guest has no stay in house.
bool checkOut(const CheckOutRequest& request, QString* error = nullptr);

} // namespace StayStore
