/*
 * Connects the folio's screens to the rest of the program. registerFolioScreens hands the room
 * screens a folio opener and the account report its takings model, then declares the folio and
 * charge-items screens with their menus and rights. openOnStay and printInvoice are the entry
 * points other code calls.
 */
#include "folio/folioscreens.h"

#include "accounts/accountreport.h"
#include "folio/chargeitemsscreen.h"
#include "folio/guestfolio.h"
#include "folio/invoice.h"
#include "folio/takingsreportmodel.h"
#include "rooms/roomscreenparts.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"

#include <QStyle>

using namespace FolioScreens;
using Forms::Area;

void FolioScreens::openOnStay(const QString& guestId, const QDate& checkedInOn, const QTime& checkedInAt)
{
    // The right is checked before loading, so a clerk without it gets no screen at all.
    if (!Forms::permits(kFolio))
        return;
    auto* folio = Forms::load<GuestFolio>(kFolio);
    if (!folio)
        return;
    folio->openOnStay(guestId, checkedInOn, checkedInAt);
    Forms::showModal(folio);
}

void FolioScreens::printInvoice(qint64 folioNo)
{
    const QString title = QStringLiteral("Guest Folio");
    QString error;
    // The invoice is issued before printing. If printing then fails, the invoice already exists
    // under its number, which is why the message asks for it to be printed again.
    const auto invoice = Invoices::issue(folioNo, &error);
    if (!invoice) {
        Messages::inform(QStringLiteral("The invoice was not made: %1").arg(error), title);
        return;
    }
    if (!Printing::printFixedText(invoice->text, QStringLiteral("Invoice %1").arg(invoice->number)))
        Messages::inform(
            QStringLiteral("The invoice %1 was not printed; print it again to get a copy.").arg(invoice->number),
            title);
}

void registerFolioScreens()
{
    // The screens below the folio that open a stay's folio or show its takings.
    const auto openFolio
        = [](const QString& guestId, const QDate& checkedInOn) { openOnStay(guestId, checkedInOn, QTime()); };
    RoomScreenParts::setStayFolioOpener(openFolio);
    AccountReport::setTakingsView([](QObject* parent) { return new TakingsReportModel(parent); });
    // Front Office and Administrator.
    Forms::declare(
        Forms::screen<GuestFolio>(kFolio, Area::Guests)
            .inMenu(Forms::Menu::Guests, 60, QStringLiteral("Guest Folio"), QStringLiteral("mnuFolio"), Qt::Key_F7)
            .onSideBar(25, QStringLiteral("Guest Folio"), QStringLiteral("lblFolio"), QStringLiteral("imgFolio"),
                QStyle::SP_FileDialogDetailedView));
    // chiefOnly limits who can open the screen. ChargeItems::save and retire still check the CHIEF
    // right when they write.
    Forms::declare(
        Forms::screen<ChargeItemsScreen>(kChargeItems, Area::Administrator)
            .inMenu(Forms::Menu::Administrator, 92, QStringLiteral("Charge Items"), QStringLiteral("mnuChargeItems"))
            .chiefOnly(QStringLiteral("Charge Items")));
}
