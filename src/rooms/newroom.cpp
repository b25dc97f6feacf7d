#include "rooms/newroom.h"

#include "rooms/roomcatalogue.h"
#include "rooms/roomscreenparts.h"
#include "shell/toolkit/messages.h"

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
    m_roomNo = new QLineEdit(this);
    m_roomNo->setObjectName(QStringLiteral("txtRoomNo"));
    auto* add = new QPushButton(QStringLiteral("Add Room"), this);
    add->setObjectName(QStringLiteral("cmdAdd"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Room Type"), m_roomType);
    fields->addRow(QStringLiteral("Room No"), m_roomNo);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RoomScreenParts::heading(QStringLiteral("Add New Room"), this));
    layout->addLayout(fields);
    layout->addLayout(buttons);

    RoomScreenParts::reopenDatabase();
    RoomScreenParts::fillRoomTypes(m_roomType);

    connect(add, &QPushButton::clicked, this, &NewRoom::addRoom);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

void NewRoom::addRoom()
{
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
    m_roomType->setCurrentIndex(-1);
    m_roomNo->clear();
    m_roomType->setFocus();
}
