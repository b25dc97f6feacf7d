// vantora_bench: what opening the database costs once a hotel has years of history.
//
// Builds a fresh database and one with ten years of history (in a child process, so that the
// memory used for building does not count), then times Database::OpenDatabase() plus a read of
// every row of the small shared record sets on both, and reports the ratio and the peak memory.

#include "historybuilder.h"

#include "data/database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <ctime>

namespace {

constexpr double kRatioGoal = 1.5;
constexpr double kMemoryGoalMB = 150.0;

const QString kFreshFile = QStringLiteral("fresh.db");     // as a hotel receives it
const QString kHotelFile = QStringLiteral("no-history.db"); // the large hotel's rooms and guests, no history
const QString kLargeFile = QStringLiteral("history.db");    // the same hotel after ten years

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The shared record sets a screen may read right after opening; the ones over tables that only
// grow and that no screen reads back are left out on purpose.
using SetGetter = RecordSetPtr (*)();
constexpr std::array<SetGetter, 13> kSmallSets{
    &Database::rsRate,     &Database::rsPassword,  &Database::rsReservation, &Database::rsSingleRoom,
    &Database::rsDoubleRoom, &Database::rs3BedRoom, &Database::rs4BedRoom,    &Database::rsCheckIn,
    &Database::rsCheckInB, &Database::rsCheckInC,  &Database::rsCompany,     &Database::rsRoomType,
    &Database::rsRoom,
};
constexpr std::array<SetGetter, 6> kGrowthSets{
    &Database::rsCheckOut, &Database::rsUserLog,      &Database::rsPayment,
    &Database::rsPaymentLog, &Database::rsReservationB, &Database::rsTicker,
};

double memoryFigureMB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Sample {
    qint64 wallNs = -1;
    qint64 cpuNs = -1; // this thread's processor time, user and system: blind to other programs
};

// One screen load: open, then look at every row and column of the small tables.
Sample openAndRead(qint64* checksum)
{
    Sample sample;
    QElapsedTimer timer;
    const qint64 cpuStart = threadCpuNs();
    timer.start();
    if (!Database::OpenDatabase())
        return sample;
    for (SetGetter get : kSmallSets) {
        const RecordSetPtr set = get();
        const int columns = set->table().columns.size();
        for (set->moveFirst(); !set->eof(); set->moveNext())
            for (int c = 0; c < columns; ++c)
                *checksum += set->text(c).size();
    }
    sample.wallNs = timer.nsecsElapsed();
    sample.cpuNs = threadCpuNs() - cpuStart;
    return sample;
}

struct Subject {
    Subject(const QString& label, const QString& path) : label(label), path(path) {}
    QString label;
    QString path;
    qint64 attachNs = 0;
    QVector<qint64> wall;
    QVector<qint64> cpu;
    qint64 checksum = 0;
};

QString attachTimed(Subject& subject, bool record)
{
    QElapsedTimer timer;
    timer.start();
    const QString error = Database::attach(subject.path);
    if (record)
        subject.attachNs = timer.nsecsElapsed();
    return error;
}

// The growth-only record sets must not have read their tables just by being opened.
QString checkLazySets()
{
    for (SetGetter get : kGrowthSets)
        if (get()->isLoaded())
            return QStringLiteral("the record set over %1 read its table on opening").arg(get()->table().name);
    return {};
}

double median(QVector<qint64> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? double(values[mid]) : (values[mid - 1] + values[mid]) / 2.0;
}

int buildOnly(const QString& dir, bool rebuild)
{
    const HistoryBuilder::HistorySize size;
    const QString fresh = QDir(dir).filePath(kFreshFile);
    const QString large = QDir(dir).filePath(kLargeFile);

    HistoryBuilder::HistorySize noHistory = size;
    noHistory.userLogRows = noHistory.checkOutRows = noHistory.ledgerRows = 0;
    noHistory.customers = noHistory.guestsInHouse;
    const HistoryBuilder::BuildResult hotelResult =
        HistoryBuilder::buildHistory(QDir(dir).filePath(kHotelFile), noHistory, QDate::currentDate());
    if (!hotelResult.ok()) {
        out() << hotelResult.error << Qt::endl;
        return 2;
    }
    out() << "same hotel without history built in " << hotelResult.milliseconds << " ms" << Qt::endl;

    const HistoryBuilder::BuildResult freshResult = HistoryBuilder::buildFresh(fresh);
    if (!freshResult.ok()) {
        out() << freshResult.error << Qt::endl;
        return 2;
    }
    out() << "fresh database built in " << freshResult.milliseconds << " ms" << Qt::endl;

    const QString problem = rebuild ? QStringLiteral("a new one was asked for") : HistoryBuilder::checkHistory(large, size);
    if (problem.isEmpty()) {
        out() << "history database reused: " << QDir::toNativeSeparators(large) << Qt::endl;
        return 0;
    }
    out() << "building the history database (" << problem << ")..." << Qt::endl;
    const HistoryBuilder::BuildResult largeResult = HistoryBuilder::buildHistory(large, size, QDate::currentDate());
    if (!largeResult.ok()) {
        out() << largeResult.error << Qt::endl;
        return 2;
    }
    out() << "history database built in " << QString::number(largeResult.milliseconds / 1000.0, 'f', 1) << " s ("
          << size.userLogRows << " user-log rows, " << size.checkOutRows << " checked-out stays, " << size.ledgerRows
          << " ledger rows, " << size.rooms << " rooms, " << size.guestsInHouse << " guests in house, "
          << QString::number(QFileInfo(large).size() / (1024.0 * 1024.0), 'f', 0) << " MB)" << Qt::endl;
    return 0;
}

bool buildInChild(const QString& dir, bool rebuild)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments{QStringLiteral("--build-only"), QStringLiteral("--dir"), dir};
    if (rebuild)
        arguments << QStringLiteral("--rebuild");
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted() || !child.waitForFinished(-1))
        return false;
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

QString ms(double nanoseconds, int decimals = 3) { return QString::number(nanoseconds / 1e6, 'f', decimals) + " ms"; }

int measure(const QString& dir, int repeat, int blocks)
{
    Subject fresh{QStringLiteral("fresh"), QDir(dir).filePath(kFreshFile)};
    Subject hotel{QStringLiteral("no-history"), QDir(dir).filePath(kHotelFile)};
    Subject large{QStringLiteral("large"), QDir(dir).filePath(kLargeFile)};

    // Load the SQL driver once so that neither database pays for it.
    if (const QString error = attachTimed(fresh, false); !error.isEmpty()) {
        out() << error << Qt::endl;
        return 2;
    }
    Database::detach();

    // Blocks of each database in turn, so that a busy moment on the machine hits both alike.
    const int perBlock = std::max(1, repeat / blocks);
    for (int block = 0; block < blocks; ++block) {
        for (Subject* subject : {&fresh, &hotel, &large}) {
            if (const QString error = attachTimed(*subject, block == 0); !error.isEmpty()) {
                out() << error << Qt::endl;
                return 2;
            }
            openAndRead(&subject->checksum); // first open after attaching warms the page cache
            if (block == 0) {
                if (const QString lazy = checkLazySets(); !lazy.isEmpty()) {
                    out() << subject->label << " database: " << lazy << Qt::endl;
                    return 2;
                }
            }
            for (int i = 0; i < perBlock; ++i) {
                const Sample sample = openAndRead(&subject->checksum);
                if (sample.wallNs < 0) {
                    out() << subject->label << " database: " << Database::lastError() << Qt::endl;
                    return 2;
                }
                subject->wall << sample.wallNs;
                subject->cpu << sample.cpuNs;
            }
            Database::detach();
        }
    }
    const double peakMB = memoryFigureMB("VmHWM");

    const double ratio = median(fresh.cpu) > 0 ? median(large.cpu) / median(fresh.cpu) : 0;
    const bool ratioOk = ratio > 0 && ratio <= kRatioGoal;
    const bool memoryOk = peakMB > 0 && peakMB < kMemoryGoalMB;
    const auto line = [](const char* label, double cpu, double wall) {
        out() << label << ms(cpu) << "   " << ms(wall) << Qt::endl;
    };
    const auto quotient = [](const QVector<qint64>& a, const QVector<qint64>& b) {
        return QString::number(median(b) > 0 ? median(a) / median(b) : 0, 'f', 2);
    };

    out() << Qt::endl
          << "attach (once):           fresh " << ms(fresh.attachNs) << ", large " << ms(large.attachNs) << Qt::endl
          << "OpenDatabase + read of every row of the small tables, median of " << fresh.cpu.size()
          << " runs:" << Qt::endl
          << "                              processor     wall clock" << Qt::endl;
    line("  fresh database             ", median(fresh.cpu), median(fresh.wall));
    line("  same hotel, no history     ", median(hotel.cpu), median(hotel.wall));
    line("  large database (10 years)  ", median(large.cpu), median(large.wall));
    out() << "  large/no-history ratio      " << quotient(large.cpu, hotel.cpu) << "          "
          << quotient(large.wall, hotel.wall) << "   (what the history itself costs)" << Qt::endl
          << "  large/fresh ratio           " << QString::number(ratio, 'f', 2) << "          "
          << quotient(large.wall, fresh.wall) << "   (goal at most " << QString::number(kRatioGoal, 'f', 2)
          << " on processor time)   " << (ratioOk ? "PASS" : "FAIL") << Qt::endl
          << "peak memory (VmHWM)         " << QString::number(peakMB, 'f', 1) << " MB   (goal under "
          << QString::number(kMemoryGoalMB, 'f', 0) << " MB)   " << (memoryOk ? "PASS" : "FAIL") << Qt::endl;
    return ratioOk && memoryOk ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantora_bench"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times opening the hotel database, fresh and with ten years of history."));
    parser.addHelpOption();
    const QCommandLineOption dirOption(QStringLiteral("dir"),
                                       QStringLiteral("Keep the databases in <folder>; a history database found there is reused."),
                                       QStringLiteral("folder"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"), QStringLiteral("Timed runs per database (default 200)."),
                                          QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption rebuildOption(QStringLiteral("rebuild"), QStringLiteral("Build the history database anew."));
    const QCommandLineOption buildOnlyOption(QStringLiteral("build-only"),
                                             QStringLiteral("Only build the databases in --dir, then stop."));
    parser.addOptions({dirOption, repeatOption, rebuildOption, buildOnlyOption});
    parser.process(app);

    const bool rebuild = parser.isSet(rebuildOption);
    if (parser.isSet(buildOnlyOption)) {
        if (!parser.isSet(dirOption)) {
            out() << "--build-only needs --dir" << Qt::endl;
            return 2;
        }
        return buildOnly(parser.value(dirOption), rebuild);
    }

    QTemporaryDir temporary;
    const QString dir = parser.isSet(dirOption) ? parser.value(dirOption) : temporary.path();
    if (!QDir().mkpath(dir)) {
        out() << "The folder " << QDir::toNativeSeparators(dir) << " cannot be made." << Qt::endl;
        return 2;
    }
    bool repeatOk = false;
    const int repeat = parser.value(repeatOption).toInt(&repeatOk);
    if (!repeatOk || repeat < 1) {
        out() << "--repeat needs a whole number above 0" << Qt::endl;
        return 2;
    }
    out() << "databases in " << QDir::toNativeSeparators(QDir(dir).absolutePath()) << Qt::endl;
    if (!buildInChild(QDir(dir).absolutePath(), rebuild)) {
        out() << "Building the databases failed." << Qt::endl;
        return 2;
    }
    return measure(QDir(dir).absolutePath(), repeat, std::min(10, repeat));
}
