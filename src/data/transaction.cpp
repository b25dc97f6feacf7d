#include "data/transaction.h"

#include "data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace
{

// The one lock every writing transaction of a PostgreSQL database takes first (an advisory lock,
// released by the server when the transaction ends, however it ends). The number only has to be
// the same on every desk.
constexpr qint64 kWriterLock = 0x56616e746f7261; // "Vantora"

bool isPostgres(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QPSQL"); }

} // namespace

Transaction::Transaction(QSqlDatabase db)
    : m_db(std::move(db))
{
    m_active = begin();
}

Transaction::~Transaction()
{
    if (m_active)
        m_db.rollback();
}

bool Transaction::begin()
{
    QSqlQuery statement(m_db);
    if (isPostgres(m_db)) {
        // Each statement of the default isolation reads what was committed before it began: once
        // the lock is held, everything earlier writers did is seen.
        if (!m_db.transaction()) {
            m_beginError = m_db.lastError().text();
            return false;
        }
        statement.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
        statement.addBindValue(kWriterLock);
        if (statement.exec())
            return true;
        m_beginError = statement.lastError().text();
        m_failureCode = statement.lastError().nativeErrorCode();
        m_db.rollback();
        return false;
    }
    // A plain BEGIN would let two desks read, then find at their first write that the other holds
    // the file: one of them would fail at once instead of waiting its turn.
    if (statement.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    m_beginError = statement.lastError().text().isEmpty() ? QStringLiteral("No transaction could be begun.")
                                                          : statement.lastError().text();
    return false;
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
        return true;
    }
    m_failureCode = m_db.lastError().nativeErrorCode();
    if (error)
        *error = m_db.lastError().text();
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
            failureCode = transaction.m_failureCode.isEmpty() ? Database::lastErrorCode() : transaction.m_failureCode;
        } // rolled back here, before the unit is run again
        if (attempt == 2 || !isConflict(failureCode))
            return false;
    }
}
