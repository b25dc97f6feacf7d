#include "frontdesk/frontdeskscreens.h"

#include "shell/toolkit/forms.h"

void registerFrontdeskScreens()
{
}
