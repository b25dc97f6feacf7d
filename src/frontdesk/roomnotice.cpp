/*
 * Builds the red notice label, works out the nights a planned stay claims, and keeps the notice
 * refreshed from the room list and date pickers. It also asks the clerk before a held room is
 * given. The notice text comes from Occupancy::roomNotice and the hold from RoomHolds::holder.
 */
#include "frontdesk/roomnotice.h"

#include "toolkit/messages.h"
#include "toolkit/widgets.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace RoomNotice
{

QLabel* label(QWidget* parent)
{
    auto* notice = Widgets::plainText(Widgets::named(new QLabel(parent), "lblRoomNotice"));
    notice->setStyleSheet(QStringLiteral("color: #b00020;"));
    notice->setWordWrap(true); // a long notice wraps instead of squeezing the boxes beside it
    return notice;
}

Occupancy::Nights plannedNights(const QDate& arrival, const QDate& departure, bool byHour)
{
    // An hour stay's departure is ignored: both ends are the arrival, so it claims that one day.
    return Occupancy::bookedNights(arrival, byHour ? arrival : departure);
}

void follow(QLabel* notice, QComboBox* roomNo, std::function<Occupancy::Nights()> nights, const QList<QWidget*>& inputs,
    std::function<QString()> ownGuestId)
{
    const auto refresh = [notice, roomNo, nights, ownGuestId] {
        const Occupancy::Nights wanted = nights();
        // With nothing chosen the room is empty text, not whatever the list still shows.
        const QString room = roomNo->currentIndex() >= 0 ? roomNo->currentText() : QString();
        notice->setText(Occupancy::roomNotice(room, wanted.first, wanted.last, ownGuestId ? ownGuestId() : QString()));
    };
    // Inputs that are neither a list nor a date picker are passed over; each connection has the
    // notice as context, so it ends when the notice goes.
    for (QWidget* input : inputs) {
        if (auto* list = qobject_cast<QComboBox*>(input)) {
            QObject::connect(list, &QComboBox::currentIndexChanged, notice, refresh);
            // A list refilled without signals (a new room type) may have lost its choice quietly;
            // look again once the filling is over.
            QObject::connect(list->model(), &QAbstractItemModel::modelReset, notice, refresh, Qt::QueuedConnection);
            QObject::connect(list->model(), &QAbstractItemModel::rowsRemoved, notice, refresh, Qt::QueuedConnection);
        } else if (auto* date = qobject_cast<QDateEdit*>(input))
            QObject::connect(date, &QDateEdit::dateChanged, notice, refresh);
    }
}

bool confirmRoom(
    const QString& roomNo, const Occupancy::Nights& nights, const RoomHolds::Except& except, const QString& question)
{
    QString error;
    const std::optional<Occupancy::Occupant> holder = RoomHolds::holder(roomNo, nights, except, &error);
    // A failed read refuses, so the caller saves nothing, rather than treating the room as free.
    if (!error.isEmpty()) {
        Messages::show(
            QStringLiteral("Whether room %1 is free could not be read; nothing was saved.\n%2").arg(roomNo, error), {},
            QMessageBox::Warning);
        return false;
    }
    // A free room passes without a question.
    return !holder || Messages::askYesNoDefaultNo(RoomHolds::heldText(*holder) + QLatin1Char(' ') + question);
}

} // namespace RoomNotice
