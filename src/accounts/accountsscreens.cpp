#include "accounts/accountsscreens.h"

#include "shell/toolkit/forms.h"

void registerAccountsScreens()
{
}
