/*
 * Shows every room of a type chosen in a combo box, with its status and a date, each row coloured
 * by whether the room is taken. The constructor builds the shared status-screen parts and fills
 * the type list only once the database opens. The Show button calls showChosenType, which hands
 * the chosen type to showRoomsOf. showRoomsOf reads the room states, clears the grid and rebuilds
 * it row by row.
 */
#include "rooms/currentroomstatus.h"

#include "data/clock.h"
#include "data/formats.h"
#include "rooms/roomscreenparts.h"
#include "rooms/roomstatus.h"
#include "toolkit/opendatabase.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// Every cell of a row gets the same colour: this one for a free room and the next for a taken one.
const QColor kAvailable(192, 192, 255);
const QColor kOccupied(255, 192, 192);
} // namespace

CurrentRoomStatus::CurrentRoomStatus(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCurrentRoomStatus"));
    setWindowTitle(QStringLiteral(" Current Status Of Rooms"));

    const auto parts = RoomScreenParts::buildStatusScreen(this, QStringLiteral("Current Status Of Rooms"),
        { QStringLiteral("Room No"), QStringLiteral("Status"), QStringLiteral("From Date") });
    m_roomType = parts.roomType;
    m_grid = parts.grid;
    resize(460, 420);

    // Without a database the type list stays empty and Show is never connected, so the button does
    // nothing.
    if (!openDatabaseForScreen(this))
        return;
    RoomScreenParts::fillRoomTypes(m_roomType);

    connect(parts.show, &QPushButton::clicked, this, &CurrentRoomStatus::showChosenType);
}

void CurrentRoomStatus::showChosenType()
{
    // With no type chosen (index -1, as when the list is empty) the grid is emptied rather than
    // left showing the last type.
    if (m_roomType->currentIndex() < 0) {
        m_grid->setRowCount(0);
        return;
    }
    showRoomsOf(m_roomType->currentText());
}

void CurrentRoomStatus::showRoomsOf(const QString& roomType)
{
    QString error;
    const QVector<RoomStatus::RoomState> rooms = RoomStatus::roomStates(roomType, &error);
    // Cleared before the error check, so a failed read leaves no rooms from an earlier type on
    // screen.
    m_grid->setRowCount(0);
    if (!error.isEmpty()) { // no room is shown as free when the stays could not be read
        reportUnreadableDatabase(error);
        return;
    }
    const QString today = Formats::date(Clock::today());
    // Painting is held off while every item is set, then turned back on once the grid is full.
    m_grid->setUpdatesEnabled(false);
    m_grid->setRowCount(int(rooms.size()));
    for (int row = 0; row < rooms.size(); ++row) {
        const RoomStatus::RoomState& room = rooms[row];
        // A free room shows today's date in the From Date column; an occupied one shows
        // room.since.
        const QStringList cells { room.roomNo, room.occupied ? QStringLiteral("Occupied") : QStringLiteral("Available"),
            room.occupied ? Formats::date(room.since) : today };
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setBackground(room.occupied ? kOccupied : kAvailable);
            m_grid->setItem(row, column, item);
        }
    }
    m_grid->setUpdatesEnabled(true);
}
