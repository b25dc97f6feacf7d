/*
 * A dialog for adding one room of a chosen type. The constructor lays out the room-type list, the
 * number field and the Add button, then opens the database and fills the types. addRoom requires a
 * chosen type, passes the type and typed number to RoomCatalogue::addRoom, and reports the
 * outcome.
 */
#include "rooms/newroom.h"

#include "rooms/roomcatalogue.h"
#include "rooms/roomscreenparts.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewRoom::NewRoom(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewRoom"));
    setWindowTitle(QStringLiteral(" New Room"));

    m_roomType = RoomScreenParts::roomTypeList(this);
    m_roomNo = Widgets::named(new QLineEdit(this), "txtRoomNo");
    auto* add = RoomScreenParts::layOutRoomChoice(
        this, QStringLiteral("Add New Room"), m_roomType, m_roomNo, QStringLiteral("&Add Room"));

    // When the database cannot be opened, the types stay unfilled and the button is never
    // connected.
    if (!openDatabaseForScreen(this))
        return;
    RoomScreenParts::fillRoomTypes(m_roomType);

    connect(add, &QPushButton::clicked, this, &NewRoom::addRoom);
}

void NewRoom::addRoom()
{
    // An index below zero means no type is chosen, so the text counts as empty.
    const QString roomType = m_roomType->currentIndex() < 0 ? QString() : m_roomType->currentText();
    if (roomType.trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("Select Room Type To Add New Room!!"), QStringLiteral("New Room"));
        m_roomType->setFocus();
        return;
    }
    QString error;
    if (!RoomCatalogue::addRoom(roomType, m_roomNo->text(), &error)) {
        Messages::show(
            QStringLiteral("The room was not added: ") + error, QStringLiteral("New Room"), QMessageBox::Critical);
        return;
    }
    Messages::inform(QStringLiteral("New Room Added Successfully!!"), QStringLiteral("New Room Added"));
    // On success, the type and number are cleared so the next room starts blank.
    m_roomType->setCurrentIndex(-1);
    m_roomNo->clear();
    m_roomType->setFocus();
}
