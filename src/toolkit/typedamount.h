#pragma once

#include "data/amounts.h"
#include "data/money.h"

#include <QString>

#include <optional>

// An amount as a clerk types it into a box, or as the box was filled: "1234.5", "1,234.50",
// "RM 12", "-RM 15.00" and "RM -15" all read, the currency and the thousands separators put aside
// before the number reader (Amounts) has the rest. A refusal quotes the box's text as it stands.
namespace TypedAmount
{

// The reading of the whole text, quoting it as typed.
Amounts::Reading reading(const QString& typed);
// The whole text is an amount.
std::optional<Money> read(const QString& typed, QString* refusal = nullptr);
// The amount at the start of the text, the rest ignored, as Money::readLeading reads it.
std::optional<Money> readLeading(const QString& typed, QString* refusal = nullptr);

} // namespace TypedAmount
