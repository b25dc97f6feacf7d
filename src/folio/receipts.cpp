/*
 * Takes receipt numbers from the database: issue inserts a Receipt_Table row stamped with the
 * clock and the user of record, then formats the ReceiptNo the insert returns.
 */
#include "folio/receipts.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Receipts
{

// Zero-padded to six digits, so 42 gives "R-000042". A longer number is not cut: 1234567 gives
// "R-1234567".
QString numberText(qint64 number) { return QStringLiteral("R-%1").arg(number, 6, 10, QLatin1Char('0')); }

std::optional<QString> issue(qint64 folioNo, qint64 lastLine, QString* error)
{
    const QDateTime now = Clock::now();
    QSqlQuery issued
        = Database::select(QStringLiteral("INSERT INTO Receipt_Table (FolioNo, LastLine, IssuedOn, "
                                          "IssuedAt, IssuedBy) VALUES (?, ?, ?, ?, ?) RETURNING ReceiptNo"),
            { folioNo, lastLine, now.date(), now.time(), Session::userOfRecord() });
    if (!issued.next()) {
        if (error)
            *error = issued.lastError().text();
        return std::nullopt;
    }
    const qint64 number = issued.value(0).toLongLong();
    issued.finish(); // SQLite commits nothing while the statement is open
    return numberText(number);
}

} // namespace Receipts
