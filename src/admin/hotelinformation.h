#pragma once

#include "data/textrules.h"

#include <QDate>
#include <QString>

#include <optional>

// The hotel's own details: the one row of Company_Table (the first, should there be more).
namespace HotelInformation
{

struct Details {
    QString name;
    QString address;
    QString phone;
    QString email;
    QString website;
};

// Nothing, with the reason, when the table cannot be read or holds no row.
std::optional<Details> read(QString* error = nullptr);
// The five details as the text rules see them, in their order above.
QVector<TextRules::Field> fields(const Details& details);
// Writes all five details and the date of the change. False, with the reason, when one of them is
// refused by the text rules or nothing could be written (a table without a row included).
bool update(const Details& details, const QDate& changedOn, QString* error = nullptr);

} // namespace HotelInformation
