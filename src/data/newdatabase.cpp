/*
 * Makes a new, empty hotel database at a file path or a server location and fills it with the
 * starting tables and rows; needsCreating tells whether a location still has to be made. A file is
 * first made empty and private in its folder. Then a connection with a one-off name is opened, a
 * database that already holds tables is refused, and fillInOneGo writes the schema, the layout
 * record and the starter rows in one transaction. On failure that transaction is rolled back, a
 * file made here is removed, and a sentence for the clerk is returned.
 */
#include "data/newdatabase.h"

#include "data/clock.h"
#include "data/engine.h"
#include "data/formats.h"
#include "data/layout.h"
#include "data/passwords.h"
#include "data/privatefiles.h"
#include "data/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <exception>

namespace
{

// Each type becomes one RoomType_Table row with its price, one Room_Table row per room number, and
// one row per room in the type's own class table.
struct StarterRoomType {
    const char* name;
    int price;
    const char* classTable;
    QStringList rooms;
};

const QVector<StarterRoomType>& starterRoomTypes()
{
    // The same four prices are written again as one Rate_Table row in fillStarterRows; a change
    // here does not reach that row.
    static const QVector<StarterRoomType> types {
        { "Single Room", 80, "SingleRoom_Table", { "101", "102", "103", "104", "105" } },
        { "Double Room", 120, "DoubleRoom_Table", { "201", "202", "203", "204", "205" } },
        { "3 Bed Room", 150, "3BedRoom_Table", { "301", "302", "303" } },
        { "4 Bed Room", 180, "4BedRoom_Table", { "401", "402" } },
    };
    return types;
}

// What the desk most often adds to a bill, for the clerk to post from the first day; CHIEF changes
// or retires them like any other item. Minibar and laundry are priced by what the guest took or
// sent, so the clerk types their amount.
struct StarterChargeItem {
    const char* name;
    int unitSen;
};

// Unit prices are in sen, so 2500 is RM 25.00.
constexpr StarterChargeItem kStarterChargeItems[] {
    { "Breakfast", 2500 },
    { "Minibar", 0 },
    { "Laundry", 0 },
    { "Late Check-out", 5000 },
};

// error must not be null, as it is written on every failure.
bool run(QSqlDatabase& db, const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery q(db);
    if (values.isEmpty()) { // tables, indexes and triggers: PostgreSQL prepares no such statement
        if (q.exec(sql))
            return true;
    } else if (q.prepare(sql)) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (q.exec())
            return true;
    }
    *error = q.lastError().text();
    return false;
}

bool fillStarterRows(QSqlDatabase& db, const NewDatabaseDetails& details, QString* error)
{
    // Tables come first, then the layout row, which needs Layout_Table, then the rows. The inserts
    // that list no columns give their values in the column order of Schema's tables.
    for (const QString& statement : Schema::createStatements(DatabaseEngine::of(db)))
        if (!run(db, statement, {}, error))
            return false;
    if (!Layout::record(db, error))
        return false;
    if (!run(db, QStringLiteral("INSERT INTO Company_Table VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { details.hotelName, QString(), QString(), QString(), QString(), QString(),
                Formats::isoDate(Clock::today()) },
            error))
        return false;
    if (!run(db, QStringLiteral("INSERT INTO Password_Table VALUES (?, ?, ?, ?)"),
            { QStringLiteral("CHIEF"), QStringLiteral("CHIEF"), Passwords::hash(details.adminPassword),
                QStringLiteral("Administrator") },
            error))
        return false;
    if (!run(db, QStringLiteral("INSERT INTO Rate_Table VALUES (80, 120, 150, 180)"), {}, error))
        return false;
    for (const StarterRoomType& type : starterRoomTypes()) {
        const QString name = QString::fromLatin1(type.name);
        if (!run(db, QStringLiteral("INSERT INTO RoomType_Table (RoomType, Price) VALUES (?, ?)"), { name, type.price },
                error))
            return false;
        for (const QString& room : type.rooms) {
            // The class table's name is quoted, as names such as 3BedRoom_Table begin with a
            // digit, which SQL does not take bare.
            if (!run(db, QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES (?, ?)"), { name, room },
                    error)
                || !run(db,
                    QStringLiteral("INSERT INTO %1 (roomno) VALUES (?)")
                        .arg(Schema::quoted(QLatin1String(type.classTable))),
                    { room }, error))
                return false;
        }
    }
    for (const StarterChargeItem& item : kStarterChargeItems)
        if (!run(db,
                QStringLiteral("INSERT INTO ChargeItem_Table (Name, UnitSen, Taxable, Retired) VALUES (?, ?, 1, 0)"),
                { QString::fromLatin1(item.name), item.unitSen }, error))
            return false;
    return true;
}

// Makes the tables and starter rows in one transaction. Empty text on success.
QString fillInOneGo(QSqlDatabase& db, const NewDatabaseDetails& details)
{
    QString error;
    QSqlError failure;
    // When the transaction cannot begin, its error is returned as it is, with nothing to roll
    // back.
    if (!DatabaseEngine::of(db).begin(db, &failure))
        return failure.text();
    try {
        if (fillStarterRows(db, details, &error) && !db.commit())
            error = db.lastError().text();
    } catch (const std::exception& e) { // the administrator's password could not be hashed
        error = QString::fromLocal8Bit(e.what());
    }
    // Rolls back alike after a failed step, a failed commit or a hashing exception, so a failure
    // leaves no table or row behind.
    if (!error.isEmpty())
        db.rollback();
    return error;
}

} // namespace

QString createDatabase(const QString& location, const NewDatabaseDetails& details)
{
    const DatabaseEngine& engine = DatabaseEngine::forLocation(location);
    const QFileInfo file(location);
    const QString shown
        = engine.isServer() ? engine.displayName(location) : QDir::toNativeSeparators(file.absoluteFilePath());
    if (!engine.isServer()) {
        // An existing file is refused, so nothing is overwritten.
        if (file.exists())
            return QStringLiteral("The file %1 exists already.").arg(shown);
        if (!PrivateFiles::makeFolder(file.absolutePath()))
            return QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(file.absolutePath()));
        QString notCreated;
        if (!PrivateFiles::createEmpty(file.absoluteFilePath(), &notCreated))
            return QStringLiteral("The file %1 cannot be made: %2").arg(shown, notCreated);
    }

    // The name is unique to this call, so the connection cannot meet the program's shared one.
    const QString connectionName = QStringLiteral("vantora-create-") + QUuid::createUuid().toString(QUuid::Id128);
    QString error = engine.open(connectionName, location);
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        // isBlank returns false both for a database with tables and for a failed check; only with
        // error still empty does false mean tables, so a failed check keeps its own reason.
        if (error.isEmpty() && !engine.isBlank(db, &error) && error.isEmpty())
            error = QStringLiteral("it holds tables already, and nothing was changed");
        if (error.isEmpty())
            error = fillInOneGo(db, details);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!error.isEmpty()) {
        if (!engine.isServer())
            QFile::remove(file.absoluteFilePath());
        return QStringLiteral("The database %1 could not be made: %2").arg(shown, error);
    }
    return {};
}

bool needsCreating(const QString& location, QString* error)
{
    const DatabaseEngine& engine = DatabaseEngine::forLocation(location);
    // A file needs creating exactly when nothing is at the path, and error is then left untouched.
    // A server location needs creating only when it opens and holds no tables, and error must then
    // not be null.
    if (!engine.isServer())
        return !QFileInfo::exists(location);
    const QString connectionName = QStringLiteral("vantora-look-") + QUuid::createUuid().toString(QUuid::Id128);
    bool blank = false;
    *error = engine.open(connectionName, location);
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (error->isEmpty())
            blank = engine.isBlank(db, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    // On any failure, blank stays false and the reason is wrapped once for the clerk.
    if (!error->isEmpty())
        *error = QStringLiteral("The database %1 cannot be used: %2.").arg(engine.displayName(location), *error);
    return blank;
}
