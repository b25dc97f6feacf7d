#include "accounts/ledgerreport.h"

#include "accounts/ledger.h"
#include "data/database.h"
#include "data/formats.h"
#include "data/storedvalues.h"

#include <QSqlError>
#include <QSqlQuery>

namespace LedgerReport
{
namespace
{

std::optional<Money> storedAmount(const QVariant& stored)
{
    return stored.isNull() ? std::nullopt : std::optional<Money>(Money::fromStored(stored));
}

} // namespace

// Both ends bound as ISO days, the form the dates are stored in, so text order is day order and
// the index on the date serves the range and the order alike.
QString rowsBetweenSql()
{
    return QStringLiteral("SELECT type_of_tran, ref_no, dat_of_tran, name, purpose, amount FROM tbl_accounts "
                          "WHERE dat_of_tran >= ? AND dat_of_tran <= ? ORDER BY dat_of_tran, rowid");
}

bool Line::isIncome() const { return kind == QLatin1String(Ledger::kIncome); }

namespace
{

QString shown(Money amount, AmountForm form)
{
    return form == AmountForm::TwoDecimals ? amount.twoDecimals() : amount.plainText();
}

} // namespace

QString Line::amountText(AmountForm form) const { return amount ? shown(*amount, form) : QString(); }

Report rowsBetween(const QDate& first, const QDate& last, QString* error)
{
    Report report;
    report.first = first;
    report.last = last;
    QSqlQuery query = Database::select(rowsBetweenSql(), { first, last });
    if (!query.isActive()) {
        if (error)
            *error = query.lastError().text();
        return report;
    }
    while (query.next()) {
        Line line { query.value(0).toString(), query.value(1).toString(), StoredValues::date(query.value(2)),
            query.value(3).toString(), query.value(4).toString(), storedAmount(query.value(5)) };
        (line.isIncome() ? report.income : report.expense) += line.amount.value_or(Money());
        report.lines.append(std::move(line));
    }
    return report;
}

QStringList headings()
{
    return { QStringLiteral("Date"), QStringLiteral("Ref No"), QStringLiteral("Name"), QStringLiteral("Purpose"),
        QStringLiteral("Income(RM)"), QStringLiteral("Expense(RM)") };
}

QStringList totalRow(const Report& report, AmountForm form)
{
    return { {}, {}, {}, QStringLiteral("Total"), shown(report.income, form), shown(report.expense, form) };
}

QStringList profitOrLossRow(const Report& report, AmountForm form)
{
    return { {}, {}, {}, QStringLiteral("Profit/Loss"), {}, shown(report.profitOrLoss(), form) };
}

QVector<QStringList> csvRows(const Report& report)
{
    QVector<QStringList> rows;
    rows.reserve(report.lines.size() + 3);
    rows << headings();
    for (const Line& line : report.lines) {
        const bool income = line.isIncome();
        rows << QStringList { Formats::isoDate(line.date), line.reference, line.name, line.purpose,
            income ? line.amountText() : QString(), income ? QString() : line.amountText() };
    }
    rows << totalRow(report) << profitOrLossRow(report);
    return rows;
}

} // namespace LedgerReport
