#pragma once

#include "data/database.h"
#include "data/engine.h"
#include "data/schema.h"
#include "testdatabase.h"

// Turns the test's database (attached, of the program's layout) back into layout 1, as programs
// before layout versions left a database: no Layout_Table, and ReservationNo_Table naming the
// reservation by its row (ConfNo, ResRow), empty, with the index those programs made. The test
// then writes the old numbers it wants and opens the database again as the tables' owner would
// (Database::attach upgrades it; the desks' role may not).
namespace LayoutOne
{

inline void downgrade()
{
    TestDatabase::asOwner(QStringLiteral("DROP TABLE Layout_Table"));
    TestDatabase::asOwner(QStringLiteral("DROP TABLE ReservationNo_Table"));
    const DatabaseEngine& engine = DatabaseEngine::of(Database::conn());
    for (const QString& statement :
        Schema::addTableStatements(engine, Schema::tableOfLayout(QStringLiteral("ReservationNo_Table"), 1)))
        TestDatabase::asOwner(statement);
    TestDatabase::asOwner(QStringLiteral("CREATE INDEX idx_reservationno_row ON ReservationNo_Table (ResRow)"));
    TestDatabase::giveToDesks(QStringLiteral("ReservationNo_Table"));
}

// The number layout 1 gives a row: the table's next one.
inline qint64 numberRow(qint64 row)
{
    QSqlQuery insert = Database::select(
        QStringLiteral("INSERT INTO ReservationNo_Table (ResRow) VALUES (?) RETURNING ConfNo"), { row });
    const qint64 number = insert.next() ? insert.value(0).toLongLong() : 0;
    insert.finish();
    return number;
}

} // namespace LayoutOne
