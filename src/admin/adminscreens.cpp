#include "admin/adminscreens.h"

#include "shell/toolkit/forms.h"

void registerAdminScreens() { }
