/*
 * Shows the bookings of one room type in a grid. The constructor builds the screen from the shared
 * status-screen parts, opens the database, marks reservations whose arrival day is over as
 * no-shows, fills the room types and connects the Show button to showChosenType. When the database
 * cannot be opened it returns at once, so the types are not filled and Show is never connected.
 */
#include "rooms/reservestatus.h"

#include "data/clock.h"
#include "data/formats.h"
#include "rooms/reservationbook.h"
#include "rooms/roomscreenparts.h"
#include "rooms/roomstatus.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

ReserveStatus::ReserveStatus(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReserveStatus"));
    setWindowTitle(QStringLiteral(" Reservation Status"));

    const auto parts = RoomScreenParts::buildStatusScreen(this, QStringLiteral("Reservation Status Of Rooms"),
        { QStringLiteral("Room No"), QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Name"),
            QStringLiteral("IC Number"), QStringLiteral("Phone Number") });
    m_roomType = parts.roomType;
    m_grid = parts.grid;
    resize(640, 420);

    if (!openDatabaseForScreen(this))
        return;
    QString error;
    // A failed marking only warns; the screen still opens and its types are still filled.
    if (!ReservationBook::markNoShows(Clock::now(), nullptr, &error))
        Messages::show(
            QStringLiteral("The reservations whose arrival day is over could not be marked as no-shows: ") + error, {},
            QMessageBox::Warning);
    RoomScreenParts::fillRoomTypes(m_roomType);

    connect(parts.show, &QPushButton::clicked, this, &ReserveStatus::showChosenType);
}

void ReserveStatus::showChosenType()
{
    // Cleared first, so a read that fails or a missing choice leaves an empty grid rather than the
    // previous type's rows.
    m_grid->setRowCount(0);
    if (m_roomType->currentIndex() < 0)
        return;
    QString error;
    const QVector<RoomStatus::Booking> bookings = RoomStatus::bookingsOfType(m_roomType->currentText(), &error);
    // Any error text counts as a failed read, and none of the rows read are shown.
    if (!error.isEmpty()) {
        reportUnreadableDatabase(error);
        return;
    }
    m_grid->setRowCount(int(bookings.size()));
    for (int row = 0; row < bookings.size(); ++row) {
        const RoomStatus::Booking& b = bookings[row];
        // The cells follow the column headings given to buildStatusScreen: room, from, to, name,
        // IC number, phone.
        const QStringList cells { b.roomNo, Formats::date(b.arrival), Formats::date(b.departure), b.name, b.guestId,
            b.phone };
        for (int column = 0; column < cells.size(); ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}
