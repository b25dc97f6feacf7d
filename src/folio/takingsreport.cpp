/*
 * Turns a Takings::Summary into rows of four text cells: one per method, in the summary's order,
 * then a Total row. Amounts appear in the requested AmountForm.
 */
#include "folio/takingsreport.h"

namespace TakingsReport
{
QStringList headings()
{
    return { QStringLiteral("Method"), QStringLiteral("Payments"), QStringLiteral("Refunds"),
        QStringLiteral("Amount(RM)") };
}

// Column 3 is Amount(RM), the only column holding money.
QList<int> moneyColumns() { return { 3 }; }

QStringList cells(const Takings::ByMethod& method, AmountForm form)
{
    return { method.method, QString::number(method.payments), QString::number(method.refunds),
        LedgerReport::amountIn(method.net(), form) };
}

QStringList totalRow(const Takings::Summary& summary, AmountForm form)
{
    // Counts are summed here, while the amount comes from Summary::net. Example: Cash with 2
    // payments and 90.00 net, plus Card with 1 payment, 1 refund and 20.00 net, total 3, 1 and
    // 110.00.
    int payments = 0;
    int refunds = 0;
    for (const Takings::ByMethod& method : summary.methods) {
        payments += method.payments;
        refunds += method.refunds;
    }
    return { QStringLiteral("Total"), QString::number(payments), QString::number(refunds),
        LedgerReport::amountIn(summary.net(), form) };
}

QVector<QStringList> rows(const Takings::Summary& summary, AmountForm form)
{
    QVector<QStringList> all;
    all.reserve(summary.methods.size() + 1);
    for (const Takings::ByMethod& method : summary.methods)
        all << cells(method, form);
    all << totalRow(summary, form);
    return all;
}

QVector<QStringList> csvRows(const Takings::Summary& summary)
{
    return QVector<QStringList> { headings() } + rows(summary);
}

} // namespace TakingsReport
