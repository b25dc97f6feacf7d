/*
 * Sums the payment and refund lines of FolioLine_Table per method, either for a range of days or
 * for one user's numbered lines. Each public query passes read a WHERE fragment and its values.
 * read puts the kind values of the fixed SQL in front of them, so the values must follow their
 * placeholders in order. Summary then totals its ByMethod rows.
 */
#include "folio/takings.h"

#include "data/database.h"
#include "folio/foliostore.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace Takings
{
namespace
{

// Refund lines count against the method; a reversal line carries the opposite amount of the line
// it reverses, so the sums are net of reversals, while the counts leave reversals out.
QString summarySql(const QString& where)
{
    // Example: a Cash payment of 100.00, its reversal of -100.00 and a new payment of 90.00 give
    // Cash 2 payments and 90.00 paid. The reversal is left out of the count but kept in the sum.
    return QStringLiteral("SELECT Method, "
                          "SUM(CASE WHEN Kind = ? AND COALESCE(Reverses, 0) = 0 THEN 1 ELSE 0 END), "
                          "SUM(CASE WHEN Kind = ? AND COALESCE(Reverses, 0) = 0 THEN 1 ELSE 0 END), "
                          "SUM(CASE WHEN Kind = ? THEN AmountSen ELSE 0 END), "
                          "SUM(CASE WHEN Kind = ? THEN AmountSen ELSE 0 END) "
                          "FROM FolioLine_Table WHERE Kind IN (?, ?) AND %1 GROUP BY Method ORDER BY Method")
        .arg(where);
}

QVariantList kindValues()
{
    // Six values for the six kind placeholders, in the order they appear in the SQL: payment and
    // refund for the two counts, the same pair for the two sums, then the pair for the IN list.
    const QString payment = QString::fromLatin1(FolioStore::kPayment);
    const QString refund = QString::fromLatin1(FolioStore::kRefund);
    return { payment, refund, payment, refund, payment, refund };
}

std::optional<Summary> read(const QString& where, const QVariantList& values, QString* error)
{
    QSqlQuery query = Database::select(summarySql(where), kindValues() + values);
    if (!query.isActive()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    // Only methods with at least one matching line get a row, in name order.
    Summary summary;
    while (query.next()) {
        summary.methods << ByMethod { query.value(0).toString(), query.value(1).toInt(), query.value(2).toInt(),
            Money::fromSen(query.value(3).toLongLong()), Money::fromSen(query.value(4).toLongLong()) };
    }
    return summary;
}

const QString kPostedOn = QStringLiteral("PostedOn");
const QString kPostedAt = QStringLiteral("PostedAt");
const QString kLineTable = QStringLiteral("FolioLine_Table");
const QString kLineNo = QStringLiteral("LineNo");

} // namespace

Money Summary::net() const
{
    Money total;
    for (const ByMethod& m : methods)
        total += m.net();
    return total;
}

int Summary::count() const
{
    int total = 0;
    for (const ByMethod& m : methods)
        total += m.count();
    return total;
}

ByMethod Summary::method(const QString& name) const
{
    const auto found
        = std::find_if(methods.begin(), methods.end(), [&](const ByMethod& m) { return m.method == name; });
    if (found != methods.end())
        return *found;
    ByMethod none;
    none.method = name;
    return none;
}

std::optional<Summary> betweenDays(const QDate& first, const QDate& last, QString* error)
{
    return read(QStringLiteral("PostedOn >= ? AND PostedOn <= ?"), { first, last }, error);
}

std::optional<Summary> ofUser(const QString& user, const NumberedRows::Range& lines, QString* error)
{
    // The user's name binds before the range's values, matching the order of their placeholders in
    // the fragment.
    return read(
        QStringLiteral("UserName = ? AND ") + lines.sql(kLineNo), QVariantList { user } + lines.values(), error);
}

std::optional<qint64> lastLine(QString* error) { return NumberedRows::last(kLineTable, kLineNo, error); }

std::optional<qint64> lineBefore(const QDateTime& moment, QString* error)
{
    return NumberedRows::before(kLineTable, kLineNo, kPostedOn, kPostedAt, moment, error);
}

} // namespace Takings
