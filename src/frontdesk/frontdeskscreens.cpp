#include "frontdesk/frontdeskscreens.h"

#include "frontdesk/bill.h"
#include "frontdesk/checkin.h"
#include "frontdesk/checkout.h"
#include "shell/toolkit/forms.h"

void registerFrontdeskScreens()
{
    Forms::registerForm<CheckIn>(QStringLiteral("frmcheckIn"));
    Forms::registerForm<CheckOut>(QStringLiteral("frmCheckOut"));
    Forms::registerForm<Bill>(QStringLiteral("frmBill"));
}
