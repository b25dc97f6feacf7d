/*
 * Declares the front desk screens with the Forms registry: their menu entries, side-bar and tray
 * places, and shortcuts. It also hands the room chart the actions its cells run. Every opening
 * goes through permittedScreen, so a user who may not open a screen gets nothing, with no message.
 * Each opener loads its screen, presets it on a room, night, stay or booking, and shows it
 * modally. editStay and changeReservation are shared with other screens, and the chart's edit and
 * change actions call them too.
 */
#include "frontdesk/frontdeskscreens.h"

#include "frontdesk/bill.h"
#include "frontdesk/checkin.h"
#include "frontdesk/checkout.h"
#include "frontdesk/editguest.h"
#include "frontdesk/reservationlist.h"
#include "frontdesk/reservations.h"
#include "frontdesk/searchguest.h"
#include "rooms/roomchart.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QStyle>

using namespace FrontdeskScreens;
using Forms::Area;
namespace Menu = Forms::Menu;

namespace
{

// The screen, loaded, when the user logged in may open it.
template <class T> T* permittedScreen(const QString& name)
{
    // Null when the user may not open the screen. Every caller then does nothing.
    return Forms::permits(name) ? Forms::load<T>(name) : nullptr;
}

// What the room chart's cells open.
RoomChart::CellScreens chartCellScreens()
{
    // Each action opens its screen already set on the cell's room, night, guest or booking.
    RoomChart::CellScreens screens;
    screens.checkIn = [](const QString& roomNo) {
        if (auto* checkIn = permittedScreen<CheckIn>(kCheckIn)) {
            checkIn->chooseRoom(roomNo);
            Forms::showModal(checkIn);
        }
    };
    screens.reserve = [](const QString& roomNo, const QDate& night) {
        if (auto* booking = permittedScreen<Reservations>(kReservations)) {
            booking->bookRoom(roomNo, night);
            Forms::showModal(booking);
        }
    };
    // The chart passes no moment of check-in, so editStay is called with the default date and
    // time.
    screens.editStay = [](const QString& guestId) { editStay(guestId); };
    screens.changeReservation = [](qint64 confirmation) { changeReservation(confirmation); };
    return screens;
}

} // namespace

void FrontdeskScreens::editStay(const QString& guestId, const QDate& checkedInOn, const QTime& checkedInAt)
{
    auto* editing = permittedScreen<EditGuest>(kEditGuest);
    if (!editing)
        return;
    // When the stay is gone, the clerk is told and the loaded screen is not shown.
    if (!editing->chooseStay(guestId, checkedInOn, checkedInAt)) {
        Messages::inform(QStringLiteral("The guest %1 is no longer in house.").arg(guestId), editing->windowTitle());
        return;
    }
    Forms::showModal(editing);
}

bool FrontdeskScreens::changeReservation(qint64 confirmation)
{
    auto* booking = permittedScreen<Reservations>(kReservations);
    // The check short-circuits, so changeBooking runs only on a screen the user may open. A
    // booking it cannot load means nothing is shown and false is returned.
    if (!booking || !booking->changeBooking(confirmation))
        return false;
    Forms::showModal(booking);
    return true;
}

void registerFrontdeskScreens()
{
    // Registration also hands the chart its cell actions.
    RoomChart::setCellScreens(chartCellScreens());
    Forms::declare(Forms::screen<Reservations>(kReservations, Area::Guests)
                       .inMenu(Menu::Guests, 10, QStringLiteral("Reservations"), QStringLiteral("Res"), Qt::Key_F4)
                       .onSideBar(60, QStringLiteral("Make Reservation"), QStringLiteral("Label22"),
                           QStringLiteral("Image17"), QStyle::SP_FileDialogNewFolder));
    Forms::declare(
        Forms::screen<ReservationList>(kReservationList, Area::Guests)
            .inMenu(Menu::Guests, 20, QStringLiteral("Reservations List"), QStringLiteral("mnuReservationList"))
            .onSideBar(70, QStringLiteral("Reservations List"), QStringLiteral("lblReservationList"),
                QStringLiteral("imgReservationList"), QStyle::SP_FileDialogDetailedView));
    Forms::declare(Forms::screen<CheckIn>(kCheckIn, Area::Guests)
                       .inMenu(Menu::Guests, 30, QStringLiteral("CheckIn"), QStringLiteral("mnuGuCheckIn"), Qt::Key_F2)
                       .onSideBar(10, QStringLiteral("Check In"), QStringLiteral("Label6"), QStringLiteral("Image4"),
                           QStyle::SP_ArrowRight)
                       .inTray(10, QStringLiteral("CheckIn"), QStringLiteral("checkin"))
                       .closedByAboutBox());
    // Edit Entry gets a menu entry only; the chart and editStay also open this screen.
    Forms::declare(Forms::screen<EditGuest>(kEditGuest, Area::Guests)
                       .inMenu(Menu::Guests, 40, QStringLiteral("Edit Entry"), QStringLiteral("mnuGuEdit"))
                       .closedByAboutBox());
    Forms::declare(
        Forms::screen<CheckOut>(kCheckOut, Area::Guests)
            .inMenu(Menu::Guests, 50, QStringLiteral("CheckOut"), QStringLiteral("mnuGuCheckOut"), Qt::Key_F3)
            .onSideBar(20, QStringLiteral("Check Out"), QStringLiteral("Label7"), QStringLiteral("Image5"),
                QStyle::SP_ArrowLeft)
            .inTray(20, QStringLiteral("Checkout"), QStringLiteral("checkout"))
            .closedByAboutBox());
    // Guest search sits in its own area and uses the platform's standard Find key.
    Forms::declare(
        Forms::screen<SearchGuest>(kSearchGuest, Area::GuestSearch)
            .inMenu(Menu::Search, 30, QStringLiteral("Guest"), QStringLiteral("mnuSrchGuest"), QKeySequence::Find)
            .onSideBar(30, QStringLiteral("Search Guest"), QStringLiteral("Label8"), QStringLiteral("Image6"),
                QStyle::SP_FileDialogContentsView)
            .closedByAboutBox());
    // The bill is declared with no menu, side-bar or tray place, so these entries give the user no
    // way to open it directly.
    Forms::declare(Forms::screen<Bill>(kBill, Area::Program));
}
