#pragma once

#include <QString>

#include <optional>

#include "toolkit/forms.h"

// What each access type may open. The menus, the side bar and the tray icon all ask here, so a
// screen closed to a user by the menus is closed to that user everywhere.
namespace AccessRights
{

// The parts of the program that an access type may be kept out of, as each screen declares its own.
using Area = Forms::Area;

bool isKnownType(const QString& accessType);
// Every screen of the program declares its area; a screen that does not is opened by nobody.
std::optional<Area> areaOf(const QString& formName);
// False for every area when the access type is none of the known ones.
bool grants(const QString& accessType, Area area);
// The access type's rights to the screen (none to a screen not listed); says nothing of whether
// the screen exists.
bool mayOpen(const QString& accessType, const QString& formName);
// Rights and a registered screen together: what decides whether an entry is shown as working.
bool canOpen(const QString& accessType, const QString& formName);

} // namespace AccessRights
