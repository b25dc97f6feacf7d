#include "rooms/reservestatus.h"

#include "data/clock.h"
#include "data/formats.h"
#include "rooms/roomscreenparts.h"
#include "rooms/roomstatus.h"
#include "shell/toolkit/messages.h"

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

    m_roomType = RoomScreenParts::roomTypeList(this);
    auto* show = new QPushButton(QStringLiteral("Show"), this);
    show->setObjectName(QStringLiteral("cmdshow"));
    m_grid = RoomScreenParts::statusGrid(
        { QStringLiteral("Room No"), QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Name"),
            QStringLiteral("IC Number"), QStringLiteral("Phone Number") },
        this);
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("Command1"));

    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("Select Room Type"), this));
    choice->addWidget(m_roomType, 1);
    choice->addWidget(show);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RoomScreenParts::heading(QStringLiteral("Reservation Status Of Rooms"), this));
    layout->addLayout(choice);
    layout->addWidget(m_grid, 1);
    layout->addWidget(exit, 0, Qt::AlignRight);
    resize(640, 420);

    RoomScreenParts::reopenDatabase();
    QString error;
    if (!RoomStatus::purgeArrivedReservations(Clock::today(), nullptr, &error))
        Messages::show(QStringLiteral("The reservations whose arrival date has come could not be cleared: ") + error,
            {}, QMessageBox::Warning);
    RoomScreenParts::fillRoomTypes(m_roomType);

    connect(show, &QPushButton::clicked, this, &ReserveStatus::showChosenType);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
}

void ReserveStatus::showChosenType()
{
    m_grid->setRowCount(0);
    if (m_roomType->currentIndex() < 0)
        return;
    const QVector<RoomStatus::Booking> bookings = RoomStatus::bookingsOfType(m_roomType->currentText());
    m_grid->setRowCount(int(bookings.size()));
    for (int row = 0; row < bookings.size(); ++row) {
        const RoomStatus::Booking& b = bookings[row];
        const QStringList cells { b.roomNo, Formats::shortDate(b.arrival), Formats::shortDate(b.departure), b.name,
            b.guestId, b.phone };
        for (int column = 0; column < cells.size(); ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}
