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

// Both ends bound as ISO days, the form the dates are stored in, so text order is day order and
// the index on the date serves the range and the order alike.
const QString kRange = QStringLiteral(" FROM tbl_accounts WHERE dat_of_tran >= ? AND dat_of_tran <= ?");
const QString kOrder = QStringLiteral(" ORDER BY dat_of_tran, rowid");

// An amount in whole sen as the database works it out. The stored amounts are ringgit, so the
// rounding only takes away what a binary fraction adds; the sums are exact on both engines.
const QString kSen = QStringLiteral("ROUND(amount * 100)");

constexpr int kIncomeColumn = 4;
constexpr int kExpenseColumn = 5;

bool failed(const QSqlQuery& query, QString* error)
{
    if (query.isActive())
        return false;
    if (error)
        *error = query.lastError().text();
    return true;
}

std::optional<Money> storedAmount(const QVariant& stored)
{
    return stored.isNull() ? std::nullopt : std::optional<Money>(Money::fromStored(stored));
}

// The six cells of a row, its date as `dateText` writes it.
QStringList cellsWith(const Line& line, const QString& dateText, AmountForm form)
{
    const bool income = line.isIncome();
    return { dateText, line.reference, line.name, line.purpose, income ? line.amountText(form) : QString(),
        income ? QString() : line.amountText(form) };
}

} // namespace

QString amountIn(Money amount, AmountForm form)
{
    return form == AmountForm::Shown ? amount.text() : amount.plainText();
}

bool Line::isIncome() const { return kind == QLatin1String(Ledger::kIncome); }

QString Line::amountText(AmountForm form) const { return amount ? amountIn(*amount, form) : QString(); }

QString rowsBetweenSql()
{
    return QStringLiteral("SELECT type_of_tran, ref_no, dat_of_tran, name, purpose, amount, rowid") + kRange + kOrder;
}

Report reportBetween(const QDate& first, const QDate& last, QString* error)
{
    Report report;
    report.first = first;
    report.last = last;
    // A kind other than exactly "Income", none included, is an expense.
    const QString sql = QStringLiteral("SELECT COUNT(*), "
                                       "CAST(COALESCE(SUM(CASE WHEN type_of_tran = ? THEN %1 END), 0) AS BIGINT), "
                                       "CAST(COALESCE(SUM(CASE WHEN type_of_tran = ? THEN NULL ELSE %1 END), 0) "
                                       "AS BIGINT)")
                            .arg(kSen)
        + kRange;
    const QString income = QString::fromLatin1(Ledger::kIncome);
    QSqlQuery query = Database::select(sql, { income, income, first, last });
    if (failed(query, error) || !query.next())
        return report;
    report.rows = query.value(0).toLongLong();
    report.income = Money::fromSen(query.value(1).toLongLong());
    report.expense = Money::fromSen(query.value(2).toLongLong());
    return report;
}

QVector<Line> page(const Report& report, const PageStart& start, int limit, QString* error)
{
    // After a row the range starts on its day, and of that day only what was written after it
    // is read: the engine goes straight to the day in the index.
    QString sql = QStringLiteral("SELECT type_of_tran, ref_no, dat_of_tran, name, purpose, amount, rowid") + kRange;
    QVariantList values { start.after ? start.after->date : QVariant(report.first), report.last };
    if (start.after) {
        sql += QStringLiteral(" AND (dat_of_tran > ? OR rowid > ?)");
        values << start.after->date << start.after->rowId;
    }
    sql += kOrder + QStringLiteral(" LIMIT ? OFFSET ?");
    values << limit << start.skip;
    QSqlQuery query = Database::select(sql, values);
    if (failed(query, error))
        return {};
    QVector<Line> lines;
    lines.reserve(limit);
    while (query.next()) {
        const QVariant date = query.value(2);
        lines.append(
            { query.value(0).toString(), query.value(1).toString(), StoredValues::date(date), query.value(3).toString(),
                query.value(4).toString(), storedAmount(query.value(5)), { date, query.value(6).toLongLong() } });
    }
    return lines;
}

QStringList headings()
{
    return { QStringLiteral("Date"), QStringLiteral("Ref No"), QStringLiteral("Name"), QStringLiteral("Purpose"),
        QStringLiteral("Income(RM)"), QStringLiteral("Expense(RM)") };
}

QList<int> moneyColumns() { return { kIncomeColumn, kExpenseColumn }; }

QStringList cells(const Line& line, AmountForm form) { return cellsWith(line, Formats::date(line.date), form); }

QStringList totalRow(const Report& report, AmountForm form)
{
    return { {}, {}, {}, QStringLiteral("Total"), amountIn(report.income, form), amountIn(report.expense, form) };
}

QStringList profitOrLossRow(const Report& report, AmountForm form)
{
    return { {}, {}, {}, QStringLiteral("Profit/Loss"), amountIn(report.profitOrLoss(), form), {} };
}

RowBatches::Next lineBatches(const Report& report, int batchRows, std::function<QStringList(const Line&)> cellsOf)
{
    return [report, batchRows, cellsOf = std::move(cellsOf), start = PageStart(), atEnd = false](
               QVector<QStringList>* batch, QString* error) mutable {
        if (atEnd)
            return true;
        QString readError;
        const QVector<Line> lines = page(report, start, batchRows, &readError);
        if (!readError.isEmpty()) {
            if (error)
                *error = readError;
            return false;
        }
        atEnd = lines.size() < batchRows;
        if (!lines.isEmpty())
            start = { lines.constLast().position, 0 };
        batch->reserve(lines.size());
        for (const Line& line : lines)
            batch->append(cellsOf(line));
        return true;
    };
}

RowBatches::Next csvRows(const Report& report, int batchRows)
{
    const auto csvCells
        = [](const Line& line) { return cellsWith(line, Formats::isoDate(line.date), AmountForm::Plain); };
    // Files have always carried the result in the last column, and spreadsheets made from them read
    // it there.
    const QStringList csvProfitOrLoss { {}, {}, {}, QStringLiteral("Profit/Loss"), {},
        amountIn(report.profitOrLoss(), AmountForm::Plain) };
    return RowBatches::chained({ RowBatches::of({ headings() }), lineBatches(report, batchRows, csvCells),
        RowBatches::of({ totalRow(report), csvProfitOrLoss }) });
}

} // namespace LedgerReport
