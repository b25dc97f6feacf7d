#pragma once

#include "rooms/reservationbook.h"

#include <QAbstractTableModel>
#include <QVector>

// The rows of the reservations list: the bookings read for a status, narrowed by the search text.
class ReservationListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        Confirmation,
        Arrival,
        Departure,
        RoomType,
        Room,
        GuestName,
        GuestId,
        Phone,
        BookedOn,
        Status,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setBookings(QVector<ReservationBook::Booking> bookings);
    void setSearch(const QString& text);

    // The booking shown on that row; nullptr for a row that is not there.
    const ReservationBook::Booking* bookingAt(int row) const;
    // The row showing that confirmation number; -1 when none does.
    int rowOf(qint64 confirmation) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void narrow();

    QVector<ReservationBook::Booking> m_bookings;
    QVector<int> m_shown; // indexes into m_bookings that match the search
    QString m_search;
};
