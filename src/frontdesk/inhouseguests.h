#pragma once

#include "data/money.h"
#include "frontdesk/staystore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The names of the guests in house (CheckIn_Table), read afresh at each call, one per stay in
// table order. No value, with the reason, when the table cannot be read.
namespace InHouseGuests
{

// Stays whose name or guest ID begins with the text. The text is a LIKE pattern: a "%" or "_"
// typed in it matches any run of characters or any one character; letter case is ignored.
std::optional<QStringList> namesStartingWith(const QString& text, QString* error = nullptr);
std::optional<QStringList> allNames(QString* error = nullptr);

// A stay as Search Guest shows it. Dates and times that cannot be read are invalid.
struct StayDetails {
    QDate checkedInOn;
    QTime checkedInAt;
    StayStore::Guest guest;
    QString roomType;
    QString roomNo;
    std::optional<Money> advance; // none when the stay was never priced
};
// The last stay in table order whose name is exactly that; none when no stay has it. On a failed
// read the error is set and none is returned.
std::optional<StayDetails> lastStayNamed(const QString& name, QString* error = nullptr);

} // namespace InHouseGuests
