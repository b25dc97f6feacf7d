/*
 * Compares the history database on SQLite and on a throw-away PostgreSQL cluster. measure starts
 * the cluster through a shell script, creates a database and loads every table of the history file
 * into it with psql COPY. It copies the SQLite file, times attaching and opening on each side,
 * then has StayBench time check-in and check-out on both. Cluster and Connection clean up in their
 * destructors, stopping the cluster and removing the named connection, so every early return
 * leaves nothing behind. report judges the PostgreSQL-to-SQLite ratios and a limit on the server's
 * stay time.
 */
#include "enginebench.h"

#include "benchtools.h"
#include "staybench.h"

#include "data/database.h"
#include "data/engine.h"
#include "data/newdatabase.h"
#include "data/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using BenchTools::median;
using BenchTools::ms;
using BenchTools::out;
using BenchTools::ratioOf;
using BenchTools::threadCpuNs;
using BenchTools::verdict;

namespace EngineBench
{
namespace
{

// The highest accepted PostgreSQL-to-SQLite ratio of the median wall times, for OpenDatabase and
// for the stays.
constexpr double kEngineRatioGoal = 5.0;
// The PostgreSQL stays' median wall time must also be under this many milliseconds.
constexpr double kServerStayGoalMs = 50.0;

// The test suite's throw-away cluster (tests/support/pgcluster.sh), stopped and removed again when
// this goes.
class Cluster
{
public:
    explicit Cluster(const QString& dir)
        : m_state(QDir(dir).filePath(QStringLiteral("pgcluster")))
    {
    }
    // Stops the cluster only if start was tried; since m_started is set before the script runs, a
    // half-started cluster is stopped too.
    ~Cluster()
    {
        if (m_started)
            script(QStringLiteral("stop"));
    }
    Q_DISABLE_COPY_MOVE(Cluster)

    // Empty on success, else why the cluster did not start.
    QString start()
    {
        m_started = true;
        if (!script(QStringLiteral("start")))
            return QStringLiteral("the PostgreSQL cluster did not start: ") + m_output;
        // The script can succeed and still leave an "unavailable" file; its text becomes the
        // error.
        QFile unavailable(QDir(m_state).filePath(QStringLiteral("unavailable")));
        if (unavailable.open(QIODevice::ReadOnly))
            return QString::fromUtf8(unavailable.readAll().trimmed());
        // The "socket" file holds the folder of the server's Unix socket, which address passes as
        // host.
        QFile socket(QDir(m_state).filePath(QStringLiteral("socket")));
        if (!socket.open(QIODevice::ReadOnly))
            return QStringLiteral("the PostgreSQL cluster left no socket folder");
        m_socketFolder = QString::fromUtf8(socket.readAll().trimmed());
        return {};
    }

    QString address(const QString& database) const
    {
        return QStringLiteral("postgresql://vantora@localhost/%1?host=%2").arg(database, m_socketFolder);
    }

private:
    bool script(const QString& command)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The script path is fixed at compile time; it gets the command and the state folder.
        process.start(QStringLiteral("bash"), { QStringLiteral(VANTORA_PGCLUSTER_SCRIPT), command, m_state });
        const bool finished = process.waitForFinished(120000);
        // Standard output and error are merged and kept, so a failed start can show what the
        // script printed.
        m_output = QString::fromLocal8Bit(process.readAll()).trimmed();
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString m_state;
    QString m_socketFolder;
    QString m_output;
    bool m_started = false;
};

// A connection of its own, removed when this goes.
class Connection
{
public:
    // The UUID gives each connection a unique name, so the file and the server can be open at
    // once. An empty *error means the open succeeded.
    Connection(const QString& location, QString* error)
        : m_name(QStringLiteral("enginebench-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        *error = DatabaseEngine::forLocation(location).open(m_name, location);
    }
    ~Connection()
    {
        // database(name, false) looks the connection up without opening it, then closes it before
        // the name is removed.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    Q_DISABLE_COPY_MOVE(Connection)

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// Returns an empty string on success; otherwise the statement and the driver's error text.
QString run(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    return query.exec(sql) ? QString() : QStringLiteral("%1: %2").arg(sql, query.lastError().text());
}

// NULL becomes an empty unquoted field, and every other value is quoted, so an empty string ("")
// stays distinct from NULL. Embedded quotes are doubled: He said "hi" becomes "He said ""hi""".
QString csvField(const QVariant& value)
{
    if (value.isNull())
        return {}; // unquoted and empty: NULL
    QString text = value.toString();
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Streams one table's rows from the file into the server with COPY, through psql.
QString copyTable(const QSqlDatabase& file, const QString& server, const Schema::Table& table)
{
    // The same quoted column list feeds both the COPY and the SELECT, so the fields arrive in the
    // order COPY expects.
    QStringList columns;
    for (const Schema::Column& column : table.columns)
        columns << Schema::quoted(column.name);
    QProcess psql;
    psql.setProcessChannelMode(QProcess::MergedChannels);
    psql.start(QStringLiteral("psql"),
        { QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--set=ON_ERROR_STOP=1"),
            QStringLiteral("--dbname=") + server,
            QStringLiteral("--command=COPY %1 (%2) FROM STDIN WITH (FORMAT csv)")
                .arg(table.quotedName(), columns.join(QStringLiteral(", "))) });
    if (!psql.waitForStarted())
        return QStringLiteral("psql could not be started");
    QSqlQuery rows(file);
    // Forward-only, so the driver need not keep rows already read.
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table.quotedName())))
        return rows.lastError().text();
    QByteArray chunk;
    while (rows.next()) {
        QStringList fields;
        for (int c = 0; c < columns.size(); ++c)
            fields << csvField(rows.value(c));
        chunk += fields.join(QLatin1Char(',')).toUtf8() + '\n';
        // Sends once the buffer passes 1 << 20 = 1,048,576 bytes and waits for the write, keeping
        // memory bounded on large tables.
        if (chunk.size() > (1 << 20)) {
            psql.write(chunk);
            psql.waitForBytesWritten(-1);
            chunk.clear();
        }
    }
    psql.write(chunk);
    // Closing the write channel ends psql's input, which ends the COPY.
    psql.closeWriteChannel();
    psql.waitForFinished(-1);
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        return QStringLiteral("COPY into %1 failed: %2").arg(table.name, QString::fromLocal8Bit(psql.readAll()));
    return {};
}

// Sets the server database up as the program does, then replaces its starter rows with every row
// of the file, table by table, and brings the numbering of key columns past the copied keys.
QString copyHistory(const QString& historyFile, const QString& server)
{
    // createDatabase sets up the schema and starter rows; the starter rows are deleted table by
    // table below before the copy.
    if (const QString error = createDatabase(server, { QStringLiteral("Bench Hotel"), QStringLiteral("bench") });
        !error.isEmpty())
        return error;
    QString error;
    const Connection file(historyFile, &error);
    if (!error.isEmpty())
        return error;
    const Connection target(server, &error);
    if (!error.isEmpty())
        return error;
    // Each table is emptied, filled from the file, and then has the sequence of each key column
    // moved to that column's largest value.
    for (const Schema::Table& table : Schema::tables()) {
        if (const QString failed = run(target.db(), QStringLiteral("DELETE FROM ") + table.quotedName());
            !failed.isEmpty())
            return failed;
        if (const QString failed = copyTable(file.db(), server, table); !failed.isEmpty())
            return failed;
        for (const Schema::Column& column : table.columns) {
            if (column.kind != Schema::ColumnKind::Key)
                continue;
            const QString key = Schema::quoted(column.name);
            // HAVING drops the only row when the table is empty, so setval is not called and that
            // sequence is left as it was. The quotes are removed because pg_get_serial_sequence
            // takes the column name as text.
            const QString sql = QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), max(%3)) FROM %1 "
                                               "HAVING max(%3) IS NOT NULL")
                                    .arg(table.quotedName(), Schema::quoted(column.name).remove(QLatin1Char('"')), key);
            if (const QString failed = run(target.db(), sql); !failed.isEmpty())
                return failed;
        }
    }
    // Refreshes the planner's statistics so the timed queries are planned for the copied rows.
    return run(target.db(), QStringLiteral("ANALYZE"));
}

// One engine's location and timings; stays carries the same label and location for StayBench.
struct Side {
    QString label;
    QString location;
    qint64 firstOpenWall = 0; // attach and the first OpenDatabase
    QVector<qint64> openWall;
    QVector<qint64> openCpu;
    StayBench::Side stays;
};

QString timeOpening(Side& side, int repeat)
{
    // The first attach and open are timed once, by wall clock only, and kept apart from the
    // repeated opens.
    QElapsedTimer first;
    first.start();
    if (const QString error = Database::attach(side.location); !error.isEmpty())
        return error;
    if (!Database::OpenDatabase())
        return Database::lastError();
    side.firstOpenWall = first.nsecsElapsed();
    // Times repeat further OpenDatabase calls on the already attached database.
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer timer;
        const qint64 cpuStart = threadCpuNs();
        timer.start();
        if (!Database::OpenDatabase())
            return Database::lastError();
        side.openWall << timer.nsecsElapsed();
        side.openCpu << threadCpuNs() - cpuStart;
    }
    // Detach happens only on success; every error return leaves the database attached.
    Database::detach();
    return {};
}

QString twoDecimals(double value) { return QString::number(value, 'f', 2); }

// "wall (processor)", padded to one column.
QString cell(double wall, double cpu)
{
    // For example "12.345 ms (3.210 ms)", padded to 24 columns.
    return (ms(wall) + QStringLiteral(" (") + ms(cpu) + QLatin1Char(')')).leftJustified(24);
}

bool report(const Side& lite, const Side& server, int repeat)
{
    // Server over SQLite: 12 ms against 3 ms gives 4.00, within the goal.
    const double openRatio = ratioOf(median(server.openWall), median(lite.openWall));
    const double stayRatio = ratioOf(median(server.stays.wall), median(lite.stays.wall));
    const double serverStayMs = median(server.stays.wall) / 1e6;
    const bool openOk = openRatio > 0 && openRatio <= kEngineRatioGoal;
    // The stays need both the ratio and the server's absolute time to pass.
    const bool stayOk = stayRatio > 0 && stayRatio <= kEngineRatioGoal && serverStayMs < kServerStayGoalMs;
    const auto label = [](const QString& text) { return (QStringLiteral("  ") + text).leftJustified(42); };
    out() << Qt::endl
          << "the ten-year database on SQLite and on PostgreSQL (Unix socket), wall clock (processor of this program):"
          << Qt::endl
          << label(QString()) << QStringLiteral("SQLite").leftJustified(24)
          << QStringLiteral("PostgreSQL").leftJustified(24) << "ratio" << Qt::endl
          << label(QStringLiteral("attach + first OpenDatabase, once")) << ms(lite.firstOpenWall).leftJustified(24)
          << ms(server.firstOpenWall).leftJustified(24)
          << twoDecimals(ratioOf(server.firstOpenWall, lite.firstOpenWall)) << "   information only" << Qt::endl
          << label(QStringLiteral("OpenDatabase, median of %1").arg(repeat))
          << cell(median(lite.openWall), median(lite.openCpu)) << cell(median(server.openWall), median(server.openCpu))
          << twoDecimals(openRatio) << "   (goal at most " << kEngineRatioGoal << ")   " << verdict(openOk) << Qt::endl
          << label(QStringLiteral("check-in + check-out, median of %1").arg(lite.stays.wall.size()))
          << cell(median(lite.stays.wall), median(lite.stays.cpu))
          << cell(median(server.stays.wall), median(server.stays.cpu)) << twoDecimals(stayRatio) << "   (goal at most "
          << kEngineRatioGoal << ", PostgreSQL under " << kServerStayGoalMs << " ms)   " << verdict(stayOk) << Qt::endl;
    return openOk && stayOk;
}

} // namespace

// dir holds the cluster's state folder and the SQLite copy; *broken is cleared only once both
// engines have been timed.
bool measure(const QString& dir, const QString& historyFile, int repeat, int stays, bool* broken)
{
    *broken = true;
    out() << Qt::endl << "starting a PostgreSQL cluster of its own..." << Qt::endl;
    // The cluster's destructor stops it on every return from here on.
    Cluster cluster(dir);
    if (const QString error = cluster.start(); !error.isEmpty()) {
        out() << "engines side by side: " << error << Qt::endl;
        return false;
    }
    const QString server = cluster.address(QStringLiteral("vantora_history"));
    {
        QString error;
        const Connection admin(cluster.address(QStringLiteral("postgres")), &error);
        if (error.isEmpty())
            error = run(admin.db(), QStringLiteral("CREATE DATABASE vantora_history"));
        if (!error.isEmpty()) {
            out() << "engines side by side: " << error << Qt::endl;
            return false;
        }
    }
    QElapsedTimer loading;
    loading.start();
    if (const QString error = copyHistory(historyFile, server); !error.isEmpty()) {
        out() << "engines side by side: loading the history: " << error << Qt::endl;
        return false;
    }
    out() << "the ten-year history copied into PostgreSQL (COPY, table by table) in "
          << QString::number(loading.elapsed() / 1000.0, 'f', 1) << " s" << Qt::endl;

    const QString liteCopy = QDir(dir).filePath(QStringLiteral("engines-history.db"));
    // QFile::copy does not overwrite, so any copy left from an earlier run is removed first.
    QFile::remove(liteCopy);
    if (!QFile::copy(historyFile, liteCopy)) {
        out() << "engines side by side: the history database cannot be copied" << Qt::endl;
        return false;
    }
    Side lite { QStringLiteral("SQLite"), liteCopy, 0, {}, {}, { QStringLiteral("SQLite"), liteCopy, {}, {} } };
    Side onServer { QStringLiteral("PostgreSQL"), server, 0, {}, {}, { QStringLiteral("PostgreSQL"), server, {}, {} } };
    // SQLite is timed first, then PostgreSQL; the first failure removes the copy and ends the
    // measure.
    for (Side* side : { &lite, &onServer })
        if (const QString error = timeOpening(*side, repeat); !error.isEmpty()) {
            out() << "engines side by side: " << side->label << ": " << error << Qt::endl;
            QFile::remove(liteCopy);
            return false;
        }
    const QString stayError = StayBench::run({ &lite.stays, &onServer.stays }, stays);
    // The copy is removed before the stay error is checked, so it goes in either case.
    QFile::remove(liteCopy);
    if (!stayError.isEmpty()) {
        out() << "engines side by side: check-in and check-out: " << stayError << Qt::endl;
        return false;
    }
    *broken = false;
    return report(lite, onServer, repeat);
}

} // namespace EngineBench
