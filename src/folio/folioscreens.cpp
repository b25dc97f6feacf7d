#include "folio/folioscreens.h"

#include "folio/chargeitemsscreen.h"
#include "folio/folioentry.h"
#include "folio/guestfolio.h"
#include "shell/toolkit/forms.h"

void registerFolioScreens()
{
    Forms::registerForm<GuestFolio>(QString::fromLatin1(FolioEntry::kFormName));
    Forms::registerForm<ChargeItemsScreen>(QStringLiteral("frmChargeItems"));
}
