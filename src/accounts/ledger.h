#pragma once

#include "data/money.h"

#include <QDate>
#include <QString>

#include <optional>

// The ledger of income and expenses (tbl_accounts): append-only, one row per amount of money.
namespace Ledger
{

inline constexpr auto kIncome = "Income";
inline constexpr auto kExpense = "Expense";

inline constexpr auto kCheckedIn = "Checked In";
inline constexpr auto kCheckOutOverHeads = "Check Out Over Heads";
inline constexpr auto kPayAtCheckout = "Pay at Checkout";
inline constexpr auto kExtendedCheckOut = "Extended CheckOut";

struct Row {
    QString kind; // kIncome or kExpense
    QString reference;
    QDate date;
    QString name;
    QString purpose;
    std::optional<Money> amount; // none: a row without an amount
};

// Writes the row on the shared connection (inside the caller's transaction, if one is open).
// An amount past what the program holds is refused: false, with the reason, and nothing written.
bool append(const Row& row, QString* error = nullptr);

} // namespace Ledger
