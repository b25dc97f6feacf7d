#include "data/database.h"

#include "data/deskchanges.h"
#include "data/deskrights.h"
#include "data/engine.h"
#include "data/formats.h"
#include "data/installlayout.h"
#include "data/layout.h"
#include "data/layoutupgrade.h"
#include "data/schema.h"
#include "data/textrules.h"
#include "data/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <optional>

namespace Database
{
namespace
{

const QString kConnectionName = QStringLiteral("vantora");

// Marks the state of the database as the engine counts changes (see DatabaseEngine::changeMarkSql).
// While both numbers stand still no table has changed.
struct ChangeMark {
    qint64 ownChanges = -1;
    qint64 othersCommits = -1;
};

struct State {
    QString filePath;
    std::optional<QSqlQuery> markQuery;
    QString lastError;
    QString lastErrorCode;
    QString companyName;
    QString companyAddress;
    QString companyPhone;
};

State& state()
{
    static State s;
    return s;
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

void noteFailure(const QSqlError& error)
{
    state().lastError = DatabaseEngine::describe(error);
    state().lastErrorCode = error.nativeErrorCode();
}

} // namespace

QString defaultFilePath() { return QDir(InstallLayout::dataFolder()).filePath(QStringLiteral("database/Orvik.mdb")); }

namespace
{

QString ownerNeeded(const QSqlDatabase& db, const QString& change)
{
    return QStringLiteral("only the role owning its tables (%1) may %2: open it once as that role, then the desks "
                          "can use it again; nothing was changed")
        .arg(DeskRights::tablesOwner(db), change);
}

} // namespace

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
    // A database upgraded by a newer program is neither changed nor shown: this one does not know
    // what the newer one changed. The clerk is told which version to install.
    Layout::Standing standing;
    QString unread;
    if (!Layout::read(db, &standing, &unread))
        return problem(unread);
    if (standing.layout > Layout::kCurrent) {
        detach();
        return Layout::refusal(standing, engine.displayName(location));
    }
    const QString layoutProblem = Schema::checkLayout(db);
    if (!layoutProblem.isEmpty())
        return problem(layoutProblem + QStringLiteral("; nothing was changed"));
    // On a server only the role owning the tables changes them; the desks' role is refused them.
    if (standing.layout < Layout::kCurrent && !DeskRights::ownsTables(db))
        return problem(ownerNeeded(
            db, QStringLiteral("upgrade it to the layout of this Vantora (layout %1)").arg(Layout::kCurrent)));
    // An older layout is brought up to this program's, all or nothing.
    QString notUpgraded;
    if (standing.layout < Layout::kCurrent && !LayoutUpgrade::upgrade(db, &notUpgraded))
        return problem(QStringLiteral("it could not be upgraded to the layout of this Vantora (layout %1), and was "
                                      "left as it was: %2")
                           .arg(Layout::kCurrent)
                           .arg(notUpgraded));
    // A database made before a table was added gets it now: the screens need it.
    const QString tablesNotAdded = Schema::addMissingTables(db);
    if (!tablesNotAdded.isEmpty())
        return problem(
            DeskRights::ownsTables(db) ? tablesNotAdded : ownerNeeded(db, QStringLiteral("add its new tables")));
    // The guards of the history tables, where one is missing (each stands on its own: a part made
    // is completed at the next open). A file that cannot be written lacks them and still works:
    // nothing changes its rows.
    Schema::addMissingGuards(db);
    // A database made before an index was added gets it now; one that cannot be written still
    // works, only its searches are slower.
    Schema::addMissingIndexes(db);
    // Tables the owner's opening added are the desks' roles' as well.
    QString notGranted;
    if (engine.isServer() && DeskRights::ownsTables(db)
        && !Transaction::run(
            db, [&](QString* why) { return DeskRights::grantAgain(db, why); }, &notGranted))
        return problem(QStringLiteral("the desks' roles were not given its new tables: %1").arg(notGranted));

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

// The hotel's details are the cheapest read there is: one row of a table of one row. On a file,
// every table takes the same lock, so a table that can be read says the file can be. Only as much
// of each detail is read as is shown (one character more, to know it was cut): a name stored
// longer than the program writes costs no more to open.
bool OpenDatabase()
{
    State& s = state();
    QSqlDatabase db = conn();
    if (!db.isOpen()) {
        s.lastError = QStringLiteral("The database is not open.");
        return false;
    }
    QSqlQuery company(db);
    company.setForwardOnly(true);
    const bool read = company.exec(QStringLiteral("SELECT substr(HotelName, 1, %1), substr(HotelAddress, 1, %2), "
                                                  "substr(HotelPhone, 1, %3) FROM Company_Table ORDER BY rowid LIMIT 1")
                                       .arg(TextRules::kShownHotelName + 1)
                                       .arg(TextRules::kShownHotelAddress + 1)
                                       .arg(TextRules::kShort + 1));
    const bool found = read && company.next();
    if (!read || company.lastError().isValid()) {
        s.lastError = QStringLiteral("table Company_Table: %1").arg(company.lastError().text());
        return false; // the hotel details stay those of the last good read
    }
    s.lastError.clear();
    const auto shown = [&](int column, int length) {
        return found ? TextRules::cut(TextRules::printable(company.value(column).toString()), length) : QString();
    };
    s.companyName = shown(0, TextRules::kShownHotelName);
    s.companyAddress = shown(1, TextRules::kShownHotelAddress);
    s.companyPhone = shown(2, TextRules::kShort);
    return true;
}

QString lastError() { return state().lastError; }
QString lastErrorCode() { return state().lastErrorCode; }
void forgetErrorCode() { state().lastErrorCode.clear(); }

QString CompanyName() { return state().companyName; }
QString CompanyAddress() { return state().companyAddress; }
QString CompanyPhone() { return state().companyPhone; }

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
