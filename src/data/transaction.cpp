#include "data/transaction.h"

#include "data/engine.h"

#include <QSqlError>

Transaction::Transaction(QSqlDatabase db)
    : m_db(std::move(db))
{
    m_active = DatabaseEngine::of(m_db).begin(m_db);
    if (!m_active)
        m_beginError = m_db.lastError().text();
}

Transaction::~Transaction()
{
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
        return true;
    }
    if (error)
        *error = m_db.lastError().text();
    m_db.rollback();
    m_active = false;
    return false;
}
