/*
 * Holds the bookings last read for a status, plus a list of the positions of those matching the
 * search text, and serves only those to the grid. Both setters reset the whole model and rebuild
 * the position list through narrow. Row numbers are therefore positions in m_shown, not in
 * m_bookings, and bookingAt is the one way back from a row to its booking.
 */
#include "frontdesk/reservationlistmodel.h"

#include "data/formats.h"
#include "toolkit/widgets.h"

void ReservationListModel::setBookings(QVector<ReservationBook::Booking> bookings)
{
    beginResetModel();
    m_bookings = std::move(bookings);
    // The search kept from before is applied to the new bookings, so a fresh read keeps the
    // clerk's filter.
    narrow();
    endResetModel();
}

void ReservationListModel::setSearch(const QString& text)
{
    beginResetModel();
    // Trimmed so that spaces typed around the text do not narrow the list.
    m_search = text.trimmed();
    narrow();
    endResetModel();
}

void ReservationListModel::narrow()
{
    m_shown.clear();
    m_shown.reserve(m_bookings.size());
    // Bookings keep the order they were read in; m_shown holds only their positions.
    for (int i = 0; i < m_bookings.size(); ++i)
        if (m_bookings[i].matches(m_search))
            m_shown.append(i);
}

const ReservationBook::Booking* ReservationListModel::bookingAt(int row) const
{
    // The bounds check makes row -1, from an invalid current index, give nullptr, and so does a
    // row past the end.
    return row >= 0 && row < m_shown.size() ? &m_bookings[m_shown[row]] : nullptr;
}

int ReservationListModel::rowOf(qint64 confirmation) const
{
    // Scans the shown rows from the top. A booking hidden by the search gives -1 even though
    // m_bookings holds it.
    for (int row = 0; row < m_shown.size(); ++row)
        if (m_bookings[m_shown[row]].confirmation == confirmation)
            return row;
    return -1;
}

int ReservationListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int ReservationListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ReservationListModel::data(const QModelIndex& index, int role) const
{
    const ReservationBook::Booking* b = bookingAt(index.row());
    if (!b)
        return {};
    // Only the Status column of a booking that someone ended gets a tooltip: the status, who ended
    // it and the date, then ": " and the reason when one was given.
    if (role == Qt::ToolTipRole && index.column() == Status && !b->endedBy.isEmpty()) {
        QString tip = QStringLiteral("%1 by %2 on %3")
                          .arg(ReservationBook::statusText(b->status), b->endedBy, Formats::date(b->endedOn));
        if (!b->reason.isEmpty())
            tip += QStringLiteral(": ") + b->reason;
        return Widgets::toolTip(tip);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Confirmation:
        // A booking without a positive number shows an empty cell instead of a confirmation text.
        return b->confirmation > 0 ? ReservationBook::confirmationText(b->confirmation) : QString();
    case Arrival:
        return Formats::date(b->arrival);
    case Departure:
        return Formats::date(b->departure);
    case RoomType:
        return b->roomType;
    case Room:
        return b->roomNo;
    case GuestName:
        return b->name;
    case GuestId:
        return b->guestId;
    case Phone:
        return b->phone;
    case BookedOn:
        return Formats::date(b->bookedOn);
    case Status:
        return ReservationBook::statusText(b->status);
    default:
        return {};
    }
}

QVariant ReservationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other orientations and roles get the base class defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const headings[ColumnCount] = { "Confirmation", "Arrival", "Departure", "Room Type", "Room",
        "Guest Name", "IC", "Phone", "Booked On", "Status" };
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(headings[section]) : QVariant();
}
