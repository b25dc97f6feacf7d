#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Bringing a database of an older layout (data/layout.h) up to the program's own, when it is opened
// (Database::attach). The steps from its layout to the program's (data/layoutsteps.h) run one after
// another in one writing transaction, then the tables added later that it lacks are made, the new
// layout version is written, and the adoptions run; a failure anywhere leaves the database as it
// was. The transaction takes the write lock first and reads the layout again: of two desks opening
// an older database at once, the second waits for the first and then finds nothing left to do.
// A database file is first copied beside itself (keptCopyPath), a file readable by its owner only;
// a server database is not copied: the transaction is all it has (PostgreSQL undoes the changes
// of tables too).
namespace LayoutUpgrade
{

// Work of the layers above the data layer on the tables of an older database: giving older rows
// what the program's rules now expect of them. Added at start-up (src/app), before the database
// is opened. They run in the order added, inside the upgrade's transaction after the layout
// steps, on the program's shared connection (Database::select and execute), and only when an
// upgrade runs. Each must be safe to run again: the next upgrade runs every adoption once more.
// False, with the reason, fails the whole upgrade.
struct Adoption {
    QString name; // for a message: "folios of older stays"
    std::function<bool(QString* error)> run;
};
void addAdoption(const Adoption& adoption);
void clearAdoptions(); // tests
QStringList adoptionNames();

// Upgrades the database of the connection when its layout is older than the program's; nothing
// when another desk has done it meanwhile. *upgraded, when asked for, says whether this call did.
// False with the reason, for a message ("the step to layout 2 (...) failed: ..."); the database is
// then as it was and no copy is left. The connection is the program's shared one (Database::attach
// passes it), which the adoptions use.
bool upgrade(QSqlDatabase db, QString* error, bool* upgraded = nullptr);

// Where a database file is kept before it is upgraded to `layout`: "<file>.before-layout-2" beside
// it, or, when a file of that name is there already (an earlier upgrade's copy is kept),
// "<file>.before-layout-2-<yyyy-MM-dd-HHmmss>".
QString keptCopyPath(const QString& filePath, int layout);

// Tests: called inside the upgrade transaction before each step, with the layout it leads to;
// false (with *error) fails that step.
void setBeforeStepHook(std::function<bool(int toLayout, QString* error)> hook);

} // namespace LayoutUpgrade
