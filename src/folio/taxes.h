#pragma once

#include "data/money.h"

#include <QString>

#include <optional>

// The hotel's taxes on what a guest is charged. A hotel that sets none charges none.
namespace Taxes
{

inline constexpr auto kDefaultCountry = "Malaysia";

struct Settings {
    QString registrationNo;
    int serviceTaxBp = 0; // the rate in hundredths of a percent: 600 is 6%
    QString serviceTaxName = QStringLiteral("Service Tax");
    Money nightLevy; // per room per night, for guests from another country than the hotel's
    QString nightLevyName = QStringLiteral("Tourism Tax");
    QString hotelCountry = QString::fromLatin1(kDefaultCountry);

    bool operator==(const Settings&) const = default;
};

// The stored settings, or the defaults when none were saved; no value, with the reason, when the
// database cannot be read.
std::optional<Settings> read(QString* error = nullptr);
// Replaces the stored settings in one transaction; CHIEF's only. A negative rate or levy, or a
// rate above 100%, is refused with the reason.
bool save(const Settings& settings, QString* error = nullptr);

// The service tax on an amount: amount x rate, to the nearest sen, a half sen rounded away from
// zero (so a reversed line's tax is exactly the negative of the line's). No value past what a
// count of sen holds.
std::optional<Money> serviceTaxOn(Money amount, int rateBp);
// A rate typed in percent ("6", "6.5", "10.25") in hundredths of a percent; no value, with the
// reason, when it is not such a number between 0 and 100.
std::optional<int> readRate(const QString& typed, QString* refusal = nullptr);
// The rate as the invoice and the boxes show it: "6", "6.5", "10.25".
QString rateText(int rateBp);
// True when the guest's country is set and is not the hotel's (compared without regard to case
// or surrounding spaces).
bool isForeignGuest(const QString& guestCountry, const Settings& settings);

} // namespace Taxes
