#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// All or nothing: begins on construction, rolls back on destruction unless commit() succeeded.
//
// Several desks may write to one database at once. A transaction is begun so that, from its first
// statement, no other desk writes until it ends: SQLite takes the file's write lock at the start
// (BEGIN IMMEDIATE), PostgreSQL a lock held by one transaction of the database at a time (see
// DatabaseEngine::begin). What a unit reads inside it is therefore what it changes; a desk that
// arrives second waits, then sees the first desk's work.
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

    // Runs the unit in one transaction and commits it. When the unit or its commit failed because
    // another desk's transaction got in the way (a serialization failure or a deadlock), the whole
    // unit is run once more from the start, reading everything again; a second failure is
    // reported. False, with the reason, on failure; nothing of the unit is then written.
    using Unit = std::function<bool(QString* error)>;
    static bool run(QSqlDatabase db, const Unit& unit, QString* error = nullptr);

    // True for the engine's codes of a transaction that lost to a concurrent one and may succeed
    // when run again (PostgreSQL SQLSTATE 40001 and 40P01).
    static bool isConflict(const QString& nativeErrorCode);

private:
    QSqlDatabase m_db;
    bool m_active = false;
    QString m_beginError;
    QString m_failureCode; // the engine's code when beginning or committing failed
};
