#include "historybuilder.h"

#include "data/formats.h"
#include "data/newdatabase.h"
#include "data/passwords.h"
#include "data/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVector>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>

namespace HistoryBuilder
{
namespace
{

// BulkInsert commits and opens a new transaction each time this many rows have been inserted since
// the last begin.
constexpr qint64 kRowsPerTransaction = 250'000;

// A connection of our own, removed again when it goes out of scope.
class Connection
{
public:
    // A new UUID in the name gives each instance its own entry in Qt's named-connection registry.
    // The result of open() is not checked here, so callers test isOpen().
    explicit Connection(const QString& filePath, const QString& options = {})
        : m_name(QStringLiteral("vantora-history-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(filePath);
        db.setConnectOptions(options);
        db.open();
    }
    // The inner block drops the local handle before removeDatabase, because Qt warns and leaves
    // the connection in place while a handle to it still exists.
    ~Connection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Q_DISABLE_COPY_MOVE(Connection)

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// Every failure in the builder goes through this exception, so a single catch in the callers turns
// it into an error message.
[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// Prepares, binds and runs one statement; stops the build with the reason when it fails.
QSqlQuery runChecked(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    // Results are read once, front to back, so the query need not keep rows for scrolling back.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(sql + QStringLiteral(": ") + q.lastError().text());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(sql + QStringLiteral(": ") + q.lastError().text());
    return q;
}

void run(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) { runChecked(db, sql, values); }

// Returns the first column of every result row, in order; an empty result gives an empty list.
QVariantList column(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q = runChecked(db, sql, values);
    QVariantList result;
    while (q.next())
        result << q.value(0);
    return result;
}

// One prepared INSERT, bound and run row after row, committed in large transactions.
class BulkInsert
{
public:
    // The INSERT has one placeholder per column and names no columns, so each row's values must
    // follow the table's column order. The first transaction is opened at once.
    BulkInsert(QSqlDatabase db, const QString& table, int columns)
        : m_db(db)
        , m_query(db)
    {
        QStringList marks;
        for (int i = 0; i < columns; ++i)
            marks << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                .arg(Schema::table(table).quotedName(), marks.join(QLatin1Char(',')));
        if (!m_query.prepare(sql))
            fail(sql + QStringLiteral(": ") + m_query.lastError().text());
        begin();
    }
    // A transaction is still open only if finish() was not reached, for example after a throw; the
    // rows since the last commit are then discarded.
    ~BulkInsert()
    {
        if (m_open)
            m_db.rollback();
    }
    Q_DISABLE_COPY_MOVE(BulkInsert)

    void row(std::initializer_list<QVariant> values)
    {
        int position = 0;
        for (const QVariant& v : values)
            m_query.bindValue(position++, v);
        if (!m_query.exec())
            fail(m_query.lastError().text());
        // For 600,000 rows this commits at 250,000 and at 500,000, and finish() commits the last
        // 100,000.
        if (++m_pending == kRowsPerTransaction) {
            commit();
            begin();
        }
    }

    // Must be called to keep the final batch. When the row count is an exact multiple of the batch
    // size, it commits the empty transaction that row() just opened.
    void finish()
    {
        commit();
        m_query.finish();
    }

private:
    void begin()
    {
        if (!m_db.transaction())
            fail(m_db.lastError().text());
        m_open = true;
        m_pending = 0;
    }
    void commit()
    {
        if (!m_db.commit())
            fail(m_db.lastError().text());
        m_open = false;
    }

    QSqlDatabase m_db;
    QSqlQuery m_query;
    bool m_open = false;
    qint64 m_pending = 0;
};

// Wraps the index round the list, so indexes from 0 upward cycle through it; a negative index
// would give a negative remainder.
template <std::size_t N> const QString& pick(const std::array<QString, N>& list, qint64 index)
{
    return list[static_cast<std::size_t>(index % static_cast<qint64>(N))];
}

const std::array<QString, 16> kFirstNames { QStringLiteral("Ahmad"), QStringLiteral("Siti"), QStringLiteral("Tan"),
    QStringLiteral("Lim"), QStringLiteral("Raj"), QStringLiteral("Priya"), QStringLiteral("Nurul"),
    QStringLiteral("Wong"), QStringLiteral("Mohd"), QStringLiteral("Aisyah"), QStringLiteral("Chong"),
    QStringLiteral("Kumar"), QStringLiteral("Farah"), QStringLiteral("Lee"), QStringLiteral("Hafiz"),
    QStringLiteral("Mei Ling") };
const std::array<QString, 13> kLastNames { QStringLiteral("Abdullah"), QStringLiteral("Ismail"),
    QStringLiteral("Wei Ming"), QStringLiteral("Kok Leong"), QStringLiteral("Subramaniam"), QStringLiteral("Rahman"),
    QStringLiteral("O'Neil"), QStringLiteral("Hassan"), QStringLiteral("Chee Keong"), QStringLiteral("Nair"),
    QStringLiteral("Yusof"), QStringLiteral("Ho"), QStringLiteral("Omar") };
const std::array<QString, 8> kStreets { QStringLiteral("Jalan Ampang"), QStringLiteral("Jalan Bukit Bintang"),
    QStringLiteral("Lorong Maarof"), QStringLiteral("Jalan Tun Razak"), QStringLiteral("Jalan Gasing"),
    QStringLiteral("Persiaran Gurney"), QStringLiteral("Jalan Sultan"), QStringLiteral("Jalan Pantai") };
const std::array<std::pair<QString, QString>, 7> kCities { {
    { QStringLiteral("Kuala Lumpur"), QStringLiteral("Wilayah Persekutuan") },
    { QStringLiteral("George Town"), QStringLiteral("Pulau Pinang") },
    { QStringLiteral("Johor Bahru"), QStringLiteral("Johor") },
    { QStringLiteral("Ipoh"), QStringLiteral("Perak") },
    { QStringLiteral("Kota Kinabalu"), QStringLiteral("Sabah") },
    { QStringLiteral("Kuching"), QStringLiteral("Sarawak") },
    { QStringLiteral("Melaka"), QStringLiteral("Melaka") },
} };
const std::array<QString, 6> kCompanies { QStringLiteral("Petronas"), QStringLiteral("Maybank"),
    QStringLiteral("Self employed"), QStringLiteral("Telekom Malaysia"), QStringLiteral("Sime Darby"), QString() };
const std::array<QString, 6> kDesignations { QStringLiteral("Engineer"), QStringLiteral("Manager"),
    QStringLiteral("Teacher"), QStringLiteral("Sales Executive"), QStringLiteral("Director"), QString() };
const std::array<QString, 4> kActivities { QStringLiteral("Log In"), QStringLiteral("Add Guest Record"),
    QStringLiteral("Check Out"), QStringLiteral("Log Out") };
const std::array<QString, 5> kExpenses { QStringLiteral("Laundry"), QStringLiteral("Electricity"),
    QStringLiteral("Water"), QStringLiteral("Repairs"), QStringLiteral("Supplies") };

struct Customer {
    QString guid;
    QString name;
    QString address;
    QString city;
    QString state;
    QString country;
    QString company;
    QString designation;
    QString phone;
};

// Every field comes from the number c, so the same customer can be rebuilt anywhere. For c = 17
// the guid is 800101000000 + 17 × 7919 = 800101134623, the name is "Siti Ismail" (first name 17
// mod 16 = 1, last name 17 / 16 = 1), and the phone is "01" followed by 20000000 + 1780393 =
// 21780393.
Customer customer(qint64 c)
{
    const auto& city = kCities[static_cast<std::size_t>(c % static_cast<qint64>(kCities.size()))];
    return Customer {
        QString::number(800101000000LL + c * 7919LL),
        pick(kFirstNames, c) + QLatin1Char(' ') + pick(kLastNames, c / 16),
        QString::number(c % 250 + 1) + QLatin1Char(' ') + pick(kStreets, c / 3),
        city.first,
        city.second,
        c % 23 == 0 ? QStringLiteral("Singapore") : QStringLiteral("Malaysia"),
        pick(kCompanies, c / 5),
        pick(kDesignations, c / 7),
        QStringLiteral("01") + QString::number(20000000 + (c * 104729) % 79999999),
    };
}

struct Room {
    QString type;
    QString number;
    int price = 0;
};

// Dates and times as the file stores them, made once: the history repeats them millions of times.
struct Calendar {
    // The day after the same day `years` earlier, so ten years end on lastDay and hold about 3652
    // days.
    QDate first;
    QVector<QString> iso;
    QVector<QString> ddMMyy;
    QVector<QString> times; // every second of the day

    Calendar(const QDate& lastDay, int years)
        : first(lastDay.addYears(-years).addDays(1))
    {
        for (QDate d = first; d <= lastDay; d = d.addDays(1)) {
            iso << Formats::isoDate(d);
            ddMMyy << d.toString(QStringLiteral("ddMMyy"));
        }
        times.reserve(86400);
        for (int s = 0; s < 86400; ++s)
            times << Formats::isoTime(QTime(0, 0).addSecs(s));
    }
    qint64 days() const { return iso.size(); }
    // The day of the `index`-th of `count` events spread evenly over the years.
    qint64 spread(qint64 index, qint64 count) const { return index * days() / count; }
    // Spreads seeds over the hours from fromHour up to but not including toHour. For 9 to 13 the
    // span is 14400 seconds; seed 3 gives 23757 mod 14400 = 9357, so index 41757, which is
    // 11:35:57. Seeds must be non-negative and toHour greater than fromHour.
    const QString& timeAt(qint64 seed, int fromHour, int toHour) const
    {
        const qint64 span = qint64(toHour - fromHour) * 3600;
        return times[static_cast<int>(fromHour * 3600 + (seed * 7919) % span)];
    }
};

// One checked-out stay, derived from its number so that ledger rows can refer to it.
struct Stay {
    qint64 dayOut = 0;
    qint64 dayIn = 0;
    qint64 customer = 0;
    int room = 0;
    int nights = 1;
    int extraPersons = 0;
    int advance = 0;
    int bill = 0;
    int overHeads = 0;
};

// Stay i checks out on the day i/checkOutRows of the way through the calendar. For i = 10 it lasts
// 3 nights (check-in day clamped to day 0), has no extra person (10 mod 7 ≠ 0) and overheads of 10
// (10 mod 5 = 0), and is billed three times the room price. The customer is i mod customers and
// the room i mod the room count.
Stay stay(qint64 i, const HistorySize& size, const Calendar& calendar, const QVector<Room>& rooms)
{
    Stay s;
    s.dayOut = calendar.spread(i, size.checkOutRows);
    s.nights = 1 + static_cast<int>(i % 4);
    s.dayIn = std::max<qint64>(0, s.dayOut - s.nights);
    s.customer = i % size.customers;
    s.room = static_cast<int>(i % rooms.size());
    s.extraPersons = i % 7 == 0 ? 1 : 0;
    const int price = rooms[s.room].price;
    s.advance = price;
    s.bill = price * s.nights + s.extraPersons * 20;
    s.overHeads = i % 5 == 0 ? 10 : 0;
    return s;
}

// Keeps every room the new database already has, then adds numbered rooms to each type until it
// holds its share of `wanted`. With 50 rooms over 4 types the shares are 13, 13, 12 and 12. New
// numbers are (t+1)×100+n, skipping ones in use. Only the first four types also get a row in a
// class table. Prices come from a second query in the same TypeID order.
QVector<Room> addRooms(QSqlDatabase db, int wanted)
{
    static const std::array<const char*, 4> kClassTables { "SingleRoom_Table", "DoubleRoom_Table", "3BedRoom_Table",
        "4BedRoom_Table" };
    QVector<Room> rooms;
    const QVariantList types = column(db, QStringLiteral("SELECT RoomType FROM RoomType_Table ORDER BY TypeID"));
    if (types.isEmpty())
        fail(QStringLiteral("the new database has no room types"));
    const QVariantList prices = column(db, QStringLiteral("SELECT Price FROM RoomType_Table ORDER BY TypeID"));
    for (int t = 0; t < types.size(); ++t) {
        const QString type = types[t].toString();
        const int quota = wanted / types.size() + (t < wanted % types.size() ? 1 : 0);
        QSet<QString> numbers;
        for (const QVariant& v :
            column(db, QStringLiteral("SELECT RoomNo FROM Room_Table WHERE RoomType = ?"), { type }))
            numbers << v.toString();
        for (const QString& n : numbers)
            rooms << Room { type, n, prices[t].toInt() };
        for (int n = 1; numbers.size() < quota; ++n) {
            const QString number = QString::number((t + 1) * 100 + n);
            if (numbers.contains(number))
                continue;
            numbers << number;
            run(db, QStringLiteral("INSERT INTO Room_Table (RoomType, RoomNo) VALUES (?, ?)"), { type, number });
            if (t < static_cast<int>(kClassTables.size()))
                run(db, QStringLiteral("INSERT INTO \"%1\" (roomno) VALUES (?)").arg(QLatin1String(kClassTables[t])),
                    { number });
            rooms << Room { type, number, prices[t].toInt() };
        }
    }
    // Sorting by number fixes the order that stay() and addGuestsInHouse index into.
    std::sort(
        rooms.begin(), rooms.end(), [](const Room& a, const Room& b) { return a.number.toInt() < b.number.toInt(); });
    return rooms;
}

// The list starts with CHIEF, so users[0] is always CHIEF. Each clerk's password is the hash of
// its lower-cased user name.
QStringList addClerks(QSqlDatabase db, int clerks)
{
    QStringList users { QStringLiteral("CHIEF") };
    for (int k = 1; k <= clerks; ++k) {
        const QString user = QStringLiteral("CLERK%1").arg(k);
        run(db, QStringLiteral("INSERT INTO Password_Table VALUES (?, ?, ?, ?)"),
            { QStringLiteral("Front Desk Clerk %1").arg(k), user, Passwords::hash(user.toLower()),
                QStringLiteral("Front Office") });
        users << user;
    }
    return users;
}

// In-house guests reuse customer numbers 0 to guestsInHouse−1. Each checked in 0 to 4 days before
// the last calendar day and is due out 1 to 4 days later. Every tenth guest (g mod 10 = 9) stays
// by the hour, for 3 hours.
void addGuestsInHouse(QSqlDatabase db, const HistorySize& size, const Calendar& calendar, const QVector<Room>& rooms)
{
    BulkInsert checkIn(db, QStringLiteral("CheckIn_Table"), 18);
    const QDate lastDay = calendar.first.addDays(calendar.days() - 1);
    for (int g = 0; g < size.guestsInHouse; ++g) {
        const Customer c = customer(g);
        const Room& room = rooms[g % rooms.size()];
        const QDate in = lastDay.addDays(-(g % 5));
        const bool byHour = g % 10 == 9;
        checkIn.row({ Formats::isoDate(in), c.guid, c.name, c.address, c.city, c.state, c.country,
            calendar.timeAt(g, 8, 22), c.company, c.designation, c.phone, room.type, room.number, room.price,
            g % 6 == 0 ? 1 : 0, byHour ? QStringLiteral("Hour") : QStringLiteral("Day"),
            Formats::isoDate(in.addDays(1 + g % 4)), byHour ? 3 : 0 });
    }
    checkIn.finish();
}

void addCustomers(QSqlDatabase db, const HistorySize& size)
{
    BulkInsert customers(db, QStringLiteral("tbl_Cust_Info"), 10);
    // Taking the larger count gives every in-house guest a customer record.
    const qint64 count = std::max<qint64>(size.customers, size.guestsInHouse);
    for (qint64 i = 0; i < count; ++i) {
        const Customer c = customer(i);
        // Matches how stay() deals check-outs to customers when count equals customers: 10
        // check-outs over 4 customers give 3, 3, 2 and 2 visits, plus one for a guest now in
        // house.
        qint64 visits = size.checkOutRows / count + (i < size.checkOutRows % count ? 1 : 0);
        if (i < size.guestsInHouse)
            ++visits;
        customers.row(
            { c.guid, c.name, c.address, c.city, c.state, c.country, c.company, c.designation, c.phone, visits });
    }
    customers.finish();
}

void addCheckOuts(QSqlDatabase db, const HistorySize& size, const Calendar& calendar, const QVector<Room>& rooms)
{
    BulkInsert checkOut(db, QStringLiteral("CheckOut_Table"), 21);
    for (qint64 i = 0; i < size.checkOutRows; ++i) {
        const Stay s = stay(i, size, calendar, rooms);
        const Customer c = customer(s.customer);
        const Room& room = rooms[s.room];
        // The last column is built from the check-out day and the guid prefix in the same way as
        // the ledger's income reference, so the two tables can be matched.
        checkOut.row({ calendar.iso[s.dayOut], calendar.timeAt(i, 9, 13), c.guid, c.name, c.address, c.city, c.state,
            c.country, c.company, c.designation, c.phone, room.type, room.number, s.advance, calendar.iso[s.dayIn],
            calendar.timeAt(i + 1, 12, 23), s.bill - s.advance, s.bill, s.extraPersons, s.overHeads,
            calendar.ddMMyy[s.dayOut] + c.guid.left(4) });
    }
    checkOut.finish();
}

// Two income rows per stay (at check-in and at check-out), with an expense now and then.
void addLedger(QSqlDatabase db, const HistorySize& size, const Calendar& calendar, const QVector<Room>& rooms)
{
    BulkInsert ledger(db, QStringLiteral("tbl_accounts"), 6);
    // Ledger rows are spread evenly over the stays, and stays is kept at 1 or more so the mapping
    // has a divisor.
    const qint64 stays = std::max<qint64>(1, size.checkOutRows);
    for (qint64 j = 0; j < size.ledgerRows; ++j) {
        // With ledgerRows twice checkOutRows, row j belongs to stay j/2: even j is its check-in
        // income and odd j its check-out income.
        const qint64 i = j * stays / size.ledgerRows;
        const Stay s = stay(i, size, calendar, rooms);
        // Every fiftieth row becomes an expense instead, so that stay loses one of its two income
        // rows.
        if (j % 50 == 49) {
            ledger.row({ QStringLiteral("Expense"), QStringLiteral("EXP%1").arg(j), calendar.iso[s.dayOut],
                QStringLiteral("Supplier %1").arg(j % 40), pick(kExpenses, j / 50), 50 + j % 400 });
            continue;
        }
        const Customer c = customer(s.customer);
        const bool atCheckIn = j % 2 == 0;
        const qint64 day = atCheckIn ? s.dayIn : s.dayOut;
        ledger.row({ QStringLiteral("Income"), calendar.ddMMyy[day] + c.guid.left(4), calendar.iso[day], c.name,
            atCheckIn ? QStringLiteral("Checked In") : QStringLiteral("Pay at Checkout"),
            atCheckIn ? s.advance : s.bill - s.advance + s.overHeads });
    }
    ledger.finish();
}

// The user changes every four rows while the activity changes every row, so rows 0 to 3 are CHIEF
// logging in, adding a guest, checking out and logging out, and rows 4 to 7 are CLERK1.
void addUserLog(QSqlDatabase db, const HistorySize& size, const Calendar& calendar, const QStringList& users)
{
    BulkInsert log(db, QStringLiteral("userlog_Table"), 5);
    const QString successful = QStringLiteral("Successful");
    for (qint64 u = 0; u < size.userLogRows; ++u) {
        const qint64 day = calendar.spread(u, size.userLogRows);
        log.row({ users[static_cast<int>((u / 4) % users.size())], pick(kActivities, u), calendar.iso[day],
            calendar.timeAt(u, 7, 23), successful });
    }
    log.finish();
}

// Folio lines by turns: a room charge, its tax, a payment by one of the methods, an extra, and
// now and then a refund; each posted by one of the users during the day.
void addFolioLines(QSqlDatabase db, const HistorySize& size, const Calendar& calendar, const QStringList& users)
{
    static const std::array<QString, 4> methods { QStringLiteral("Cash"), QStringLiteral("Card"),
        QStringLiteral("Bank Transfer"), QStringLiteral("E-Wallet") };
    BulkInsert lines(db, QStringLiteral("FolioLine_Table"), 16);
    const QVariant none;
    qint64 due = 0; // of the folio being written: its last line settles it, as a check-out does
    for (qint64 l = 0; l < size.folioLineRows; ++l) {
        const qint64 day = calendar.spread(l, size.folioLineRows);
        const QString& user = users[static_cast<int>((l / 8) % users.size())];
        QString kind = QStringLiteral("Payment");
        QString method = methods[static_cast<std::size_t>((l / 5) % methods.size())];
        qint64 sen = 15000 + (l % 7) * 1000;
        switch (l % 5) {
        case 0:
            kind = QStringLiteral("Room Charge");
            method.clear();
            break;
        case 1:
            kind = QStringLiteral("Tax");
            method = QStringLiteral("Service Tax");
            sen = 900;
            break;
        case 3:
            kind = l % 50 == 3 ? QStringLiteral("Refund") : QStringLiteral("Extra Charge");
            method = kind == QLatin1String("Refund") ? method : QString();
            sen = 1250;
            break;
        default:
            break;
        }
        if (l % 5 == 0)
            due = 0;
        // If the group has been overpaid, the settling line becomes a refund of the excess rather
        // than a payment.
        if (l % 5 == 4 && due < 0) {
            kind = QStringLiteral("Refund");
            sen = -due;
        } else if (l % 5 == 4) {
            sen = due;
        }
        // Payments reduce the balance; charges, tax and refunds raise it.
        due += kind == QLatin1String("Payment") ? -sen : sen;
        lines.row({ none, l / 5 + 1, kind, calendar.iso[day], calendar.timeAt(l, 7, 23), user, kind, 1, sen, sen,
            method, QString(), 0, 0, 0, QString() });
    }
    lines.finish();
    // The folios those lines are on: stays long gone, each closed on the day of its lines, so that
    // a folio opened now is numbered after them and starts empty.
    BulkInsert folios(db, QStringLiteral("Folio_Table"), 16);
    // One folio per group of five lines, so ceil(folioLineRows / 5) folios. Their numbers 1, 2 and
    // so on match the folio numbers written on the lines, and each opens and closes on the day of
    // its group's first line.
    for (qint64 f = 0; f * 5 < size.folioLineRows; ++f) {
        const QString day = calendar.iso[calendar.spread(f * 5, size.folioLineRows)];
        folios.row({ f + 1, QStringLiteral("HIST%1").arg(f + 1), day, calendar.timeAt(f, 7, 12),
            QStringLiteral("Guest %1").arg(f % 997), QString(), QString(), QString(), QString(), QString(),
            QStringLiteral("Double Room"), QString(), day, day, users[0], QString() });
    }
    folios.finish();
}

void replaceFile(const QString& from, const QString& to)
{
    // The old target is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(to);
    if (!QFile::rename(from, to))
        fail(QStringLiteral("%1 cannot be renamed to %2").arg(from, to));
}

} // namespace

BuildResult buildFresh(const QString& filePath, const QString& adminPassword)
{
    QElapsedTimer timer;
    timer.start();
    BuildResult result;
    // An existing file is deleted first so the new database is made from nothing; the time
    // includes that removal.
    QFile::remove(filePath);
    result.error
        = createDatabase(filePath, NewDatabaseDetails { QStringLiteral("Vantora Bench Hotel"), adminPassword });
    result.milliseconds = timer.elapsed();
    return result;
}

BuildResult buildHistory(
    const QString& filePath, const HistorySize& size, const QDate& lastDay, const QString& adminPassword)
{
    QElapsedTimer timer;
    timer.start();
    BuildResult result;
    // Building into ".part" leaves filePath untouched until a complete file replaces it.
    const QString part = filePath + QStringLiteral(".part");
    QFile::remove(part);
    result.error = createDatabase(part, NewDatabaseDetails { QStringLiteral("Vantora Bench Hotel"), adminPassword });
    if (!result.ok())
        return result;
    try {
        {
            // Nothing here needs to survive a crash: the file is renamed into place only when whole.
            Connection connection(part);
            QSqlDatabase db = connection.db();
            if (!db.isOpen())
                fail(db.lastError().text());
            run(db, QStringLiteral("PRAGMA synchronous = OFF"));
            run(db, QStringLiteral("PRAGMA journal_mode = MEMORY"));
            run(db, QStringLiteral("PRAGMA cache_size = -65536"));

            const Calendar calendar(lastDay, size.years);
            // Rooms and clerks go in one transaction. Only its commit is checked, and the bulk
            // tables that follow open their own transactions.
            db.transaction();
            const QVector<Room> rooms = addRooms(db, size.rooms);
            const QStringList users = addClerks(db, size.clerks);
            if (!db.commit())
                fail(db.lastError().text());
            addCustomers(db, size);
            addGuestsInHouse(db, size, calendar, rooms);
            addCheckOuts(db, size, calendar, rooms);
            addLedger(db, size, calendar, rooms);
            addUserLog(db, size, calendar, users);
            addFolioLines(db, size, calendar, users);
        }
        // The inner block has closed the connection by now, so the file is no longer open while it
        // is renamed.
        replaceFile(part, filePath);
    } catch (const std::exception& e) {
        // Whatever was written is deleted; any file already at filePath is left as it was.
        QFile::remove(part);
        result.error = QStringLiteral("The history database %1 could not be made: %2")
                           .arg(QDir::toNativeSeparators(filePath), QString::fromStdString(e.what()));
    }
    result.milliseconds = timer.elapsed();
    return result;
}

// Returns an empty string when the file exists, has the expected layout and holds at least the
// wanted rows in each listed table; otherwise it returns the first reason found. The file is
// opened read-only, so checking never changes it.
QString checkHistory(const QString& filePath, const HistorySize& size)
{
    if (!QFileInfo(filePath).isFile())
        return QStringLiteral("there is no file");
    try {
        Connection connection(filePath, QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlDatabase db = connection.db();
        if (!db.isOpen())
            return db.lastError().text();
        const QString layout = Schema::checkLayout(db);
        if (!layout.isEmpty())
            return layout;
        const std::array<std::pair<const char*, qint64>, 6> wanted { {
            { "FolioLine_Table", size.folioLineRows },
            { "userlog_Table", size.userLogRows },
            { "CheckOut_Table", size.checkOutRows },
            { "tbl_accounts", size.ledgerRows },
            { "Room_Table", size.rooms },
            { "CheckIn_Table", size.guestsInHouse },
        } };
        for (const auto& [table, rows] : wanted) {
            const QString name = QString::fromLatin1(table);
            const QVariantList found
                = column(db, QStringLiteral("SELECT count(*) FROM %1").arg(Schema::table(name).quotedName()));
            // The counts are lower bounds: more rows pass, which matters for Room_Table, since
            // addRooms keeps rooms the new database already had.
            if (found.isEmpty() || found[0].toLongLong() < rows)
                return QStringLiteral("%1 holds fewer than %2 rows").arg(name).arg(rows);
        }
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

} // namespace HistoryBuilder
