#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The folio's screens: their names, the way other screens open a stay's folio, and their
// declaration.
namespace FolioScreens
{
inline const QString kFolio = QStringLiteral("frmFolio");
inline const QString kChargeItems = QStringLiteral("frmChargeItems");

// Opens the guest folio on one stay (any check-in time of that guest and day when the time is not
// known) from check-out, guest editing, Today or the room chart, when the user may open it.
void openOnStay(const QString& guestId, const QDate& checkedInOn, const QTime& checkedInAt);
// Issues the folio's invoice (a copy when nothing changed since the last one) and prints it,
// telling the clerk when it cannot.
void printInvoice(qint64 folioNo);
} // namespace FolioScreens

// Declares the folio's screens (see Forms::declare).
void registerFolioScreens();
