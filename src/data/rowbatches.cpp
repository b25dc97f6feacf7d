/*
 * Producers keep their state in mutable lambdas: of moves its rows out on the first call only, and
 * chained remembers its current part across calls.
 */
#include "data/rowbatches.h"

namespace RowBatches
{

Next of(QVector<QStringList> rows)
{
    return [rows = std::move(rows), handedOut = false](QVector<QStringList>* batch, QString*) mutable {
        if (!handedOut)
            *batch = std::move(rows);
        handedOut = true;
        return true;
    };
}

Next chained(QVector<Next> parts)
{
    return [parts = std::move(parts), part = qsizetype(0)](QVector<QStringList>* batch, QString* error) mutable {
        for (; part < parts.size(); ++part) {
            if (!parts[part](batch, error))
                return false;
            // A non-empty batch returns without advancing, so the same part is asked again on the
            // next call.
            if (!batch->isEmpty())
                return true;
        }
        return true;
    };
}

} // namespace RowBatches
