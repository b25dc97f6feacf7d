/*
 * Lets a clerk remove a room by picking its type and then one of that type's numbers. Picking a
 * type reloads the number list from RoomCatalogue. Pressing Remove checks that both choices are
 * made, asks RoomHolds for a refusal as of today, then asks for confirmation with No as the
 * default. After a removal it resets both choices. If the database cannot be opened, the
 * constructor stops before filling types or connecting signals.
 */
#include "rooms/removeroom.h"

#include "data/clock.h"
#include "rooms/roomcatalogue.h"
#include "rooms/roomholds.h"
#include "rooms/roomscreenparts.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kTitle = QStringLiteral("Remove Room");
}

RemoveRoom::RemoveRoom(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRemoveRoom"));
    setWindowTitle(QStringLiteral(" Remove Room"));

    m_roomType = RoomScreenParts::roomTypeList(this);
    m_roomNo = Widgets::named(new QComboBox(this), "cboRoomNo");
    auto* remove = RoomScreenParts::layOutRoomChoice(this, kTitle, m_roomType, m_roomNo, QStringLiteral("&Remove"));

    if (!openDatabaseForScreen(this))
        return;
    // Filling before the connect keeps the fill's own index changes from listing rooms.
    RoomScreenParts::fillRoomTypes(m_roomType);

    connect(m_roomType, &QComboBox::currentIndexChanged, this, &RemoveRoom::listRoomsOfType);
    connect(remove, &QPushButton::clicked, this, &RemoveRoom::removeRoom);
}

void RemoveRoom::listRoomsOfType()
{
    m_roomNo->clear();
    // The index is -1 when the type has been reset after a removal, so the number list stays
    // empty.
    if (m_roomType->currentIndex() < 0)
        return;
    QString error;
    m_roomNo->addItems(RoomCatalogue::roomsOfType(m_roomType->currentText(), &error));
    // Leaves no number preselected, so the clerk must pick one before removeRoom accepts it.
    m_roomNo->setCurrentIndex(-1);
    if (!error.isEmpty())
        reportUnreadableDatabase(error);
}

void RemoveRoom::removeRoom()
{
    if (m_roomType->currentIndex() < 0 || m_roomNo->currentIndex() < 0) {
        Messages::inform(QStringLiteral("Select Room Type and Room Number To Remove!!"), kTitle);
        m_roomType->setFocus();
        return;
    }
    const QString roomNo = m_roomNo->currentText();
    // A non-empty text means a hold on the room blocks its removal today.
    const QString refusal = RoomHolds::removalRefusal(roomNo, Clock::today());
    if (!refusal.isEmpty()) {
        Messages::show(refusal, kTitle, QMessageBox::Warning);
        return;
    }
    if (!Messages::askYesNoDefaultNo(QStringLiteral("Remove room %1?").arg(roomNo), kTitle))
        return;
    QString error;
    if (!RoomCatalogue::removeRoom(m_roomType->currentText(), m_roomNo->currentText(), nullptr, &error)) {
        Messages::show(QStringLiteral("The room was not removed: ") + error, kTitle, QMessageBox::Critical);
        return;
    }
    Messages::inform(QStringLiteral("The Selected Room Removed Successfully!!"), QStringLiteral("Room Removed"));
    // Resetting the type also fires listRoomsOfType, which clears the numbers again.
    m_roomType->setCurrentIndex(-1);
    m_roomNo->clear();
    m_roomType->setFocus();
}
