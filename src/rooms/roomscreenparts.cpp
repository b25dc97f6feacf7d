#include "rooms/roomscreenparts.h"

#include "data/database.h"
#include "rooms/roomcatalogue.h"
#include "shell/toolkit/messages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace RoomScreenParts
{

void reopenDatabase()
{
    if (!Database::OpenDatabase())
        Messages::show(QStringLiteral("The hotel database could not be read: ") + Database::lastError(), {},
            QMessageBox::Critical);
}

void fillRoomTypes(QComboBox* list)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(RoomCatalogue::roomTypes());
    list->setCurrentIndex(-1);
}

QComboBox* roomTypeList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("cboRoomType"));
    list->setEditable(false);
    list->setMinimumContentsLength(16);
    return list;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    return label;
}

QTableWidget* statusGrid(const QStringList& headings, QWidget* parent)
{
    auto* grid = new QTableWidget(0, int(headings.size()), parent);
    grid->setObjectName(QStringLiteral("FlxGdRooms"));
    grid->setHorizontalHeaderLabels(headings);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace RoomScreenParts
