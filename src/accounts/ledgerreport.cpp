#include "accounts/ledgerreport.h"

#include "accounts/ledger.h"
#include "data/database.h"
#include "data/formats.h"

#include <QSqlError>
#include <QSqlQuery>

namespace LedgerReport
{
namespace
{

struct Amount {
    QString text; // the text of the stored value; a value stored as text as it stands
    double counted = 0; // TextNumber of that text
};

Amount storedAmount(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    const int type = stored.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int) {
        const double value = stored.toDouble(); // a number's own text reads back as that number
        return { Formats::numberText(value), value };
    }
    const QString text = stored.toString();
    return { text, Formats::leadingNumber(text) };
}

QDate storedDate(const QString& text)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? date : Formats::parseDate(text);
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
        Amount amount = storedAmount(query.value(5));
        Line line { query.value(0).toString(), query.value(1).toString(), storedDate(query.value(2).toString()),
            query.value(3).toString(), query.value(4).toString(), std::move(amount.text) };
        (line.isIncome() ? report.income : report.expense) += amount.counted;
        report.lines.append(std::move(line));
    }
    return report;
}

QStringList headings()
{
    return { QStringLiteral("Date"), QStringLiteral("Ref No"), QStringLiteral("Name"), QStringLiteral("Purpose"),
        QStringLiteral("Income(RM)"), QStringLiteral("Expense(RM)") };
}

QStringList totalRow(const Report& report)
{
    return { {}, {}, {}, QStringLiteral("Total"), Formats::numberText(report.income),
        Formats::numberText(report.expense) };
}

QStringList profitOrLossRow(const Report& report)
{
    return { {}, {}, {}, QStringLiteral("Profit/Loss"), {}, Formats::numberText(report.profitOrLoss()) };
}

QVector<QStringList> csvRows(const Report& report)
{
    QVector<QStringList> rows;
    rows.reserve(report.lines.size() + 3);
    rows << headings();
    for (const Line& line : report.lines) {
        const bool income = line.isIncome();
        rows << QStringList { Formats::isoDate(line.date), line.reference, line.name, line.purpose,
            income ? line.amount : QString(), income ? QString() : line.amount };
    }
    rows << totalRow(report) << profitOrLossRow(report);
    return rows;
}

} // namespace LedgerReport
