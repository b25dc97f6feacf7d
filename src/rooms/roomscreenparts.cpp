/*
 * Builds and fills the widgets the room screens share: lists of room types and rooms, a read-only
 * grid, and two standard layouts that connect their closing buttons. The folio opener is kept in a
 * function-local static. setStayFolioOpener replaces it and stayFolioOpener reads it, so a screen
 * that reads it before it is set gets an empty function.
 */
#include "rooms/roomscreenparts.h"

#include "data/database.h"
#include "rooms/roomcatalogue.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace RoomScreenParts
{

namespace
{

// Filling a list is not the clerk choosing from it.
bool fill(QComboBox* list, const QStringList& leading, const QStringList& read, const QString& error)
{
    // The blocker keeps the list's change signals from reaching the screen while it is rebuilt; it
    // lifts when fill returns.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(leading + read);
    // No entry is chosen, so the screen acts only on the clerk's own pick. The entries are added
    // even when the read failed; the clerk is then told why and the answer is false.
    list->setCurrentIndex(-1);
    if (error.isEmpty())
        return true;
    reportUnreadableDatabase(error);
    return false;
}

// Created on first use, so it exists before any caller sets or reads it.
StayFolioOpener& folioOpener()
{
    static StayFolioOpener opener;
    return opener;
}

} // namespace

void setStayFolioOpener(StayFolioOpener opener) { folioOpener() = std::move(opener); }
const StayFolioOpener& stayFolioOpener() { return folioOpener(); }

bool fillRoomTypes(QComboBox* list, const QStringList& leading)
{
    QString error;
    const QStringList types = RoomCatalogue::roomTypes(&error);
    return fill(list, leading, types, error);
}

bool fillRooms(QComboBox* list, const QString& roomType)
{
    QString error;
    QStringList rooms = RoomCatalogue::roomsOfType(roomType, &error);
    // Sorted as text, not by number, so "10" comes before "9".
    rooms.sort();
    return fill(list, {}, rooms, error);
}

QComboBox* roomTypeList(QWidget* parent)
{
    auto* list = Widgets::named(new QComboBox(parent), "cboRoomType");
    list->setEditable(false);
    list->setMinimumContentsLength(16);
    return list;
}

QTableWidget* statusGrid(const QStringList& headings, QWidget* parent)
{
    // The column count comes from the headings, and the grid starts with no rows.
    auto* grid = Widgets::named(new QTableWidget(0, int(headings.size()), parent), "FlxGdRooms");
    grid->setHorizontalHeaderLabels(headings);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QPushButton* layOutRoomChoice(
    QDialog* screen, const QString& heading, QComboBox* roomType, QWidget* roomNo, const QString& action)
{
    auto* act = Widgets::button(action, "cmdAdd", screen);
    auto* cancel = Widgets::button(QStringLiteral("&Cancel"), "cmdCancel", screen);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Room Type"), roomType);
    fields->addRow(QStringLiteral("Room No"), roomNo);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(act);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(screen);
    layout->addWidget(Widgets::heading(heading, screen));
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Only Cancel is connected here; the action button is returned for the caller to connect.
    QObject::connect(cancel, &QPushButton::clicked, screen, &QDialog::close);
    return act;
}

StatusScreen buildStatusScreen(QDialog* screen, const QString& heading, const QStringList& columns)
{
    StatusScreen parts;
    parts.roomType = roomTypeList(screen);
    parts.show = Widgets::button(QStringLiteral("&Show"), "cmdshow", screen);
    parts.grid = statusGrid(columns, screen);
    auto* exit = Widgets::button(QStringLiteral("E&xit"), "Command1", screen);

    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("Select Room Type"), screen));
    choice->addWidget(parts.roomType, 1);
    choice->addWidget(parts.show);
    auto* layout = new QVBoxLayout(screen);
    layout->addWidget(Widgets::heading(heading, screen));
    layout->addLayout(choice);
    layout->addWidget(parts.grid, 1);
    layout->addWidget(exit, 0, Qt::AlignRight);

    // Exit is connected here; the room type list, Show and the grid are returned for the screen to
    // fill and connect.
    QObject::connect(exit, &QPushButton::clicked, screen, &QDialog::close);
    return parts;
}

} // namespace RoomScreenParts
