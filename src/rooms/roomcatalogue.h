#pragma once

#include "data/money.h"

#include <QString>
#include <QStringList>

#include <optional>

// The hotel's room types with their prices, and its rooms. Every screen that offers a list of
// room types or the rooms of a type reads it from here. A type is known by its name; names may
// repeat, and a lookup by name acts on the first row in table order.
namespace RoomCatalogue
{

// Every room type's name, in table order. When the table cannot be read, *error says why (and is
// empty otherwise) and the list is empty: a list that failed is never the hotel's rooms.
QStringList roomTypes(QString* error = nullptr);
// The numbers of the rooms of one type, in table order (a number held twice is listed twice); a
// failed read as for roomTypes().
QStringList roomsOfType(const QString& roomType, QString* error = nullptr);
// The type of the first room with that number, in table order; empty when there is none.
QString typeOfRoom(const QString& roomNo);

// The price of one day in a room of that type; nothing when the type has no row. This is the one
// lookup of a price: the rate editor shows it, check-in and check-out charge it. When the table
// cannot be read, *error says why (and is empty otherwise) and nothing is returned.
std::optional<Money> priceOf(const QString& roomType, QString* error = nullptr);

// Writers. Each returns false with the reason in *error when the write is refused (a price beyond
// what the program holds, a user other than CHIEF, or the database's refusal).
bool addRoomType(const QString& roomType, Money price, QString* error = nullptr);
// Changes the price of the first row of that name. *found tells whether there was one.
bool repriceRoomType(const QString& roomType, Money price, bool* found, QString* error = nullptr);
// Removes the first row of that name; its rooms stay. *found tells whether there was one.
bool removeRoomType(const QString& roomType, bool* found, QString* error = nullptr);

bool addRoom(const QString& roomType, const QString& roomNo, QString* error = nullptr);
// Removes every room with that number and type, and nothing else. *removed counts them.
bool removeRoom(const QString& roomType, const QString& roomNo, int* removed = nullptr, QString* error = nullptr);

// The four standard rates shown to guests, as stored in the first row of Rate_Table; nothing when
// the table has no row. They are a price list only: stays are charged by priceOf().
struct StandardRates {
    std::optional<Money> singleRoom; // none where the row holds no rate
    std::optional<Money> doubleRoom;
    std::optional<Money> threeBedRoom;
    std::optional<Money> fourBedRoom;
};
std::optional<StandardRates> standardRates();

} // namespace RoomCatalogue
