/*
 * Asks for the reason a reservation is cancelled and, on OK, passes the confirmation number, the
 * trimmed reason and the current time to ReservationBook::cancel. The dialog is accepted only
 * after the book reports success. An empty reason, a reason TypedText refuses, or a failed
 * cancellation each leave it open with the reason box still editable, so a caller can take an
 * accepted dialog to mean the reservation is cancelled.
 */
#include "frontdesk/cancelreservation.h"

#include "data/clock.h"
#include "rooms/reservationbook.h"
#include "toolkit/keyboard.h"
#include "toolkit/messages.h"
#include "toolkit/typedtext.h"
#include "toolkit/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CancelReservation::CancelReservation(qint64 confirmation, QWidget* parent)
    : QDialog(parent)
    , m_confirmation(confirmation)
{
    setObjectName(QStringLiteral("frmCancelReservation"));
    // The number is formatted once and used in both the title and the prompt, so the two always
    // show the same text.
    const QString number = ReservationBook::confirmationText(confirmation);
    setWindowTitle(QStringLiteral("Cancel Reservation %1").arg(number));

    m_reason = Widgets::named(new QLineEdit(this), "txtCancelReason");
    m_reason->setMinimumWidth(320);
    auto* ok = Widgets::button(QStringLiteral("&OK"), "cmdOK", this);
    auto* cancel = Widgets::button(QStringLiteral("&Cancel"), "cmdCancel", this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Reason"), m_reason);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Why is reservation %1 cancelled?").arg(number), this));
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CancelReservation::cancelReservation);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Keyboard::prepare(this); // opened by the list itself, not loaded as a screen
}

void CancelReservation::cancelReservation()
{
    // Trimmed first, so a reason of only spaces counts as empty and is refused.
    const QString reason = m_reason->text().trimmed();
    if (reason.isEmpty()) {
        Messages::show(QStringLiteral("Type the reason for the cancellation."), windowTitle());
        m_reason->setFocus();
        return;
    }
    // The reason is checked against the field ReservationBook will store it in; on refusal the
    // dialog stays open without writing anything.
    if (TypedText::refused(m_reason, ReservationBook::cancelReasonField(reason), windowTitle()))
        return;
    QString error;
    // The book's error text is added below a line saying nothing was written; the dialog stays
    // open so the clerk may try again or press Cancel.
    if (!ReservationBook::cancel(m_confirmation, reason, Clock::now(), &error)) {
        Messages::show(QStringLiteral("The reservation was not cancelled; nothing was written.\n%1").arg(error),
            windowTitle(), QMessageBox::Warning);
        return;
    }
    // Reached only after the book reports success, so rejection always means nothing was
    // cancelled.
    accept();
}
