#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The front desk's screens: their names, for the screens that open them, and their declaration.
namespace FrontdeskScreens
{
inline const QString kCheckIn = QStringLiteral("frmcheckIn");
inline const QString kCheckOut = QStringLiteral("frmCheckOut");
inline const QString kBill = QStringLiteral("frmBill");
inline const QString kReservations = QStringLiteral("frmreservations");
inline const QString kReservationList = QStringLiteral("frmReservationList");
inline const QString kEditGuest = QStringLiteral("frmEditGuest");
inline const QString kSearchGuest = QStringLiteral("frmSearchGuest");

// Other screens open a stay or a booking through these, when the user logged in may open the
// screen; each tells the clerk when the stay or booking is gone. Both block until it is closed.
// The guest editing screen on the guest's stay in house (the guest's first when the moment of
// check-in is not known).
void editStay(const QString& guestId, const QDate& checkedInOn = {}, const QTime& checkedInAt = {});
// The reservations screen changing the open reservation; false when it was not shown.
bool changeReservation(qint64 confirmation);
} // namespace FrontdeskScreens

// Declares this subsystem's screens (see Forms::declare).
void registerFrontdeskScreens();
