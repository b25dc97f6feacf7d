/*
 * Turns typed amounts into doubles and judges them against kWholeDigits and kDecimals. scan drops
 * every blank and takes an optional sign, digits with an optional point, and an optional exponent.
 * judge trims leading and trailing zeros, counts the whole digits and decimals, and has nearest
 * rebuild the number as 0.<digits>e<point> for std::from_chars. read refuses any text left after
 * the number, while readLeading judges whatever number begins the text. A refused reading still
 * carries its value.
 */
#include "data/amounts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Amounts
{
namespace
{

// Far past any limit, small enough that no sum below overflows.
constexpr qint64 kExponentCap = 1'000'000;

// What the start of a text holds, blanks taken out.
struct Scan {
    bool found = false; // a number begins the text
    bool wholeText = false; // and nothing follows it
    bool negative = false;
    std::string digits; // the digits before and after the point, as written
    // For example, "12.5e1" gives digits 125 and a point of 2 + 1 = 3, that is 0.125e3, which is
    // 125.
    qint64 point = 0; // how many of them stand before the point, the exponent applied
};

QString withoutBlanks(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            kept.append(c);
    return kept;
}

Scan scan(const QString& text)
{
    const QString s = withoutBlanks(text);
    const auto isDigit = [&s](qsizetype at) { return at < s.size() && s[at] >= u'0' && s[at] <= u'9'; };
    const auto isAny = [&s](qsizetype at, QStringView chars) { return at < s.size() && chars.contains(s[at]); };
    Scan out;
    qsizetype i = 0;
    if (isAny(i, u"+-"))
        out.negative = s[i++] == u'-';
    qsizetype whole = 0;
    for (; isDigit(i); ++i, ++whole)
        out.digits.push_back(static_cast<char>(s[i].unicode()));
    qsizetype fraction = 0;
    if (isAny(i, u".")) {
        qsizetype j = i + 1;
        for (; isDigit(j); ++j, ++fraction)
            out.digits.push_back(static_cast<char>(s[j].unicode()));
        if (whole + fraction > 0)
            i = j;
    }
    if (whole + fraction == 0)
        return out;
    out.found = true;
    qint64 exponent = 0;
    // An e with no digits after it is left unread, so "5e" scans as 5 followed by text, which read
    // refuses.
    if (isAny(i, u"eE")) {
        qsizetype j = i + 1;
        const bool below = isAny(j, u"-");
        if (isAny(j, u"+-"))
            ++j;
        if (isDigit(j)) {
            for (; isDigit(j); ++j)
                exponent = std::min(exponent * 10 + (s[j].unicode() - u'0'), kExponentCap);
            exponent = below ? -exponent : exponent;
            i = j;
        }
    }
    out.point = whole + exponent;
    out.wholeText = i == s.size();
    return out;
}

// The double nearest to 0.<digits> x 10^point.
double nearest(bool negative, const std::string& digits, qint64 point)
{
    const std::string text = (negative ? "-0." : "0.") + digits + 'e' + std::to_string(point);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // When the value is out of range, the result is set here: infinity for a large point, zero for
    // a small one.
    if (result.ec == std::errc::result_out_of_range)
        value = point > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    // The sign is applied from the scan, whatever from_chars returned.
    return negative ? -std::fabs(value) : std::fabs(value);
}

Reading judge(const QString& text, const Scan& scanned)
{
    Reading reading;
    reading.typed = text;
    std::string digits = scanned.digits;
    const auto firstFigure = digits.find_first_not_of('0');
    if (firstFigure == std::string::npos)
        return reading; // zero, however written
    digits.erase(0, firstFigure);
    digits.erase(digits.find_last_not_of('0') + 1);
    // Leading zeros move the point left. For "0.050", digits are 0050 and the point is 1; the
    // first figure is at 2, so digits become 5 and the point becomes -1. That gives 1 - (-1) = 2
    // decimals.
    const qint64 point = scanned.point - static_cast<qint64>(firstFigure);
    if (point > kWholeDigits)
        reading.refusal = Refusal::TooLarge;
    else if (static_cast<qint64>(digits.size()) - point > kDecimals)
        reading.refusal = Refusal::TooManyDecimals;
    // The value is set even when the reading is refused.
    reading.value = nearest(scanned.negative, digits, point);
    return reading;
}

} // namespace

QString Reading::why() const
{
    const QString quoted = QLatin1Char('"') + typed + QLatin1Char('"');
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::NotANumber:
        return quoted + QStringLiteral(" is not a number");
    case Refusal::TooLarge:
        return quoted + QStringLiteral(" is too large: at most %1 digits before the decimal point").arg(kWholeDigits);
    case Refusal::TooManyDecimals:
        return quoted + QStringLiteral(" has more than %1 decimals").arg(kDecimals);
    }
    return {};
}

Reading read(const QString& text)
{
    const Scan scanned = scan(text);
    // read needs the whole text to be one number. readLeading accepts trailing text, and text with
    // no number at all goes through judge as zero.
    if (!scanned.found || !scanned.wholeText) {
        Reading reading;
        reading.typed = text;
        reading.refusal = Refusal::NotANumber;
        return reading;
    }
    return judge(text, scanned);
}

Reading readLeading(const QString& text) { return judge(text, scan(text)); }

QString refusal(const Reading& reading) { return QStringLiteral("The amount ") + reading.why() + QLatin1Char('.'); }

// The infinity that nearest gives for huge exponents fails this check.
bool fits(double value) { return std::isfinite(value) && std::fabs(value) <= kLargest; }

} // namespace Amounts
