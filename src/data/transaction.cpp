/*
 * Wraps one database transaction so that begin, commit and rollback happen in a fixed order. run
 * adds a single retry when the engine reports a conflict. Each failure keeps the engine's native
 * code, so run can tell a conflict from any other error.
 */
#include "data/transaction.h"

#include "data/database.h"
#include "data/deskchanges.h"
#include "data/engine.h"

#include <QSqlError>
#include <QSqlQuery>

Transaction::Transaction(QSqlDatabase db)
    : m_db(std::move(db))
{
    QSqlError failure;
    // When the driver gives no text, a generic message stands in, so beginError is never empty
    // after a failed begin.
    m_active = DatabaseEngine::of(m_db).begin(m_db, &failure);
    if (!m_active) {
        m_beginError = failure.text().isEmpty() ? QStringLiteral("No transaction could be begun.")
                                                : DatabaseEngine::describe(failure);
        m_failureCode = failure.nativeErrorCode();
    }
}

Transaction::~Transaction()
{
    // Reached with m_active true only when commit was never called or never succeeded.
    if (m_active)
        m_db.rollback();
}

bool Transaction::commit(QString* error)
{
    if (!m_active) {
        if (error)
            *error = m_beginError.isEmpty() ? QStringLiteral("No transaction is open.") : m_beginError;
        return false;
    }
    if (m_db.commit()) {
        m_active = false;
        DeskChanges::announce();
        return true;
    }
    m_failureCode = m_db.lastError().nativeErrorCode();
    if (error)
        *error = DatabaseEngine::describe(m_db.lastError());
    // Rolled back and marked inactive here, so the destructor does not roll back a second time.
    m_db.rollback();
    m_active = false;
    return false;
}

bool Transaction::isConflict(const QString& nativeErrorCode)
{
    return nativeErrorCode == QLatin1String("40001") || nativeErrorCode == QLatin1String("40P01");
}

bool Transaction::run(QSqlDatabase db, const Unit& unit, QString* error)
{
    for (int attempt = 1;; ++attempt) {
        // Cleared so that Database::lastErrorCode reflects only the statements of this attempt.
        Database::forgetErrorCode();
        QString failureCode;
        {
            Transaction transaction(db);
            if (!transaction.isActive()) {
                if (error)
                    *error = transaction.beginError();
            } else if (unit(error) && transaction.commit(error)) {
                return true;
            }
            // The transaction's own code, from begin or commit, is preferred. Otherwise the code
            // of the last failing statement inside the unit is used.
            failureCode = transaction.m_failureCode.isEmpty() ? Database::lastErrorCode() : transaction.m_failureCode;
        } // rolled back here, before the unit is run again
        // A conflict on the first attempt loops once more. Any other failure, or a second one,
        // ends the loop, so the unit runs at most twice.
        if (attempt == 2 || !isConflict(failureCode))
            return false;
    }
}
