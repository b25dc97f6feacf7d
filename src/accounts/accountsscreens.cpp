/*
 * Declares the three accounts screens with Forms. Each gets an area, a menu entry with its object
 * name, and a side-bar entry with its label, image and standard icon. Today alone also gets F6 and
 * opens modeless.
 */
#include "accounts/accountsscreens.h"

#include "accounts/accountreport.h"
#include "accounts/guestpayment.h"
#include "accounts/today.h"
#include "toolkit/forms.h"

#include <QStyle>

using namespace AccountsScreens;
using Forms::Area;
namespace Menu = Forms::Menu;

void registerAccountsScreens()
{
    // Open to every administrator, not only to CHIEF.
    Forms::declare(Forms::screen<GuestPayment>(kGuestPayment, Area::Administrator)
                       .inMenu(Menu::Administrator, 50, QStringLiteral("Expenses"), QStringLiteral("payment"))
                       .onSideBar(50, QStringLiteral("Expense Entry"), QStringLiteral("Label24"),
                           QStringLiteral("Image19"), QStyle::SP_FileDialogDetailedView));
    // Open to the General area, from the Reports menu and the side bar.
    Forms::declare(Forms::screen<AccountReport>(kAccountReport, Area::General)
                       .inMenu(Menu::Reports, 10, QStringLiteral("Account"), QStringLiteral("mnuAccountReport"))
                       .onSideBar(100, QStringLiteral("Account Report"), QStringLiteral("Label20"),
                           QStringLiteral("Image15"), QStyle::SP_FileIcon));
    // Unlike the other two, it opens modeless and answers to F6.
    Forms::declare(Forms::screen<Today>(kToday, Area::General)
                       .inMenu(Menu::View, 30, QStringLiteral("Today"), QStringLiteral("mnuToday"), Qt::Key_F6)
                       .onSideBar(120, QStringLiteral("Today"), QStringLiteral("lblToday"), QStringLiteral("imgToday"),
                           QStyle::SP_MessageBoxInformation)
                       .openedModeless());
}
