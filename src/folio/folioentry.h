#pragma once

#include "shell/toolkit/forms.h"

#include <QDate>
#include <QMetaObject>
#include <QString>
#include <QTime>

// Opens the guest folio on one stay (any check-in time of that guest and day when the time is
// not known), from any screen (check-out, guest editing, Today, the room
// chart) without linking the folio's screens: the screen is found by its registered name.
namespace FolioEntry
{

inline constexpr auto kFormName = "frmFolio";

inline void open(const QString& guestId, const QDate& checkedInOn, const QTime& checkedInAt)
{
    const QString name = QString::fromLatin1(kFormName);
    if (!Forms::permits(name))
        return;
    QWidget* folio = Forms::load(name);
    if (!folio)
        return;
    QMetaObject::invokeMethod(folio, "openOnStay", Q_ARG(QString, guestId), Q_ARG(QDate, checkedInOn),
        Q_ARG(QTime, checkedInAt));
    Forms::showModal(folio);
}

} // namespace FolioEntry
