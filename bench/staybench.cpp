#include "staybench.h"

#include "benchtools.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"
#include "frontdesk/staystore.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>

namespace StayBench
{
namespace
{

struct Room {
    QString type;
    QString number;
    QString price;
};

// The first room of the hotel with its type's price.
Room firstRoom()
{
    QSqlQuery q = Database::select(QStringLiteral("SELECT r.RoomType, r.RoomNo, t.Price FROM Room_Table r "
                                                  "JOIN RoomType_Table t ON t.RoomType = r.RoomType "
                                                  "ORDER BY r.RoomID LIMIT 1"));
    if (!q.next())
        return {};
    return { q.value(0).toString(), q.value(1).toString(), q.value(2).toString() };
}

// One guest in and out again; empty on success.
QString stayOnce(const Room& room, const QString& guestId)
{
    StayStore::CheckInRequest in;
    in.date = Clock::today();
    in.time = Clock::timeNow();
    in.guest = { guestId, QStringLiteral("Bench Guest ") + guestId, QStringLiteral("1 Jalan Ampang"),
        QStringLiteral("Kuala Lumpur"), QStringLiteral("Wilayah Persekutuan"), QStringLiteral("Malaysia"),
        QStringLiteral("Maybank"), QStringLiteral("Engineer"), QStringLiteral("0123456789") };
    in.roomType = room.type;
    in.roomNo = room.number;
    in.advance = room.price;
    in.extraPersons = QStringLiteral("0");
    in.stayType = QStringLiteral("Day");
    in.checkOutDate = in.date.addDays(1);
    QString error;
    if (!StayStore::checkIn(in, &error))
        return QStringLiteral("check-in of %1: %2").arg(guestId, error);
    const auto stay = StayStore::findStay(guestId, &error);
    if (!stay)
        return QStringLiteral("the stay of %1 was not found: %2").arg(guestId, error);
    const auto request = StayStore::checkOutRequestFor(*stay, true, &error);
    if (!request)
        return QStringLiteral("check-out of %1 could not be priced: %2").arg(guestId, error);
    if (!StayStore::checkOut(*request, &error))
        return QStringLiteral("check-out of %1: %2").arg(guestId, error);
    return {};
}

QString timedStays(Side& side, int runs, bool warmUp, int* nextGuest)
{
    if (const QString error = Database::attach(side.path); !error.isEmpty())
        return error;
    if (!Database::OpenDatabase())
        return Database::lastError();
    const Room room = firstRoom();
    if (room.type.isEmpty())
        return QStringLiteral("%1 has no priced room").arg(side.path);
    const auto nextId = [&] { return QStringLiteral("BQ%1").arg((*nextGuest)++, 7, 10, QLatin1Char('0')); };
    if (warmUp)
        if (const QString error = stayOnce(room, nextId()); !error.isEmpty())
            return error;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const qint64 cpuStart = BenchTools::threadCpuNs();
        timer.start();
        if (const QString error = stayOnce(room, nextId()); !error.isEmpty())
            return error;
        side.wall << timer.nsecsElapsed();
        side.cpu << BenchTools::threadCpuNs() - cpuStart;
    }
    Database::detach();
    return {};
}

} // namespace

QString run(Side& fresh, Side& large, int repeat)
{
    Session::setCurrentUser(QStringLiteral("CHIEF"));
    // Blocks of each database in turn, so that a busy moment on the machine hits both alike.
    const int blocks = std::min(8, repeat);
    int nextGuest = 1;
    for (int block = 0; block < blocks; ++block) {
        const int runs = repeat / blocks + (block < repeat % blocks ? 1 : 0);
        for (Side* side : { &fresh, &large })
            if (const QString error = timedStays(*side, runs, block == 0, &nextGuest); !error.isEmpty()) {
                Database::detach();
                return QStringLiteral("%1 database: %2").arg(side->label, error);
            }
    }
    return {};
}

QStringList queryPlans()
{
    // The statements a check-in and a check-out run that look rows up.
    const QStringList lookups {
        QStringLiteral("SELECT GuID, cus_name, visits FROM tbl_Cust_Info WHERE GuID = ? ORDER BY rowid LIMIT 1"),
        QStringLiteral("UPDATE tbl_Cust_Info SET visits = ? WHERE GuID = ?"),
        QStringLiteral("SELECT rowid, DOChk FROM CheckIn_Table WHERE GuID = ? ORDER BY rowid LIMIT 1"),
        QStringLiteral("DELETE FROM CheckIn_Table WHERE rowid = ?"),
    };
    QStringList lines;
    for (const QString& sql : lookups) {
        QSqlQuery plan = Database::select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql,
            QVariantList(sql.count(QLatin1Char('?')), QStringLiteral("1")));
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        lines << sql + QStringLiteral("\n      -> ") + steps.join(QStringLiteral("; "));
    }
    return lines;
}

} // namespace StayBench
