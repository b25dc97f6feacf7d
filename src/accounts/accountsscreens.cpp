#include "accounts/accountsscreens.h"

#include "accounts/accountreport.h"
#include "accounts/guestpayment.h"
#include "accounts/today.h"
#include "shell/toolkit/forms.h"

void registerAccountsScreens()
{
    Forms::registerForm<GuestPayment>(QStringLiteral("frmGuestPayment"));
    Forms::registerForm<AccountReport>(QStringLiteral("frmAccountReport"));
    Forms::registerForm<Today>(QStringLiteral("frmToday"));
    Forms::setOpensModeless(QStringLiteral("frmToday"));
}
