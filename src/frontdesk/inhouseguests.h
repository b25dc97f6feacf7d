#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The names of the guests in house (CheckIn_Table), read afresh at each call, one per stay in
// table order. No value, with the reason, when the table cannot be read.
namespace InHouseGuests
{

// Stays whose name or guest ID begins with the text. The text is a LIKE pattern: a "%" or "_"
// typed in it matches any run of characters or any one character; letter case is ignored.
std::optional<QStringList> namesStartingWith(const QString& text, QString* error = nullptr);
std::optional<QStringList> allNames(QString* error = nullptr);

} // namespace InHouseGuests
