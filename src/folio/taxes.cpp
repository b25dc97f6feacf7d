/*
 * Reads, checks and stores the hotel's tax settings, and does the tax arithmetic. The settings
 * live in one row of HotelTax_Table. save refuses bad figures before touching the database; then,
 * under the CHIEF check, it deletes every row and inserts one, so read's first row is the only
 * one. Rates are whole hundredths of a percent throughout, read and shown through Money's
 * two-decimal handling.
 */
#include "folio/taxes.h"

#include "data/database.h"
#include "data/rights.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include <limits>

namespace Taxes
{
namespace
{

constexpr int kWholeRateBp = 10000; // 100%

QString readSql()
{
    return QStringLiteral("SELECT TaxRegNo, ServiceTaxBp, ServiceTaxName, NightLevySen, NightLevyName, HotelCountry "
                          "FROM HotelTax_Table ORDER BY rowid LIMIT 1");
}

QString nonEmptyOr(const QString& text, const QString& fallback)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

} // namespace

std::optional<Settings> read(QString* error)
{
    QSqlQuery found = Database::select(readSql());
    if (!found.isActive()) {
        if (error)
            *error = found.lastError().text();
        return std::nullopt;
    }
    Settings settings;
    // An active query with no row means nothing has been saved yet, so the defaults are returned
    // rather than an error.
    if (!found.next())
        return settings;
    settings.registrationNo = found.value(0).toString();
    settings.serviceTaxBp = found.value(1).toInt();
    // A blank stored name falls back to the default held by Settings.
    settings.serviceTaxName = nonEmptyOr(found.value(2).toString(), settings.serviceTaxName);
    settings.nightLevy = Money::fromSen(found.value(3).toLongLong());
    settings.nightLevyName = nonEmptyOr(found.value(4).toString(), settings.nightLevyName);
    settings.hotelCountry = nonEmptyOr(found.value(5).toString(), settings.hotelCountry);
    return settings;
}

bool save(const Settings& s, QString* error)
{
    QString refusal;
    if (s.serviceTaxBp < 0 || s.serviceTaxBp > kWholeRateBp)
        refusal = QStringLiteral("The service tax must be between 0 and 100 percent.");
    else if (s.nightLevy < Money() || !s.nightLevy.withinLimit())
        refusal = QStringLiteral("The levy per room per night must be 0 or more, and within what the program holds.");
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    return Transaction::run(
        Database::conn(),
        [&](QString* failure) {
            // The rights check runs first, so nothing is deleted without the right. Blank names
            // and a blank country are stored as the defaults, so read finds them filled.
            return Rights::check(Rights::Holder::Chief, QStringLiteral("change the taxes"), failure)
                && Database::execute(QStringLiteral("DELETE FROM HotelTax_Table"), {}, failure)
                && Database::execute(QStringLiteral("INSERT INTO HotelTax_Table (TaxRegNo, ServiceTaxBp, "
                                                    "ServiceTaxName, NightLevySen, NightLevyName, HotelCountry) "
                                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                    { s.registrationNo.trimmed(), s.serviceTaxBp,
                        nonEmptyOr(s.serviceTaxName, Settings().serviceTaxName), s.nightLevy.sen(),
                        nonEmptyOr(s.nightLevyName, Settings().nightLevyName),
                        nonEmptyOr(s.hotelCountry, QString::fromLatin1(kDefaultCountry)) },
                    failure);
        },
        error);
}

std::optional<Money> serviceTaxOn(Money amount, int rateBp)
{
    const qint64 sen = amount.sen();
    if (rateBp == 0 || sen == 0)
        return Money();
    // Rounding the magnitude and then restoring the sign keeps the tax symmetric. Example: 25 sen
    // at 600 bp is (15000 + 5000) / 10000 = 2 sen, and -25 sen gives -2.
    const qint64 magnitude = sen < 0 ? -sen : sen;
    // This guard keeps magnitude times rate within qint64 for any rate up to 10000.
    if (magnitude > std::numeric_limits<qint64>::max() / kWholeRateBp)
        return std::nullopt;
    const qint64 rounded = (magnitude * rateBp + kWholeRateBp / 2) / kWholeRateBp;
    return Money::fromSen(sen < 0 ? -rounded : rounded);
}

std::optional<int> readRate(const QString& typed, QString* refusal)
{
    const QString text = typed.trimmed();
    // A blank box means no tax.
    if (text.isEmpty())
        return 0;
    // The same grammar as an amount: at most two decimals.
    const std::optional<Money> asHundredths = Money::read(text);
    // Read as money, "6.5" is 650 sen, which is taken as 650 bp. "100.01" gives 10001 and is
    // refused, as is any negative rate.
    if (!asHundredths || *asHundredths < Money() || asHundredths->sen() > kWholeRateBp) {
        if (refusal)
            *refusal
                = QStringLiteral("The rate \"%1\" is not a percentage between 0 and 100 with at most two decimals.")
                      .arg(text);
        return std::nullopt;
    }
    return static_cast<int>(asHundredths->sen());
}

QString rateText(int rateBp) { return Money::fromSen(rateBp).plainText(); }

bool isForeignGuest(const QString& guestCountry, const Settings& settings)
{
    // A blank guest country is never foreign.
    const QString country = guestCountry.trimmed();
    return !country.isEmpty() && country.compare(settings.hotelCountry.trimmed(), Qt::CaseInsensitive) != 0;
}

} // namespace Taxes
