#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QThread>

#include <atomic>
#include <thread>

// Writes to the database from a connection of its own, in a thread of its own, until stopped:
// transactions of ten tbl_accounts rows each, the rows of the nth commit carrying n as their purpose.
// Starts once three transactions are committed.
class BusyWriter
{
public:
    explicit BusyWriter(const QString& file)
        : m_thread([this, file] { run(file); })
    {
        while (m_commits < 3 && !m_failed)
            QThread::msleep(5);
    }
    ~BusyWriter() { stop(); }
    Q_DISABLE_COPY_MOVE(BusyWriter)

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int commits() const { return m_commits; }
    bool failed() const { return m_failed; }

private:
    void run(const QString& file)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "busy-writer");
            db.setDatabaseName(file);
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
            m_failed = !db.open();
            QSqlQuery insert(db);
            insert.prepare("INSERT INTO tbl_accounts VALUES ('Income', 'R', '2026-07-03', 'n', ?, 5)");
            while (!m_stop && !m_failed) {
                db.transaction();
                for (int row = 0; row < 10; ++row) {
                    insert.addBindValue(QString::number(m_commits + 1));
                    m_failed = m_failed || !insert.exec();
                }
                m_failed = m_failed || !db.commit();
                ++m_commits;
                QThread::msleep(5); // room for the program's own writes between transactions
            }
            insert.clear();
            db.close();
        }
        QSqlDatabase::removeDatabase("busy-writer");
    }

    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_failed = false;
    std::atomic<int> m_commits = 0;
    std::thread m_thread;
};
