#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <optional>

// An amount of money in whole sen. Screens read a typed amount into one of these once; the rules,
// the stores and the ledger add and compare them exactly, and only the display forms turn one back
// into text. The database keeps amounts as numbers of ringgit, as it always has: stored() and
// fromStored() are the one crossing between the two.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromSen(qint64 sen) { return Money(sen); }
    static constexpr Money fromRinggit(qint64 ringgit) { return Money(ringgit * 100); }

    // A whole typed text as an amount (the number reader's grammar and limits, Amounts::read).
    // No value when it is refused; refusal then says why, quoting the text: The amount "12abc" is
    // not a number.
    static std::optional<Money> read(const QString& text, QString* refusal = nullptr);
    // The amount written at the start of a text, the rest ignored ("12abc" is 12, "abc" and "" are 0);
    // no value when that number is past the limit or finer than a sen.
    static std::optional<Money> readLeading(const QString& text, QString* refusal = nullptr);
    // A number the program worked out as a double (a stored count times a price), to the nearest sen,
    // half to even; no value when it is not finite or past what a 64-bit count of sen holds.
    static std::optional<Money> nearest(double ringgit);

    // A stored amount: a number column's value, or a text put there by another program (its leading
    // number). NULL is 0; a number past what a count of sen holds reads as the largest amount of its
    // sign, which no store accepts.
    static Money fromStored(const QVariant& value);
    // The value a number column takes: ringgit as a double, as amounts have always been stored.
    QVariant stored() const;

    constexpr qint64 sen() const { return m_sen; }
    double ringgit() const { return static_cast<double>(m_sen) / 100.0; }

    // Within the program's limit (Amounts): what the stores accept.
    bool withinLimit() const;
    // Why an amount past the limit is refused: The amount 12345678901234 is too large: ...
    QString pastLimitRefusal() const;

    // Rounded to whole ringgit, a half going to the even neighbour (80.50 -> 80, 37.50 -> 38).
    Money roundedToRinggit() const;

    // An equal share to the sen, half to even (income per room-night); 0 for a divisor below 1.
    Money dividedBy(qint64 divisor) const;

    // Checked: no value when the product does not fit a 64-bit count of sen.
    std::optional<Money> times(qint64 factor) const;

    // Plain text without needless digits, as files and refusals quote a number: 80.5, 360, -12, 0.05.
    QString plainText() const;
    // The one form money takes on every screen and paper: RM 1,234.50, RM 0.05, -RM 15.00.
    QString text() const;

    constexpr Money operator-() const { return Money(-m_sen); }
    constexpr Money operator+(Money other) const { return Money(m_sen + other.m_sen); }
    constexpr Money operator-(Money other) const { return Money(m_sen - other.m_sen); }
    Money& operator+=(Money other)
    {
        m_sen += other.m_sen;
        return *this;
    }
    Money& operator-=(Money other)
    {
        m_sen -= other.m_sen;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 sen)
        : m_sen(sen)
    {
    }
    qint64 m_sen = 0;
};

Q_DECLARE_METATYPE(Money)
