#include "accounts/ledger.h"

#include "data/database.h"
#include "data/formats.h"

namespace Ledger
{
namespace
{

QString insertRowSql()
{
    return QStringLiteral("INSERT INTO tbl_accounts (type_of_tran, ref_no, dat_of_tran, name, purpose, amount) "
                          "VALUES (?, ?, ?, ?, ?, ?)");
}

// Amounts are kept as numbers so the account report can add them up.
QVariant storedAmount(const QString& amount)
{
    if (amount.isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    return Formats::leadingNumber(amount);
}

} // namespace

bool append(const Row& row, QString* error)
{
    if (!row.amount.isEmpty() && !Formats::isPlainNumber(row.amount)) {
        if (error)
            *error = QStringLiteral("The amount \"%1\" is not a number.").arg(row.amount);
        return false;
    }
    return Database::execute(
        insertRowSql(), { row.kind, row.reference, row.date, row.name, row.purpose, storedAmount(row.amount) }, error);
}

} // namespace Ledger
