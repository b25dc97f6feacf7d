/*
 * Turns an occupancy plan into a table model. load reads the plan and the out-of-order periods for
 * the span, then flattens the plan's rooms into rows, putting a group row before each run of rooms
 * that share a room type. Cell text, colours, tooltips, spoken text, details, bars and the CSV
 * grid are all worked out on demand from m_plan.nights through claimsAt and kindAt, so nothing is
 * stored per cell. The kind strings kindAt returns pick a Look through lookOf and are also handed
 * out through KindRole. Until load has run there are no rows and no columns.
 */
#include "rooms/roomchartmodel.h"

#include "data/clock.h"
#include "data/formats.h"
#include "toolkit/widgets.h"

#include <QFont>

namespace
{

// The kind words kindAt returns and KindRole hands out; lookOf matches on these same strings.
const QString kGroup = QStringLiteral("group");
const QString kStay = QStringLiteral("stay");
const QString kReservation = QStringLiteral("reservation");
const QString kConflict = QStringLiteral("conflict");
const QString kOutOfOrder = QStringLiteral("outoforder");

// One shared empty list, so claimsAt can return a reference for group rows and out-of-range cells
// without handing back a temporary.
const QVector<int>& noClaims()
{
    static const QVector<int> none;
    return none;
}

// The first line of claimDetails; a kind outside the three cases gives an empty word.
QString kindWord(Occupancy::Kind kind)
{
    switch (kind) {
    case Occupancy::Kind::Stay:
        return QStringLiteral("In house");
    case Occupancy::Kind::Reservation:
        return QStringLiteral("Reservation");
    case Occupancy::Kind::CheckedOut:
        return QStringLiteral("Checked out");
    }
    return {};
}

// One claim as the lines of the details label; the by-the-hour note follows the departure
// directly, and the line simply ends there for a stay that is not by the hour.
QString claimDetails(const Occupancy::Occupant& o)
{
    const QString departure = o.noCheckOutDate() ? QStringLiteral("no check-out date") : Formats::date(o.departure);
    return QStringLiteral("%1\nGuest: %2\nID: %3\nDates: %4 to %5%6\nRoom: %7 (%8)\nPhone: %9")
        .arg(kindWord(o.kind), o.name, o.guestId, Formats::date(o.arrival), departure,
            o.byHour ? QStringLiteral(" (by the hour)") : QString(), o.roomNo, o.roomType, o.phone);
}

} // namespace

// An empty kind (a free night) or an unknown word gets an empty Look, so its display text is the
// names alone.
RoomChartModel::Look RoomChartModel::lookOf(const QString& kind)
{
    if (kind == kStay)
        return { QColor(0x15, 0x65, 0xc0), Qt::white, QStringLiteral("\u25A0") }; // filled square
    if (kind == kReservation)
        return { QColor(0xff, 0xb3, 0x00), Qt::black, QStringLiteral("\u25A1") }; // hollow square
    if (kind == kConflict)
        return { QColor(0xc6, 0x28, 0x28), Qt::white, QStringLiteral("\u203C") }; // double exclamation
    if (kind == kOutOfOrder)
        return { QColor(0x9e, 0x9e, 0x9e), Qt::black, QStringLiteral("\u2715") }; // cross
    if (kind == kGroup)
        return { QColor(0x45, 0x5a, 0x64), Qt::white, QString() };
    return {};
}

QColor RoomChartModel::todayColour() { return QColor(0xd7, 0xf0, 0xd7); }

RoomChartModel::RoomChartModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// The model reset wraps the whole rebuild, so attached views drop every index before m_plan and
// m_rows change. Both reads report into the same problem string, and the answer is true only when
// it is empty afterwards.
bool RoomChartModel::load(const QDate& first, int days, QString* error)
{
    QString problem;
    beginResetModel();
    // Today is taken afresh on each load, so the highlighted column moves on only when the chart
    // is read again.
    m_today = Clock::today();
    m_plan = Occupancy::plan(first, days, &problem);
    // The span ends at dayAt(days - 1): for 14 days this is the 14th night counted from the first.
    m_outOfOrder = HousekeepingStore::outOfOrderBetween(first, m_plan.dayAt(m_plan.days - 1), &problem);
    m_rows.clear();
    QString group;
    // A group row goes in whenever the type differs from the row before, so types A, A, B give the
    // rows A, room 0, room 1, B, room 2; rooms of one type separated by another type get a second
    // group row.
    for (int r = 0; r < m_plan.rooms.size(); ++r) {
        if (r == 0 || m_plan.rooms[r].group != group) {
            group = m_plan.rooms[r].group;
            m_rows.append({ group, -1 });
        }
        m_rows.append({ group, r });
    }
    endResetModel();
    if (error)
        *error = problem;
    return problem.isEmpty();
}

bool RoomChartModel::isGroupRow(int row) const { return row >= 0 && row < m_rows.size() && m_rows[row].room < 0; }

QString RoomChartModel::roomNoAt(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows[row].room >= 0 ? m_plan.rooms[m_rows[row].room].roomNo : QString();
}

// A linear search over the rows; a room number listed twice answers its first row.
int RoomChartModel::rowOf(const QString& roomNo) const
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].room >= 0 && m_plan.rooms[m_rows[row].room].roomNo == roomNo)
            return row;
    return -1;
}

// The plan's occupant indexes claiming that room on that night; group rows and cells outside the
// span share the empty list.
const QVector<int>& RoomChartModel::claimsAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].room < 0 || column < 0 || column >= m_plan.days)
        return noClaims();
    return m_plan.nights[m_rows[row].room][column];
}

// The room's period counts only when it covers the column's night, tested as a one-night range.
const HousekeepingStore::OutOfOrder* RoomChartModel::outOfOrderAt(int row, int column) const
{
    const auto found = m_outOfOrder.constFind(roomNoAt(row));
    if (found == m_outOfOrder.constEnd() || column < 0 || column >= m_plan.days)
        return nullptr;
    const QDate night = dateOf(column);
    return found->coversAnyOf(night, night) ? &*found : nullptr;
}

// Only the first index is used, even on a night that is claimed twice.
const Occupancy::Occupant* RoomChartModel::claimAt(const QModelIndex& index) const
{
    const QVector<int>& claims = claimsAt(index.row(), index.column());
    return claims.isEmpty() ? nullptr : &m_plan.occupants[claims.constFirst()];
}

// The order of tests matters. A group row comes first. A free night is then out of order or free.
// Two claims, or one claim on an out-of-order night, make a conflict. A lone claim is a
// reservation, and otherwise a stay, so a checked-out claim also shows as a stay.
QString RoomChartModel::kindAt(int row, int column) const
{
    if (isGroupRow(row))
        return kGroup;
    const QVector<int>& claims = claimsAt(row, column);
    const bool outOfOrder = outOfOrderAt(row, column);
    if (claims.isEmpty())
        return outOfOrder ? kOutOfOrder : QString();
    if (claims.size() > 1 || outOfOrder)
        return kConflict;
    return m_plan.occupants[claims[0]].kind == Occupancy::Kind::Reservation ? kReservation : kStay;
}

QString RoomChartModel::namesAt(int row, int column) const
{
    QStringList names;
    for (int i : claimsAt(row, column))
        names << m_plan.occupants[i].name;
    return names.join(QStringLiteral(" / "));
}

QString RoomChartModel::spokenAt(int row, int column) const
{
    if (isGroupRow(row))
        return m_rows[row].group;
    const QString where = QStringLiteral("Room %1, %2: ").arg(roomNoAt(row), Formats::date(dateOf(column)));
    const QString kind = kindAt(row, column);
    if (kind.isEmpty())
        return where + QStringLiteral("free");
    if (kind == kConflict) {
        QStringList claims;
        for (int i : claimsAt(row, column))
            claims << Occupancy::describe(m_plan.occupants[i]);
        if (outOfOrderAt(row, column))
            claims << QStringLiteral("out of order");
        return where + QStringLiteral("conflict: ") + claims.join(QStringLiteral(" and "));
    }
    if (kind == kOutOfOrder)
        return where + QStringLiteral("out of order, ") + outOfOrderAt(row, column)->reason;
    return where + (kind == kStay ? QStringLiteral("in house, ") : QStringLiteral("reserved, ")) + namesAt(row, column);
}

// Two or more parts, including one claim plus an out-of-order period, are headed as a conflict on
// that night. One part is returned as it is, and none gives an empty string.
QString RoomChartModel::tooltipAt(int row, int column) const
{
    const QVector<int>& claims = claimsAt(row, column);
    QStringList parts;
    for (int i : claims)
        parts << Occupancy::describe(m_plan.occupants[i]);
    if (const HousekeepingStore::OutOfOrder* ooo = outOfOrderAt(row, column))
        parts << QStringLiteral("Out of order until %1: %2").arg(Formats::date(ooo->to), ooo->reason);
    if (parts.size() > 1)
        return QStringLiteral("Conflict on %1: %2")
            .arg(Formats::date(dateOf(column)), parts.join(QStringLiteral(" and ")));
    return parts.value(0);
}

// An out-of-order note comes first, and on a free night it is the whole answer. After it come a
// count line when there are two or more claims, then each claim's block, all separated by blank
// lines.
QString RoomChartModel::details(const QModelIndex& index) const
{
    if (!index.isValid() || isGroupRow(index.row()))
        return {};
    const Occupancy::Room& room = m_plan.rooms[m_rows[index.row()].room];
    const QString night = Formats::date(dateOf(index.column()));
    const QVector<int>& claims = claimsAt(index.row(), index.column());
    QStringList parts;
    if (const HousekeepingStore::OutOfOrder* ooo = outOfOrderAt(index.row(), index.column()))
        parts
            << QStringLiteral("Room %1 (%2)\nOut of order on %3: %4").arg(room.roomNo, room.group, night, ooo->reason);
    if (claims.isEmpty())
        return parts.isEmpty() ? QStringLiteral("Room %1 (%2)\nFree on %3").arg(room.roomNo, room.group, night)
                               : parts.constFirst();
    if (claims.size() > 1)
        parts << QStringLiteral("Conflict on %1: the room is claimed %2 times.").arg(night).arg(claims.size());
    for (int i : claims)
        parts << claimDetails(m_plan.occupants[i]);
    return parts.join(QStringLiteral("\n\n"));
}

// Each room row is scanned left to right, and a run grows while the next cell's claim list is
// equal in content and order. For example, guest 3 on columns 2 to 4 and guests 3 and 5 on column
// 5 give bars (row, 2, 3) and (row, 5, 1). Free cells are stepped over one at a time and make no
// bar.
QVector<RoomChartModel::Bar> RoomChartModel::bars() const
{
    QVector<Bar> found;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (isGroupRow(row))
            continue;
        for (int column = 0; column < m_plan.days;) {
            const QVector<int>& claims = claimsAt(row, column);
            int end = column + 1;
            while (!claims.isEmpty() && end < m_plan.days && claimsAt(row, end) == claims)
                ++end;
            if (!claims.isEmpty())
                found.append({ row, column, end - column });
            column = end;
        }
    }
    return found;
}

// Group rows are left out, and the type is repeated in the first cell of each room row instead; a
// conflict cell holds both names joined by " / ".
QVector<QStringList> RoomChartModel::csvRows() const
{
    QStringList heading { QStringLiteral("Room type"), QStringLiteral("Room No") };
    for (int column = 0; column < m_plan.days; ++column)
        heading << Formats::isoDate(dateOf(column));
    QVector<QStringList> rows { heading };
    for (int row = 0; row < m_rows.size(); ++row) {
        if (isGroupRow(row))
            continue;
        QStringList cells { m_rows[row].group, roomNoAt(row) };
        for (int column = 0; column < m_plan.days; ++column)
            cells << namesAt(row, column);
        rows.append(cells);
    }
    return rows;
}

int RoomChartModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int RoomChartModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_plan.days; }

QVariant RoomChartModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        if (isGroupRow(row))
            return column == 0 ? m_rows[row].group : QString();
        const QString mark = lookOf(kindAt(row, column)).mark;
        const QString names = namesAt(row, column);
        // A space goes between mark and names only when both are present, so a free night shows
        // nothing and an out-of-order night shows only its mark.
        return mark.isEmpty() || names.isEmpty() ? mark + names : mark + QLatin1Char(' ') + names;
    }
    case Qt::AccessibleTextRole:
        return spokenAt(row, column);
    case Qt::ToolTipRole:
        return isGroupRow(row) ? QVariant() : QVariant(Widgets::toolTip(tooltipAt(row, column)));
    case KindRole:
        return kindAt(row, column);
    case Qt::BackgroundRole: {
        const QString kind = kindAt(row, column);
        // Only free cells take the today colour; a claimed or out-of-order cell keeps its kind's
        // colour even on today.
        if (kind.isEmpty())
            return dateOf(column) == m_today ? QVariant(todayColour()) : QVariant();
        return lookOf(kind).background;
    }
    case Qt::ForegroundRole: {
        const QString kind = kindAt(row, column);
        return kind.isEmpty() ? QVariant() : QVariant(lookOf(kind).text);
    }
    case Qt::FontRole:
        if (isGroupRow(row)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant RoomChartModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers show the room number, which is empty on group rows; their type name is shown in
    // column 0 instead.
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return roomNoAt(section);
        return {};
    }
    const QDate day = dateOf(section);
    switch (role) {
    case Qt::DisplayRole:
        // Today's column gets a second header line and, below, a bold font.
        return Formats::date(day) + (day == m_today ? QStringLiteral("\nToday") : QString());
    case Qt::ToolTipRole:
        return Formats::date(day);
    case Qt::FontRole:
        if (day == m_today) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}
