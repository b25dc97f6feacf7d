#pragma once

#include <QSqlDatabase>
#include <QString>

// All or nothing: begins on construction, rolls back on destruction unless commit() succeeded.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Q_DISABLE_COPY_MOVE(Transaction)

    bool isActive() const { return m_active; }
    // False, with the reason, when the changes could not be made lasting; they are then undone.
    bool commit(QString* error = nullptr);
    QString beginError() const { return m_beginError; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
    QString m_beginError;
};
