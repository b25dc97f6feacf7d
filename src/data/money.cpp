/*
 * Keeps money as a whole count of sen and handles every crossing into and out of it: typed text
 * through the Amounts reader, doubles worked out elsewhere, column values stored as ringgit, and
 * the two display forms. A text reading becomes sen by rounding its value times 100 to the nearest
 * whole. A double goes through nearest, which rounds half to even and refuses anything a 64-bit
 * count cannot hold, and fromStored builds on it. Rounding to ringgit and sharing work only on
 * integer remainders.
 */
#include "data/money.h"

#include "data/amounts.h"

#include <cmath>
#include <limits>

namespace
{

// Every amount within the limit, in sen, is below 2^53 and so exact in a double.
constexpr qint64 kLargestSen = 999'999'999'999'999;
// 2^63 as a double: the first value a 64-bit count cannot hold.
constexpr double kBeyondCount = 9223372036854775808.0;

// llround absorbs the binary error of value times 100, so 0.29 (28.999999999999996 as a double)
// becomes 29 sen and not 28; refusal is filled only when one is passed.
std::optional<Money> fromReading(const Amounts::Reading& reading, QString* refusal)
{
    if (!reading.held()) {
        if (refusal)
            *refusal = Amounts::refusal(reading);
        return std::nullopt;
    }
    return Money::fromSen(std::llround(reading.value * 100.0));
}

// Only an exact half counts as a tie: 80.5 has lower 80 and fraction 0.5, and 80 is even, so the
// result is 80; 37.5 gives 38. Using floor keeps negatives right: -2.5 has lower -3, which is odd,
// so the result is -2.
double halfToEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

} // namespace

std::optional<Money> Money::read(const QString& text, QString* refusal)
{
    return fromReading(Amounts::read(text), refusal);
}

std::optional<Money> Money::readLeading(const QString& text, QString* refusal)
{
    return fromReading(Amounts::readLeading(text), refusal);
}

std::optional<Money> Money::nearest(double ringgit)
{
    const double sen = halfToEven(ringgit * 100.0);
    // Checked before the cast, because converting a double at or past 2^63 to qint64 is undefined
    // behaviour.
    if (!std::isfinite(sen) || std::fabs(sen) >= kBeyondCount)
        return std::nullopt;
    return Money(static_cast<qint64>(sen));
}

Money Money::fromStored(const QVariant& value)
{
    if (value.isNull())
        return {};
    const int type = value.metaType().id();
    // Numbers are read as doubles; any other type, such as text, takes its leading number, so
    // "12abc" reads as 12.
    const bool number = type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::ULongLong
        || type == QMetaType::UInt || type == QMetaType::Double;
    const double ringgit = number ? value.toDouble() : Amounts::readLeading(value.toString()).value;
    if (std::isnan(ringgit))
        return {};
    // Past what a count of sen holds: the largest amount of that sign, which every store refuses.
    if (const std::optional<Money> held = nearest(ringgit))
        return *held;
    // -max rather than the lowest qint64, so that negating the result stays in range.
    return Money(ringgit < 0 ? -std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::max());
}

QVariant Money::stored() const { return ringgit(); }

bool Money::withinLimit() const { return m_sen >= -kLargestSen && m_sen <= kLargestSen; }

QString Money::pastLimitRefusal() const
{
    return QStringLiteral("The amount %1 is too large: at most %2 digits before the decimal point.")
        .arg(plainText())
        .arg(Amounts::kWholeDigits);
}

Money Money::roundedToRinggit() const
{
    // Division truncates toward zero, so -37.50 (-3750 sen) gives whole -37 and rest -50; -37 is
    // odd, so the result is -38. 8050 gives 80 and rest 50; 80 is even, so it stays 80.
    const qint64 whole = m_sen / 100;
    const qint64 rest = m_sen % 100; // takes the sign of m_sen
    qint64 rounded = whole;
    if (rest > 50 || (rest == 50 && whole % 2 != 0))
        rounded = whole + 1;
    else if (rest < -50 || (rest == -50 && whole % 2 != 0))
        rounded = whole - 1;
    return fromRinggit(rounded);
}

Money Money::dividedBy(qint64 divisor) const
{
    if (divisor < 1)
        return {};
    // A tie is when twice the remainder equals the divisor. 7 sen over 2 gives share 3 and rest 1;
    // that is a tie and 3 is odd, so 4. 5 over 2 stays 2. 100 over 3 gives 33, as twice 1 is below
    // 3.
    qint64 share = m_sen / divisor;
    const qint64 rest = m_sen % divisor; // takes the sign of m_sen
    const qint64 twice = 2 * (rest < 0 ? -rest : rest);
    const bool away = twice > divisor || (twice == divisor && share % 2 != 0);
    if (away)
        share += m_sen < 0 ? -1 : 1;
    return Money(share);
}

std::optional<Money> Money::times(qint64 factor) const
{
    qint64 product = 0;
    // The GCC and Clang builtin returns true when the product does not fit.
    if (__builtin_mul_overflow(m_sen, factor, &product))
        return std::nullopt;
    return Money(product);
}

QString Money::plainText() const
{
    const qint64 magnitude = m_sen < 0 ? -m_sen : m_sen;
    QString text = (m_sen < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100);
    const qint64 cents = magnitude % 100;
    if (cents % 10 != 0)
        text += QStringLiteral(".%1").arg(cents, 2, 10, QLatin1Char('0'));
    else if (cents != 0)
        text += QStringLiteral(".%1").arg(cents / 10);
    return text;
}

QString Money::text() const
{
    const qint64 magnitude = m_sen < 0 ? -m_sen : m_sen;
    QString whole = QString::number(magnitude / 100);
    // Commas go in from the right every three digits while a digit stays before them: "1234567"
    // becomes "1,234,567", and "123" takes none.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    return (m_sen < 0 ? QStringLiteral("-RM ") : QStringLiteral("RM ")) + whole
        + QStringLiteral(".%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}
