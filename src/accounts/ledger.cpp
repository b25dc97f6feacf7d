#include "accounts/ledger.h"

#include "data/amounts.h"
#include "data/database.h"

namespace Ledger
{
namespace
{

QString insertRowSql()
{
    return QStringLiteral("INSERT INTO tbl_accounts (type_of_tran, ref_no, dat_of_tran, name, purpose, amount) "
                          "VALUES (?, ?, ?, ?, ?, ?)");
}

} // namespace

bool append(const Row& row, QString* error)
{
    // Amounts are kept as numbers so the account report can add them up.
    QVariant amount(QMetaType(QMetaType::Double));
    if (row.amount) {
        if (!row.amount->withinLimit()) {
            if (error)
                *error = row.amount->pastLimitRefusal();
            return false;
        }
        amount = row.amount->stored();
    }
    return Database::execute(
        insertRowSql(), { row.kind, row.reference, row.date, row.name, row.purpose, amount }, error);
}

} // namespace Ledger
