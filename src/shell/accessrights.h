#pragma once

#include <QString>

#include <optional>

// What each access type may open. The menus, the side bar and the tray icon all ask here, so a
// screen closed to a user by the menus is closed to that user everywhere.
namespace AccessRights
{

// The parts of the program that an access type may be kept out of.
enum class Area {
    General, // room views, rates, reports, own password, about box
    Guests, // reservations, check-in, guest editing, check-out
    GuestSearch, // finding a guest in house
    Administrator, // users, expenses, hotel details, room types and rooms, backup
    Program, // screens the program opens itself (login, main window, receipt): no entry opens them
};

bool isKnownType(const QString& accessType);
// Every screen of the program is listed with its area; a screen that is not is opened by nobody.
std::optional<Area> areaOf(const QString& formName);
// False for every area when the access type is none of the known ones.
bool grants(const QString& accessType, Area area);
// The access type's rights to the screen (none to a screen not listed); says nothing of whether
// the screen exists.
bool mayOpen(const QString& accessType, const QString& formName);
// Rights and a registered screen together: what decides whether an entry is shown as working.
bool canOpen(const QString& accessType, const QString& formName);

} // namespace AccessRights
