#include "toolkit/typedamount.h"

#include <QRegularExpression>

namespace TypedAmount
{
namespace
{

// The text without "RM" before the number and without the commas of whole thousands ("1,234"
// but not "1,23" or "1,2345"); a text written otherwise is left for the number reader to judge.
QString numberPart(const QString& typed)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*([+-]?)\s*(?:RM)?\s*([+-]?)\s*(\d{1,3}(?:,\d{3})+(?![\d,]))?(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch parts = form.match(typed);
    QString thousands = parts.captured(3);
    thousands.remove(QLatin1Char(','));
    return parts.captured(1) + parts.captured(2) + thousands + parts.captured(4);
}

std::optional<Money> amountOf(Amounts::Reading reading, const QString& typed, QString* refusal)
{
    reading.typed = typed;
    if (!reading.held()) {
        if (refusal)
            *refusal = Amounts::refusal(reading);
        return std::nullopt;
    }
    return Money::nearest(reading.value); // exact: the reader holds no more than two decimals
}

} // namespace

Amounts::Reading reading(const QString& typed)
{
    Amounts::Reading whole = Amounts::read(numberPart(typed));
    whole.typed = typed;
    return whole;
}

std::optional<Money> read(const QString& typed, QString* refusal) { return amountOf(reading(typed), typed, refusal); }

std::optional<Money> readLeading(const QString& typed, QString* refusal)
{
    return amountOf(Amounts::readLeading(numberPart(typed)), typed, refusal);
}

} // namespace TypedAmount
