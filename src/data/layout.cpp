/*
 * Reads and writes the layout version that a database records in Layout_Table. It also builds the
 * texts that refuse a database written by a newer program. read() reports the highest recorded
 * layout and the program versions stored with it. record() replaces them with this program's own.
 * refusal() and newerProblem() use the same two helpers to name the writer and the version to
 * install.
 */
#include "data/layout.h"

#include "data/engine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace Layout
{
namespace
{

// Used for the column lookup and in messages; the SQL below spells the table name itself.
const QString kTable = QStringLiteral("Layout_Table");

// error may be null, so callers that only need the verdict can pass nothing.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// The version to install: the first program that reads the layout, or else the one that wrote it.
QString versionToInstall(const Standing& standing)
{
    // For example, a row holding "1.3.0" as the first reading program asks for 1.3.0. With that
    // empty but a writer of "1.4.2", it asks for 1.4.2. With both empty and layout 5, it asks for
    // "a version for layout 5".
    if (!standing.firstProgramVersion.isEmpty())
        return standing.firstProgramVersion;
    if (!standing.programVersion.isEmpty())
        return standing.programVersion;
    return QStringLiteral("a version for layout %1").arg(standing.layout);
}

QString writer(const Standing& standing)
{
    // An empty writer version falls back to "a newer Vantora", so the message still reads as a
    // sentence.
    return standing.programVersion.isEmpty() ? QStringLiteral("a newer Vantora")
                                             : QStringLiteral("Vantora ") + standing.programVersion;
}

} // namespace

QString programVersion() { return QStringLiteral(VANTORA_VERSION); }

QString firstProgramVersion(int layout)
{
    // A layout not listed here gets empty text, which versionToInstall then passes over.
    switch (layout) {
    case 1:
        return QStringLiteral("1.0.0");
    case 2:
        return QStringLiteral("1.1.0");
    default:
        return {};
    }
}

bool read(const QSqlDatabase& db, Standing* standing, QString* error)
{
    *standing = {};
    QStringList columns;
    QString unread;
    if (!DatabaseEngine::of(db).columnNames(db, kTable, &columns, &unread))
        return fail(error, QStringLiteral("it cannot be read as a database (%1)").arg(unread));
    // A missing Layout_Table means the database predates recording, and the reset standing is
    // returned as success.
    if (columns.isEmpty())
        return true; // layout 1: before the layout was recorded
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // If several rows exist, only the highest layout version counts.
    if (!query.exec(QStringLiteral("SELECT LayoutVersion, ProgramVersion, FirstProgramVersion FROM Layout_Table "
                                   "ORDER BY LayoutVersion DESC LIMIT 1")))
        return fail(error, QStringLiteral("the table %1 cannot be read (%2)").arg(kTable, query.lastError().text()));
    if (!query.next())
        return fail(error, QStringLiteral("the table %1 holds no row of its layout version").arg(kTable));
    bool number = false;
    const double stored = query.value(0).toDouble(&number);
    standing->layout = int(stored);
    // The stored value must be a number, whole and at least 2. Text or 1 is refused, and 2.5 is
    // refused too, because int(2.5) is 2, which differs from the stored value.
    if (!number || standing->layout < 2 || stored != standing->layout)
        return fail(error,
            QStringLiteral("the table %1 holds a layout version that is none (%2)")
                .arg(kTable, query.value(0).toString()));
    standing->programVersion = query.value(1).toString();
    standing->firstProgramVersion = query.value(2).toString();
    return true;
}

bool record(const QSqlDatabase& db, QString* error)
{
    QSqlQuery query(db);
    // Every old row is deleted before the single new one is inserted, so the table holds one row
    // of the current layout.
    if (!query.exec(QStringLiteral("DELETE FROM Layout_Table")))
        return fail(error, query.lastError().text());
    if (!query.prepare(QStringLiteral(
            "INSERT INTO Layout_Table (LayoutVersion, ProgramVersion, FirstProgramVersion) VALUES (?, ?, ?)")))
        return fail(error, query.lastError().text());
    query.addBindValue(kCurrent);
    query.addBindValue(programVersion());
    query.addBindValue(firstProgramVersion(kCurrent));
    if (!query.exec())
        return fail(error, query.lastError().text());
    return true;
}

QString refusal(const Standing& standing, const QString& shownName)
{
    // For example, a writer of "1.2.0" with first program "1.1.0" gives "upgraded by Vantora
    // 1.2.0. Install Vantora 1.1.0 or later".
    return QStringLiteral("This hotel database (%1) was upgraded by %2. Install Vantora %3 or later on this desk: "
                          "desks sharing one database upgrade together.")
        .arg(shownName, writer(standing), versionToInstall(standing));
}

QString newerProblem(const Standing& standing)
{
    // The text starts in lower case because a caller places it after its own words, in the same
    // way as read()'s reasons.
    return QStringLiteral("it was upgraded by %1, newer than this Vantora (%2); install Vantora %3 or later")
        .arg(writer(standing), programVersion(), versionToInstall(standing));
}

} // namespace Layout
