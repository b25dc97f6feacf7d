#pragma once

#include <QString>

// The one reader of the numbers clerks type and text columns hold: amounts of money, prices,
// discounts, hours and extra persons. Every screen and store reads its numbers here, so one limit
// holds in the whole program: at most 13 digits before the decimal point and 2 after it. That is
// far above any hotel's figures, held exactly in a double (15 significant digits) and, counted in
// hundredths, in a 64-bit integer. A number past the limit is refused, never rounded.
//
// Blanks are ignored anywhere in the text ("1 500" is 1500, " 2 0" is 20). A number is an optional
// sign, digits with an optional decimal point, and an optional exponent ("1e3" is 1000).
namespace Amounts
{

inline constexpr int kWholeDigits = 13;
inline constexpr int kDecimals = 2;
inline constexpr double kLargest = 9999999999999.99;

enum class Refusal {
    None,
    NotANumber,
    TooLarge, // more than kWholeDigits digits before the decimal point
    TooManyDecimals, // more than kDecimals digits after it
};

struct Reading {
    QString typed; // the text as given
    // The number read. When refused as too large or too fine it is only the nearest double to what
    // was written (infinite when even that is out of reach), for figures that are never stored.
    double value = 0;
    Refusal refusal = Refusal::None;

    bool held() const { return refusal == Refusal::None; }
    // Why the text was refused, quoting it as typed: "12abc" is not a number; "1e19" is too large:
    // at most 13 digits before the decimal point; "80.505" has more than 2 decimals.
    QString why() const;
};

// The whole text is a number ("12abc" and an empty text are refused as not a number).
Reading read(const QString& text);
// The number written at the start of the text, the rest ignored ("12abc" reads 12); a text that
// does not begin with a number reads 0.
Reading readLeading(const QString& text);

// The refusal as the ledger and the stay screens word it: The amount "12abc" is not a number.
QString refusal(const Reading& reading);

// True when a figure the program worked out lies within the limit (and is finite).
bool fits(double value);

} // namespace Amounts
