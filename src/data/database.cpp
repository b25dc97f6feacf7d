#include "data/database.h"
#include "data/deskchanges.h"

#include "data/engine.h"
#include "data/formats.h"
#include "data/installlayout.h"
#include "data/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <QHash>

#include <array>
#include <optional>

namespace Database
{
namespace
{

const QString kConnectionName = QStringLiteral("vantora");

enum SharedSet {
    Rate,
    Password,
    Reservation,
    SingleRoom,
    DoubleRoom,
    ThreeBedRoom,
    FourBedRoom,
    CheckIn,
    CheckOut,
    CheckInB,
    CheckInC,
    Company,
    UserLog,
    Payment,
    PaymentLog,
    ReservationB,
    Ticker,
    RoomType,
    Room,
    SharedSetCount
};

struct SharedSource {
    const char* table;
    RecordSet::Loading loading;
};

// In the order OpenDatabase opens them. Tables that only grow and that no screen reads back are
// read on first look only, so opening costs the same however long the hotel's history is.
constexpr std::array<SharedSource, SharedSetCount> kSources { {
    { "Rate_Table", RecordSet::Loading::Snapshot },
    { "Password_Table", RecordSet::Loading::Snapshot },
    { "Reservation_Table", RecordSet::Loading::Snapshot },
    { "SingleRoom_Table", RecordSet::Loading::Snapshot },
    { "DoubleRoom_Table", RecordSet::Loading::Snapshot },
    { "3BedRoom_Table", RecordSet::Loading::Snapshot },
    { "4BedRoom_Table", RecordSet::Loading::Snapshot },
    { "CheckIn_Table", RecordSet::Loading::Snapshot },
    { "CheckOut_Table", RecordSet::Loading::OnFirstRead },
    { "CheckIn_Table", RecordSet::Loading::Snapshot },
    { "CheckIn_Table", RecordSet::Loading::Snapshot },
    { "Company_Table", RecordSet::Loading::Snapshot },
    { "userlog_Table", RecordSet::Loading::OnFirstRead },
    { "Payment_Table", RecordSet::Loading::OnFirstRead },
    { "Payment_log", RecordSet::Loading::OnFirstRead },
    { "Reservation_Table", RecordSet::Loading::OnFirstRead },
    { "Ticker", RecordSet::Loading::OnFirstRead },
    { "RoomType_Table", RecordSet::Loading::Snapshot },
    { "Room_Table", RecordSet::Loading::Snapshot },
} };

// Marks the state of the database as the engine counts changes (see DatabaseEngine::changeMarkSql).
// While both numbers stand still no table has changed.
struct ChangeMark {
    qint64 ownChanges = -1;
    qint64 othersCommits = -1;
    bool operator==(const ChangeMark&) const = default;
};

struct State {
    QString filePath;
    // Record sets opened on the tables as they stand now, never handed out: while nothing has
    // changed, the next OpenDatabase starts from them instead of reading the tables again.
    QHash<QString, RecordSetPtr> pristine;
    ChangeMark pristineMark;
    std::optional<QSqlQuery> markQuery;
    QString lastError;
    QString lastErrorCode;
    std::array<RecordSetPtr, SharedSetCount> sets;
    QString companyName;
    QString companyAddress;
    QString companyPhone;
};

State& state()
{
    static State s;
    return s;
}

RecordSetPtr shared(SharedSet which)
{
    RecordSetPtr& set = state().sets[which];
    if (!set) // a screen reached for the record sets before anything opened them
        OpenDatabase();
    if (!set) // no readable file: an empty set that reports the failure rather than a crash
        set = std::make_shared<RecordSet>(
            conn(), Schema::table(QString::fromLatin1(kSources[which].table)), kSources[which].loading);
    return set;
}

QVariant bindable(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return Formats::isoDate(value.toDate());
    case QMetaType::QTime:
        return Formats::isoTime(value.toTime());
    case QMetaType::QDateTime:
        return Formats::isoDate(value.toDateTime().date());
    default:
        return value;
    }
}

bool prepareAndRun(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    if (values.isEmpty()) // also what PostgreSQL cannot prepare: ALTER, CREATE, ...
        return query.exec(sql);
    if (!query.prepare(sql))
        return false;
    for (const QVariant& v : values)
        query.addBindValue(bindable(v));
    return query.exec();
}

ChangeMark currentMark(State& s, QSqlDatabase& db)
{
    if (!s.markQuery) {
        s.markQuery.emplace(db);
        s.markQuery->prepare(DatabaseEngine::of(db).changeMarkSql());
    }
    if (!s.markQuery->exec() || !s.markQuery->next())
        return {};
    ChangeMark mark { s.markQuery->value(0).toLongLong(), s.markQuery->value(1).toLongLong() };
    s.markQuery->finish();
    return mark;
}

// The shared record set for one slot: a fresh view of the pristine record set of its table,
// read from the file only when the table may have changed since.
RecordSetPtr openShared(State& s, QSqlDatabase& db, int slot)
{
    const QString table = QString::fromLatin1(kSources[slot].table);
    const QString key = table + QLatin1Char('/') + QString::number(int(kSources[slot].loading));
    RecordSetPtr& pristine = s.pristine[key];
    if (!pristine)
        pristine = std::make_shared<RecordSet>(db, Schema::table(table), kSources[slot].loading);
    if (pristine->failedToRead()) { // never kept: the next call reads the table again
        RecordSetPtr failed = pristine;
        s.pristine.remove(key);
        return failed;
    }
    return RecordSet::sameSnapshot(*pristine);
}

void noteFailure(const QSqlError& error)
{
    state().lastError = DatabaseEngine::describe(error);
    state().lastErrorCode = error.nativeErrorCode();
}

} // namespace

QString defaultFilePath() { return QDir(InstallLayout::dataFolder()).filePath(QStringLiteral("database/Orvik.mdb")); }

QString attach(const QString& location)
{
    detach();
    const DatabaseEngine& engine = DatabaseEngine::forLocation(location);
    const QString normalized = engine.normalized(location);
    const auto problem = [&](const QString& what) {
        detach();
        return QStringLiteral("The database %1 cannot be used: %2.").arg(engine.displayName(location), what);
    };
    if (!engine.exists(normalized))
        return problem(QStringLiteral("the file does not exist"));
    const QString notOpened = engine.open(kConnectionName, normalized);
    if (!notOpened.isEmpty())
        return problem(notOpened);
    QSqlDatabase db = conn();
    const QString layoutProblem = Schema::checkLayout(db);
    if (!layoutProblem.isEmpty())
        return problem(layoutProblem);
    // A database made before a table was added gets it now: the screens need it.
    const QString tablesNotAdded = Schema::addMissingTables(db);
    if (!tablesNotAdded.isEmpty())
        return problem(tablesNotAdded);
    // A database made before an index was added gets it now; one that cannot be written still
    // works, only its searches are slower.
    Schema::addMissingIndexes(db);

    QSqlQuery company(db);
    if (!company.exec(QStringLiteral("SELECT count(*) FROM Company_Table")) || !company.next()
        || company.value(0).toInt() == 0)
        return problem(QStringLiteral("the table Company_Table holds no row of the hotel's details"));

    state().filePath = normalized;
    return {};
}

void detach()
{
    State& s = state();
    for (auto& set : s.sets)
        set.reset();
    s.pristine.clear();
    s.pristineMark = {};
    s.markQuery.reset();
    s.filePath.clear();
    if (QSqlDatabase::contains(kConnectionName)) {
        QSqlDatabase::database(kConnectionName, false).close();
        QSqlDatabase::removeDatabase(kConnectionName);
    }
}

QString filePath() { return state().filePath; }

QSqlDatabase conn() { return QSqlDatabase::database(kConnectionName, false); }

QString ConnString() { return state().filePath; }



bool OpenDatabase()
{
    State& s = state();
    QSqlDatabase db = conn();
    if (!db.isOpen()) {
        s.lastError = QStringLiteral("The database is not open.");
        return false;
    }
    const ChangeMark mark = currentMark(s, db);
    if (!(mark == s.pristineMark) || mark.ownChanges < 0) {
        s.pristine.clear();
        s.pristineMark = mark;
    }
    // After the first table that cannot be read the others are not tried: each would wait out the
    // same lock again. Every set of this call then reports the failure instead of showing no rows.
    QString failure;
    for (int i = 0; i < SharedSetCount; ++i) {
        if (!failure.isEmpty()) {
            s.sets[i] = RecordSet::unread(
                db, Schema::table(QString::fromLatin1(kSources[i].table)), QStringLiteral("not read after ") + failure);
            continue;
        }
        s.sets[i] = openShared(s, db, i);
        if (s.sets[i]->failedToRead())
            failure = s.sets[i]->lastError();
    }
    s.lastError = failure;
    if (!failure.isEmpty())
        return false; // the hotel details stay those of the last good read
    RecordSet& company = *s.sets[Company];
    s.companyName = company.text(0);
    s.companyAddress = company.text(1);
    s.companyPhone = company.text(2);
    return true;
}

QString lastError() { return state().lastError; }
QString lastErrorCode() { return state().lastErrorCode; }
void forgetErrorCode() { state().lastErrorCode.clear(); }

QString CompanyName() { return state().companyName; }
QString CompanyAddress() { return state().companyAddress; }
QString CompanyPhone() { return state().companyPhone; }

RecordSetPtr rsRate() { return shared(Rate); }
RecordSetPtr rsPassword() { return shared(Password); }
RecordSetPtr rsReservation() { return shared(Reservation); }
RecordSetPtr rsSingleRoom() { return shared(SingleRoom); }
RecordSetPtr rsDoubleRoom() { return shared(DoubleRoom); }
RecordSetPtr rs3BedRoom() { return shared(ThreeBedRoom); }
RecordSetPtr rs4BedRoom() { return shared(FourBedRoom); }
RecordSetPtr rsCheckIn() { return shared(CheckIn); }
RecordSetPtr rsCheckOut() { return shared(CheckOut); }
RecordSetPtr rsCheckInB() { return shared(CheckInB); }
RecordSetPtr rsCheckInC() { return shared(CheckInC); }
RecordSetPtr rsCompany() { return shared(Company); }
RecordSetPtr rsUserLog() { return shared(UserLog); }
RecordSetPtr rsPayment() { return shared(Payment); }
RecordSetPtr rsPaymentLog() { return shared(PaymentLog); }
RecordSetPtr rsReservationB() { return shared(ReservationB); }
RecordSetPtr rsTicker() { return shared(Ticker); }
RecordSetPtr rsRoomType() { return shared(RoomType); }
RecordSetPtr rsRoom() { return shared(Room); }

QSqlQuery select(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(conn());
    query.setForwardOnly(true);
    if (!prepareAndRun(query, sql, values))
        noteFailure(query.lastError());
    return query;
}

bool execute(const QString& sql, const QVariantList& values, QString* error, int* rowsAffected)
{
    QSqlQuery query(conn());
    if (prepareAndRun(query, sql, values)) {
        if (rowsAffected)
            *rowsAffected = query.numRowsAffected();
        return true;
    }
    noteFailure(query.lastError());
    if (error)
        *error = state().lastError;
    return false;
}

} // namespace Database

std::pair<qint64, qint64> changeMark()
{
    QSqlDatabase db = Database::conn();
    if (!db.isOpen())
        return { -1, -1 };
    const Database::ChangeMark mark = Database::currentMark(Database::state(), db);
    return { mark.ownChanges, mark.othersCommits };
}
