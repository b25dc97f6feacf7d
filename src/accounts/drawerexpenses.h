#pragma once

#include "accounts/ledger.h"
#include "data/money.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Expenses paid in cash from the desk's drawer. Each is an expense row of the ledger and a row
// naming who paid it and when, so that the shift close counts it against the drawer.
namespace DrawerExpenses
{

// Writes the expense's ledger row and, when it was paid from the drawer, the drawer row of the
// logged-in user at `at`: both or neither, in one transaction.
bool record(const Ledger::Row& expense, bool fromDrawer, const QDateTime& at, QString* error = nullptr);

struct Total {
    int count = 0;
    Money amount;
};
// What the user paid from the drawer after `after` (all when invalid) up to `upTo` included.
std::optional<Total> ofUser(const QString& user, const QDateTime& after, const QDateTime& upTo, QString* error = nullptr);

} // namespace DrawerExpenses
