#pragma once

#include "data/textrules.h"

#include <QString>
#include <QStringList>

#include <optional>

// How guests may pay: Cash, Card, Bank Transfer and E-Wallet to start with. A method is retired,
// never deleted: the payments taken by it keep naming it.
namespace PaymentMethods
{

inline constexpr auto kCash = "Cash";

// The methods in use, in the order they were added (Cash first); with the retired ones at the end
// when asked for. No value, with the reason, on a failed read.
std::optional<QStringList> list(bool withRetired = false, QString* error = nullptr);
// Adds a method, or brings a retired one of that name back into use. A blank name is refused.
// Both writes are CHIEF's only, and Cash is never retired.
// The method's name as the text rules see it; a name they refuse is not added.
TextRules::Field nameField(const QString& name);
bool add(const QString& name, QString* error = nullptr);
bool retire(const QString& name, QString* error = nullptr);
// True for a method in use (by its exact name); false, with the reason set, on a failed read.
bool isInUse(const QString& name, QString* error = nullptr);

} // namespace PaymentMethods
