#include "shell/accessrights.h"

#include "data/session.h"
#include "toolkit/forms.h"

namespace AccessRights
{

bool isKnownType(const QString& accessType)
{
    return accessType == QLatin1String(Session::kAdministrator) || accessType == QLatin1String(Session::kFrontOffice)
        || accessType == QLatin1String(Session::kPersonnel);
}

std::optional<Area> areaOf(const QString& formName)
{
    if (const Forms::Declaration* declared = Forms::declaration(formName))
        return declared->area;
    return std::nullopt;
}

bool grants(const QString& accessType, Area area)
{
    if (area == Area::Program)
        return false;
    if (accessType == QLatin1String(Session::kAdministrator))
        return true;
    if (accessType == QLatin1String(Session::kFrontOffice))
        return area != Area::Administrator;
    if (accessType == QLatin1String(Session::kPersonnel))
        return area == Area::General;
    return false;
}

bool mayOpen(const QString& accessType, const QString& formName)
{
    const std::optional<Area> area = areaOf(formName);
    return area && grants(accessType, *area);
}

bool canOpen(const QString& accessType, const QString& formName)
{
    return mayOpen(accessType, formName) && Forms::isRegistered(formName);
}

} // namespace AccessRights
