#include "testdatabase.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/newdatabase.h"
#include "data/passwords.h"
#include "data/session.h"
#include "shell/toolkit/appsettings.h"
#include "shell/toolkit/forms.h"
#include "shell/toolkit/messages.h"
#include "shell/toolkit/printing.h"
#include "shell/toolkit/programs.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

TestDatabase::TestDatabase(const QDateTime& now)
{
    Clock::setNow(now);
    Messages::setTestMode(true);
    Forms::setModalBlocking(false);
    Programs::setLauncher([](const QString&) { return false; });
    Printing::setTestSink([](const Printing::Job&) {});
    AppSettings::useFile(m_dir.filePath(QStringLiteral("settings.ini")));
    Session::setCurrentUser(QStringLiteral("CHIEF"));
    Session::setCurrentAccessType(QStringLiteral("Administrator"));

    const QString created
        = createDatabase(filePath(), { QStringLiteral("Test Hotel"), QString::fromLatin1(kChiefPassword) });
    if (!created.isEmpty())
        qFatal("%s", qPrintable(created));
    const QString attached = Database::attach(filePath());
    if (!attached.isEmpty())
        qFatal("%s", qPrintable(attached));
    Database::OpenDatabase();
}

TestDatabase::~TestDatabase()
{
    Forms::unloadAll();
    Database::detach();
    Messages::setTestMode(false);
    Programs::resetLauncher();
    Printing::resetTestSink();
    AppSettings::useFile({});
    Clock::reset();
}

QString TestDatabase::filePath() const { return m_dir.filePath(QStringLiteral("database/Orvik.mdb")); }
QString TestDatabase::folder() const { return m_dir.path(); }

void TestDatabase::exec(const QString& sql, const QVariantList& values)
{
    QString error;
    if (!Database::execute(sql, values, &error))
        qFatal("SQL failed: %s: %s", qPrintable(sql), qPrintable(error));
}

QVariant TestDatabase::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = Database::select(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

int TestDatabase::count(const QString& table, const QString& where, const QVariantList& values)
{
    const QString sql = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)
        + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    return scalar(sql, values).toInt();
}

void TestDatabase::addUser(
    const QString& fullName, const QString& userName, const QString& password, const QString& accessType)
{
    exec(QStringLiteral("INSERT INTO Password_Table VALUES (?, ?, ?, ?)"),
        { fullName, userName, Passwords::hash(password), accessType });
}

FileLock::FileLock(const QString& filePath)
    : m_connectionName(QStringLiteral("file-lock-") + QUuid::createUuid().toString(QUuid::Id128))
{
    TestDatabase::exec(QStringLiteral("PRAGMA busy_timeout = 50"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    QSqlQuery lock(db);
    if (!db.open() || !lock.exec(QStringLiteral("BEGIN EXCLUSIVE")))
        qFatal("The test could not lock the database file: %s", qPrintable(lock.lastError().text()));
}

FileLock::~FileLock() { release(); }

void FileLock::release()
{
    if (m_connectionName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}
