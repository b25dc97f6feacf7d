#pragma once

#include "rooms/housekeepingstore.h"

#include <QDate>
#include <QString>
#include <QVector>

// The housekeeping screen's list without widgets: every room of the hotel with its state today,
// who is in it, leaving or coming today, and a note (the out-of-order nights, the last change).
namespace HousekeepingBoard
{

enum class Presence { InHouse, DepartingToday, ArrivingToday, Free };
QString presenceName(Presence presence); // "In house", "Departing today", "Arriving today", "Free"

struct Row {
    QString roomNo;
    QString roomType;
    QString floor; // the first digit of the room number; empty when it has none
    HousekeepingStore::State state = HousekeepingStore::State::Clean;
    Presence presence = Presence::Free;
    QString guest;
    QString note;
};

// The floor a room number stands on: its first digit ("305" and "D3-05" are on floor 3).
QString floorOf(const QString& roomNo);

// Every room of Room_Table once, by floor and then by number (101, 102, 110, 1001), on `today`.
// On a failed read *error is set and what was read is returned.
QVector<Row> rows(const QDate& today, QString* error = nullptr);

} // namespace HousekeepingBoard
