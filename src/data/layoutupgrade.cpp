#include "data/layoutupgrade.h"

#include "data/clock.h"
#include "data/databasebackup.h"
#include "data/deskrights.h"
#include "data/engine.h"
#include "data/layout.h"
#include "data/layoutsteps.h"
#include "data/schema.h"
#include "data/transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace LayoutUpgrade
{
namespace
{

QVector<Adoption>& adoptions()
{
    static QVector<Adoption> added;
    return added;
}

std::function<bool(int, QString*)>& beforeStepHook()
{
    static std::function<bool(int, QString*)> hook;
    return hook;
}

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// The connection waits long for another desk's lock while it upgrades (another desk may be
// upgrading the same database), and as usual again afterwards, however the upgrade ends.
class LongWait
{
public:
    explicit LongWait(QSqlDatabase db)
        : m_db(std::move(db))
    {
        set(DatabaseEngine::Wait::Upgrade);
    }
    ~LongWait() { set(DatabaseEngine::Wait::Usual); }
    Q_DISABLE_COPY_MOVE(LongWait)

private:
    void set(DatabaseEngine::Wait wait)
    {
        for (const QString& setting : DatabaseEngine::of(m_db).waitSettings(wait))
            QSqlQuery(m_db).exec(setting);
    }

    QSqlDatabase m_db;
};

// The copy of a database file kept beside it before it is upgraded; removed again when the upgrade
// does not go through, as the file then stays as it was.
class KeptCopy
{
public:
    KeptCopy() = default;
    ~KeptCopy()
    {
        if (!m_path.isEmpty() && !m_kept)
            QFile::remove(m_path);
    }
    Q_DISABLE_COPY_MOVE(KeptCopy)

    // A copy of one consistent state of the file, checked (DatabaseBackup::StagedCopy): made while
    // the upgrade's transaction holds the write lock, so it is the state the upgrade starts from.
    bool make(const QString& filePath, int layout, QString* error)
    {
        const QString target = keptCopyPath(filePath, layout);
        DatabaseBackup::StagedCopy copy(filePath, target);
        QString reason;
        if (!copy.make(&reason) || !copy.moveIntoPlace(&reason))
            return fail(error, QStringLiteral("the file could not be copied to %1 first (%2)").arg(target, reason));
        m_path = target;
        return true;
    }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

bool runSteps(QSqlDatabase& db, int from, QString* error)
{
    for (const LayoutSteps::Step& step : LayoutSteps::all()) {
        if (step.toLayout <= from)
            continue;
        QString why;
        if ((beforeStepHook() && !beforeStepHook()(step.toLayout, &why)) || !step.run(db, &why))
            return fail(
                error, QStringLiteral("the step to layout %1 (%2) failed: %3").arg(step.toLayout).arg(step.what, why));
    }
    return true;
}

bool runAdoptions(QString* error)
{
    for (const Adoption& adoption : std::as_const(adoptions())) {
        QString why;
        if (!adoption.run(&why))
            return fail(error, QStringLiteral("%1 failed: %2").arg(adoption.name, why));
    }
    return true;
}

} // namespace

void addAdoption(const Adoption& adoption) { adoptions().append(adoption); }

void clearAdoptions() { adoptions().clear(); }

QStringList adoptionNames()
{
    QStringList names;
    for (const Adoption& adoption : std::as_const(adoptions()))
        names << adoption.name;
    return names;
}

void setBeforeStepHook(std::function<bool(int, QString*)> hook) { beforeStepHook() = std::move(hook); }

QString keptCopyPath(const QString& filePath, int layout)
{
    const QString plain = QStringLiteral("%1.before-layout-%2").arg(QFileInfo(filePath).absoluteFilePath()).arg(layout);
    if (!QFileInfo::exists(plain))
        return plain;
    return plain + Clock::now().toString(QStringLiteral("-yyyy-MM-dd-HHmmss"));
}

bool upgrade(QSqlDatabase db, QString* error, bool* upgraded)
{
    if (upgraded)
        *upgraded = false;
    const DatabaseEngine& engine = DatabaseEngine::of(db);
    const LongWait wait(db);
    Transaction transaction(db);
    if (!transaction.isActive())
        return fail(error, transaction.beginError());
    Layout::Standing standing;
    if (!Layout::read(db, &standing, error))
        return false;
    if (standing.layout > Layout::kCurrent)
        return fail(error, Layout::newerProblem(standing));
    if (standing.layout == Layout::kCurrent)
        return true; // another desk upgraded it while this one waited; the transaction wrote nothing

    KeptCopy copy;
    if (!engine.isServer() && !copy.make(db.databaseName(), Layout::kCurrent, error))
        return false;
    QString why;
    if (!runSteps(db, standing.layout, &why))
        return fail(error, why);
    why = Schema::addMissingTables(db);
    if (why.isEmpty())
        why = Schema::addMissingGuards(db);
    if (why.isEmpty())
        DeskRights::grantAgain(db, &why);
    if (!why.isEmpty())
        return fail(error, why);
    if (!Layout::record(db, &why))
        return fail(error, QStringLiteral("the layout version could not be written (%1)").arg(why));
    if (!runAdoptions(&why) || !transaction.commit(&why))
        return fail(error, why);
    copy.keep();
    if (upgraded)
        *upgraded = true;
    return true;
}

} // namespace LayoutUpgrade
