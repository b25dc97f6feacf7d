#include "frontdesk/frontdeskscreens.h"

#include "frontdesk/bill.h"
#include "frontdesk/checkin.h"
#include "frontdesk/checkout.h"
#include "frontdesk/editguest.h"
#include "frontdesk/reservationlist.h"
#include "frontdesk/reservations.h"
#include "frontdesk/searchguest.h"
#include "shell/toolkit/forms.h"

void registerFrontdeskScreens()
{
    Forms::registerForm<CheckIn>(QStringLiteral("frmcheckIn"));
    Forms::registerForm<CheckOut>(QStringLiteral("frmCheckOut"));
    Forms::registerForm<Bill>(QStringLiteral("frmBill"));
    Forms::registerForm<Reservations>(QStringLiteral("frmreservations"));
    Forms::registerForm<ReservationList>(QStringLiteral("frmReservationList"));
    Forms::registerForm<EditGuest>(QStringLiteral("frmEditGuest"));
    Forms::registerForm<SearchGuest>(QStringLiteral("frmSearchGuest"));
}
