/*
 * Shows the reservation book as a grid filtered by status and search text, and opens the change,
 * cancel and check-in screens for the chosen open booking. The status box chooses what
 * ReservationBook::list reads. The find box only narrows the rows ReservationListModel already
 * holds, without reading again. After a screen reports a change, showReservations reads the list
 * again and returns the current row to the same confirmation number. enableButtons runs again
 * whenever the row, the status or the search changes.
 */
#include "frontdesk/reservationlist.h"

#include "data/clock.h"
#include "frontdesk/cancelreservation.h"
#include "frontdesk/checkin.h"
#include "frontdesk/frontdeskscreens.h"
#include "frontdesk/reservationlistmodel.h"
#include "rooms/reservationbook.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/modalloops.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using Widgets::named;

namespace
{

// The status filter's entries, in the order cboResStatus lists them.
const ReservationBook::Filter kFilters[] = { ReservationBook::Filter::Open, ReservationBook::Filter::CheckedIn,
    ReservationBook::Filter::Cancelled, ReservationBook::Filter::NoShow, ReservationBook::Filter::All };

} // namespace

ReservationList::ReservationList(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReservationList"));
    setWindowTitle(QStringLiteral("Reservations List"));
    buildControls();
    resize(1000, 560);

    // Without an open database the dialog stays empty and no list is read.
    if (!openDatabaseForScreen(this))
        return;
    QString error;
    // The "||" stops early: when marking no-shows fails, numbering is not tried, and the one error
    // text holds the first failure. Either way the list is still shown after the warning.
    if (!ReservationBook::markNoShows(Clock::now(), nullptr, &error) || !ReservationBook::numberUnnumbered(&error))
        Messages::show(QStringLiteral("The reservations could not be brought up to date: %1").arg(error), windowTitle(),
            QMessageBox::Warning);
    showReservations();
}

void ReservationList::buildControls()
{
    m_find = named(new QLineEdit(this), "txtResFind");
    m_find->setPlaceholderText(QStringLiteral("Name, IC, phone, room or confirmation"));
    m_find->setClearButtonEnabled(true);
    m_status = named(new QComboBox(this), "cboResStatus");
    m_status->addItems({ QStringLiteral("Open"), QStringLiteral("Checked In"), QStringLiteral("Cancelled"),
        QStringLiteral("No-show"), QStringLiteral("All") });
    m_status->setCurrentIndex(0);

    m_model = new ReservationListModel(this);
    m_grid = named(new QTableView(this), "grdReservations");
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setWordWrap(false);
    // Widths set once: measuring 20,000 rows on every search would cost more than the search.
    const int widths[ReservationListModel::ColumnCount] = { 90, 82, 82, 95, 50, 150, 115, 105, 82, 80 };
    for (int column = 0; column < ReservationListModel::ColumnCount; ++column)
        m_grid->setColumnWidth(column, widths[column]);

    m_change = Widgets::button(QStringLiteral("C&hange"), "cmdResChange", this);
    m_cancel = Widgets::button(QStringLiteral("&Cancel Reservation"), "cmdResCancel", this);
    m_checkIn = Widgets::button(QStringLiteral("Check &In"), "cmdResCheckIn", this);
    auto* close = Widgets::button(QStringLiteral("C&lose"), "cmdClose", this);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Find"), this));
    filters->addWidget(m_find, 1);
    filters->addWidget(new QLabel(QStringLiteral("Status"), this));
    filters->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { m_change, m_cancel, m_checkIn })
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Widgets::heading(QStringLiteral("Reservations List"), this));
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    // Searching only narrows the rows held, so the current row may now show another booking or
    // none. That is why the buttons are set again.
    connect(m_find, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->setSearch(text);
        enableButtons();
    });
    // A new status reads the book again, because the status is applied by the query and not by the
    // model.
    connect(m_status, &QComboBox::currentIndexChanged, this, &ReservationList::showReservations);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ReservationList::enableButtons);
    connect(m_change, &QPushButton::clicked, this, &ReservationList::changeReservation);
    connect(m_cancel, &QPushButton::clicked, this, &ReservationList::cancelReservation);
    connect(m_checkIn, &QPushButton::clicked, this, &ReservationList::checkInReservation);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void ReservationList::showReservations()
{
    // Taken before the model is reset, because the reset drops the current index.
    const qint64 chosen = chosenConfirmation();
    // currentIndex is -1 when no entry is chosen. Clamping to 0 keeps kFilters in range and falls
    // back to Open.
    const int filter = std::max(0, m_status->currentIndex());
    QString error;
    m_model->setBookings(ReservationBook::list(kFilters[filter], &error));
    // The model still gets whatever list came back; the error is reported afterwards.
    if (!error.isEmpty())
        reportUnreadableDatabase(error);
    // chosenConfirmation gives 0 for no booking, so nothing is looked up. A booking the new list
    // or the search leaves out gets no current row.
    const int row = chosen ? m_model->rowOf(chosen) : -1;
    if (row >= 0)
        m_grid->setCurrentIndex(m_model->index(row, 0));
    enableButtons();
}

qint64 ReservationList::chosenConfirmation() const
{
    const ReservationBook::Booking* b = m_model->bookingAt(m_grid->currentIndex().row());
    return b ? b->confirmation : 0;
}

void ReservationList::enableButtons()
{
    const ReservationBook::Booking* b = m_model->bookingAt(m_grid->currentIndex().row());
    // The actions all go by confirmation number, so a booking without a positive number is left
    // alone, like one that is not open.
    const bool open = b && b->status == ReservationBook::Status::Open && b->confirmation > 0;
    m_change->setEnabled(open);
    m_cancel->setEnabled(open);
    // Check-in waits for the arrival day. A booking for tomorrow can be changed or cancelled but
    // not checked in yet.
    m_checkIn->setEnabled(open && b->arrival <= Clock::today());
}

void ReservationList::changeReservation()
{
    const qint64 confirmation = chosenConfirmation();
    // The list is read again only when the change screen reports that it saved.
    if (confirmation && FrontdeskScreens::changeReservation(confirmation))
        showReservations();
}

void ReservationList::cancelReservation()
{
    const qint64 confirmation = chosenConfirmation();
    if (!confirmation)
        return;
    if (ModalLoops::ending())
        return; // the session is ending: nothing new opens
    CancelReservation dialog(confirmation, this);
    const ModalLoops::Running running; // a log-off ends this loop before the list goes
    if (dialog.exec() == QDialog::Accepted)
        showReservations();
}

void ReservationList::checkInReservation()
{
    const qint64 confirmation = chosenConfirmation();
    // The form is loaded before the confirmation is checked. When takeUpReservation returns false,
    // the form is not shown and the list is not read again.
    auto* form = Forms::load<CheckIn>(FrontdeskScreens::kCheckIn);
    if (!confirmation || !form || !form->takeUpReservation(confirmation))
        return;
    Forms::showModal(form);
    // Read again once the check-in form closes, whatever the clerk did, because the booking may
    // now be checked in.
    showReservations();
}
