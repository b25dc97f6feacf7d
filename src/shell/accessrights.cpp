/*
 * Decides which screens an access type may open. Each screen name maps to an area in a fixed
 * table, and grants turns an access type and an area into yes or no. mayOpen chains the lookup and
 * the grant; canOpen adds that the screen is registered with Forms.
 */
#include "shell/accessrights.h"

#include "data/session.h"
#include "shell/toolkit/forms.h"

#include <QHash>

namespace AccessRights
{
namespace
{

const QHash<QString, Area>& areas()
{
    // Built once on first call; keys match exactly, case included, so a name spelt differently
    // from this table has no area.
    static const QHash<QString, Area> map = {
        { QStringLiteral("frmreservations"), Area::Guests },
        { QStringLiteral("frmReservationList"), Area::Guests },
        { QStringLiteral("frmcheckIn"), Area::Guests },
        { QStringLiteral("frmEditGuest"), Area::Guests },
        { QStringLiteral("frmCheckOut"), Area::Guests },
        { QStringLiteral("frmFolio"), Area::Guests },
        { QStringLiteral("frmSearchGuest"), Area::GuestSearch },
        { QStringLiteral("frmAddUser"), Area::Administrator },
        { QStringLiteral("frmRemoveUser"), Area::Administrator },
        { QStringLiteral("frmViewUsers"), Area::Administrator },
        { QStringLiteral("frmGuestPayment"), Area::Administrator },
        { QStringLiteral("frmCompany"), Area::Administrator },
        { QStringLiteral("frmChargeItems"), Area::Administrator },
        { QStringLiteral("frmChangeRate"), Area::Administrator },
        { QStringLiteral("frmNewRoom"), Area::Administrator },
        { QStringLiteral("frmRemoveRoom"), Area::Administrator },
        { QStringLiteral("frmBackup"), Area::Administrator },
        { QStringLiteral("frmRestore"), Area::Administrator },
        { QStringLiteral("frmActivityLog"), Area::Administrator },
        // Views over the rooms: open to whoever may open "Current Status".
        { QStringLiteral("frmRoomChart"), Area::General },
        { QStringLiteral("frmToday"), Area::General },
        { QStringLiteral("frmCurrentRoomStatus"), Area::General },
        { QStringLiteral("frmReserveStatus"), Area::General },
        { QStringLiteral("frmStatus"), Area::General },
        { QStringLiteral("frmCharges"), Area::General },
        { QStringLiteral("frmAccountReport"), Area::General },
        { QStringLiteral("frmChangePassword"), Area::General },
        { QStringLiteral("frmAbout"), Area::General },
        { QStringLiteral("frmSplash"), Area::Program },
        { QStringLiteral("fmLogin"), Area::Program },
        { QStringLiteral("frmWelcome"), Area::Program },
        { QStringLiteral("frmMDI"), Area::Program },
        { QStringLiteral("frmSYSTRAYICON"), Area::Program },
        { QStringLiteral("frmBill"), Area::Program },
        { QStringLiteral("frmHousekeeping"), Area::General },
    };
    return map;
}

} // namespace

bool isKnownType(const QString& accessType)
{
    // Compares with the three Session constants; any other text is unknown.
    return accessType == QLatin1String(Session::kAdministrator) || accessType == QLatin1String(Session::kFrontOffice)
        || accessType == QLatin1String(Session::kPersonnel);
}

std::optional<Area> areaOf(const QString& formName)
{
    const auto found = areas().constFind(formName);
    if (found == areas().constEnd())
        return std::nullopt;
    return *found;
}

bool grants(const QString& accessType, Area area)
{
    // No access type, the administrator included, is granted the Program area by this check.
    if (area == Area::Program)
        return false;
    if (accessType == QLatin1String(Session::kAdministrator))
        return true;
    // Front office is refused only the Administrator area here, Program being refused above;
    // personnel gets General alone, so frmSearchGuest opens for front office and not for
    // personnel.
    if (accessType == QLatin1String(Session::kFrontOffice))
        return area != Area::Administrator;
    if (accessType == QLatin1String(Session::kPersonnel))
        return area == Area::General;
    return false;
}

bool mayOpen(const QString& accessType, const QString& formName)
{
    // A screen missing from the table has no area, and the short-circuit then refuses it before
    // grants runs.
    const std::optional<Area> area = areaOf(formName);
    return area && grants(accessType, *area);
}

bool canOpen(const QString& accessType, const QString& formName)
{
    // The registration check comes second, so an unknown screen name is refused by the table
    // lookup alone.
    return mayOpen(accessType, formName) && Forms::isRegistered(formName);
}

} // namespace AccessRights
