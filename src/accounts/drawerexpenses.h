#pragma once

#include "accounts/ledger.h"
#include "data/money.h"
#include "data/numberedrows.h"
#include "data/textrules.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Expenses paid in cash from the desk's drawer. Each is an expense row of the ledger and a row
// naming who paid it and when, so that the shift close counts it against the drawer.
namespace DrawerExpenses
{

// Writes the expense's ledger row and, when it was paid from the drawer, the drawer row of the
// logged-in user at `at`: both or neither, in one transaction. An expense without an amount, or of
// zero or less, or with a name, reference or purpose the text rules do not take, is refused; so is
// anyone but an Administrator (the expense screen is theirs).
bool record(const Ledger::Row& expense, bool fromDrawer, const QDateTime& at, QString* error = nullptr);

// The expense's typed texts as the text rules see them: its name, reference and purpose.
QVector<TextRules::Field> textFields(const Ledger::Row& expense);

struct Total {
    int count = 0;
    Money amount;
};
// What the user paid from the drawer in the expenses numbered in `expenses`.
std::optional<Total> ofUser(const QString& user, const NumberedRows::Range& expenses, QString* error = nullptr);

// The number of the last drawer expense so far, and of the one before the first paid at `moment`
// or later (see NumberedRows).
std::optional<qint64> lastExpense(QString* error = nullptr);
std::optional<qint64> expenseBefore(const QDateTime& moment, QString* error = nullptr);

} // namespace DrawerExpenses
