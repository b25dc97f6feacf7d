#pragma once

#include "data/money.h"
#include "data/numberedrows.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

// Money taken and paid back at the desk, by payment method, as the folios hold it: every payment
// and refund line with its reversals. No widget; the account report, the shift close and the
// day close read their takings here.
namespace Takings
{

struct ByMethod {
    QString method;
    int payments = 0; // payment lines, reversals not counted
    int refunds = 0; // refund lines, reversals not counted
    Money paid; // payments less their reversals
    Money refunded; // refunds less their reversals
    int count() const { return payments + refunds; }
    Money net() const { return paid - refunded; }
};

struct Summary {
    QVector<ByMethod> methods; // by method name
    Money net() const;
    int count() const;
    // The method's figures; an empty one (its name, no lines) when none was taken.
    ByMethod method(const QString& name) const;
};

// Posted on the days from `first` to `last`, both included.
std::optional<Summary> betweenDays(const QDate& first, const QDate& last, QString* error = nullptr);

// Posted by one user on the lines numbered in `lines`.
std::optional<Summary> ofUser(const QString& user, const NumberedRows::Range& lines, QString* error = nullptr);

// The number of the last folio line posted so far, and of the line before the first one posted at
// `moment` or later (see NumberedRows).
std::optional<qint64> lastLine(QString* error = nullptr);
std::optional<qint64> lineBefore(const QDateTime& moment, QString* error = nullptr);

} // namespace Takings
