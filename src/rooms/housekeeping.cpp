/*
 * Builds the housekeeping dialog: state and floor filter combos above a table view over a
 * HousekeepingModel, buttons that act on the selected rooms or print the list, and a box for
 * setting rooms out of order for a span of nights. Each change goes through HousekeepingStore and
 * is followed by showRooms. showRooms rereads today's board and restores the selection by room
 * number, since the model reset drops it. Filtering only changes which of the rows already read
 * the model shows, and it restores the selection the same way. The floor list is filled once,
 * after the first read.
 */
#include "rooms/housekeeping.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "rooms/housekeepingmodel.h"
#include "rooms/housekeepingstore.h"
#include "rooms/occupancy.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/printing.h"
#include "toolkit/typedtext.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using HousekeepingStore::State;
using Widgets::button;
using Widgets::named;

namespace
{

// First entry of both filter combos. It carries no item data, so the state filter's currentData()
// is invalid and the floor filter's is an empty string; setFilter reads both as no filter.
const QString kAll = QStringLiteral("All");

// Both out-of-order pickers start at today, so by default the first and last night are the same
// day.
QDateEdit* datePicker(const char* name, QWidget* parent)
{
    auto* picker = named(new QDateEdit(Clock::today(), parent), name);
    picker->setDisplayFormat(QString::fromLatin1(Formats::kDate));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

Housekeeping::Housekeeping(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHousekeeping"));
    setWindowTitle(QStringLiteral("Housekeeping"));
    buildControls();
    resize(900, 600);

    // Rows are read before the floors are filled, because fillFloors takes its floors from the
    // model's rows.
    if (!openDatabaseForScreen(this))
        return;
    showRooms();
    fillFloors();
}

void Housekeeping::buildControls()
{
    m_stateFilter = named(new QComboBox(this), "cboHkState");
    m_stateFilter->addItem(kAll);
    // Each state carries its enum value as item data, which applyFilters turns back into a State.
    for (State state : HousekeepingStore::allStates())
        m_stateFilter->addItem(HousekeepingStore::stateName(state), int(state));
    m_floorFilter = named(new QComboBox(this), "cboHkFloor");
    auto* occupiedDirty = button(QStringLiteral("&Mark occupied rooms dirty"), "cmdHkOccupiedDirty", this);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("State"), this));
    filters->addWidget(m_stateFilter);
    filters->addWidget(new QLabel(QStringLiteral("Floor"), this));
    filters->addWidget(m_floorFilter);
    filters->addStretch(1);
    filters->addWidget(occupiedDirty);

    m_model = new HousekeepingModel(this);
    m_grid = named(new QTableView(this), "grdHousekeeping");
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // Widths are set for the first five columns only; the sixth, Note, stretches to fill the rest.
    for (const auto& [column, width] : { std::pair { 0, 70 }, { 1, 110 }, { 2, 100 }, { 3, 120 }, { 4, 150 } })
        m_grid->setColumnWidth(column, width);

    auto* clean = button(QStringLiteral("C&lean"), "cmdHkClean", this);
    auto* dirty = button(QStringLiteral("&Dirty"), "cmdHkDirty", this);
    auto* inspected = button(QStringLiteral("&Inspected"), "cmdHkInspected", this);
    auto* print = button(QStringLiteral("&Print"), "cmdHkPrint", this);
    auto* close = button(QStringLiteral("&Close"), "cmdClose", this);
    auto* states = new QHBoxLayout;
    states->addWidget(new QLabel(QStringLiteral("Set the chosen rooms:"), this));
    states->addWidget(clean);
    states->addWidget(dirty);
    states->addWidget(inspected);
    states->addStretch(1);
    states->addWidget(print);
    states->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Widgets::heading(QStringLiteral("Housekeeping"), this));
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addLayout(states);
    layout->addWidget(buildOutOfOrderBox());

    // Both filters reapply on every index change, including a return to All.
    connect(m_stateFilter, &QComboBox::currentIndexChanged, this, &Housekeeping::applyFilters);
    connect(m_floorFilter, &QComboBox::currentIndexChanged, this, &Housekeeping::applyFilters);
    connect(occupiedDirty, &QPushButton::clicked, this, &Housekeeping::markOccupiedRoomsDirty);
    connect(clean, &QPushButton::clicked, this, [this] { setChosenState(State::Clean); });
    connect(dirty, &QPushButton::clicked, this, [this] { setChosenState(State::Dirty); });
    connect(inspected, &QPushButton::clicked, this, [this] { setChosenState(State::Inspected); });
    connect(print, &QPushButton::clicked, this, &Housekeeping::printList);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

QWidget* Housekeeping::buildOutOfOrderBox()
{
    auto* box = new QGroupBox(QStringLiteral("Out of order"), this);
    m_reason = named(new QLineEdit(box), "txtOooReason");
    m_reason->setPlaceholderText(QStringLiteral("What is wrong"));
    m_from = datePicker("dtpOooFrom", box);
    m_to = datePicker("dtpOooTo", box);
    m_from->setAccessibleName(QStringLiteral("Out of order nights from"));
    m_to->setAccessibleName(QStringLiteral("Out of order nights to"));
    auto* outOfOrder = button(QStringLiteral("&Out of Order"), "cmdHkOutOfOrder", box);
    auto* row = new QHBoxLayout(box);
    row->addWidget(new QLabel(QStringLiteral("Reason"), box));
    row->addWidget(m_reason, 1);
    row->addWidget(new QLabel(QStringLiteral("Nights from"), box));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("to"), box));
    row->addWidget(m_to);
    row->addWidget(outOfOrder);
    connect(outOfOrder, &QPushButton::clicked, this, &Housekeeping::setChosenOutOfOrder);
    return box;
}

void Housekeeping::fillFloors()
{
    // Blocks index-changed signals while the list is cleared and refilled, so applyFilters does
    // not run at each step; the combo ends on All.
    const QSignalBlocker quiet(m_floorFilter);
    m_floorFilter->clear();
    m_floorFilter->addItem(kAll);
    for (const QString& floor : m_model->floors())
        m_floorFilter->addItem(QStringLiteral("Floor %1").arg(floor), floor);
}

void Housekeeping::showRooms()
{
    // Selection and cursor are saved by room number before setRows resets the model and clears
    // them.
    const QStringList chosen = chosenRooms();
    const QString cursorRoom = roomAtCursor();
    QString error;
    m_model->setRows(HousekeepingBoard::rows(Clock::today(), &error));
    choose(chosen, cursorRoom);
    // Rows read before a failure are still shown; the error is reported after the list is redrawn.
    if (!error.isEmpty())
        reportUnreadableDatabase(error);
}

void Housekeeping::applyFilters()
{
    const QStringList chosen = chosenRooms();
    const QString cursorRoom = roomAtCursor();
    const QVariant state = m_stateFilter->currentData();
    // The floor filter's data is an empty string for All, which the model reads as every floor.
    m_model->setFilter(
        state.isValid() ? std::optional(State(state.toInt())) : std::nullopt, m_floorFilter->currentData().toString());
    choose(chosen, cursorRoom);
}

QStringList Housekeeping::chosenRooms() const
{
    QStringList rooms;
    // Selected row numbers are positions in the filtered list, so the model maps them to room
    // numbers through its shown rows.
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rooms << m_model->roomNoAt(index.row());
    return rooms;
}

QString Housekeeping::roomAtCursor() const
{
    const QModelIndex cursor = m_grid->currentIndex();
    return cursor.isValid() ? m_model->roomNoAt(cursor.row()) : QString();
}

void Housekeeping::choose(const QStringList& roomNos, const QString& cursorRoom)
{
    // Rooms no longer shown, whether filtered out or gone, are skipped because rowOf gives -1 for
    // them.
    QItemSelection selection;
    for (const QString& roomNo : roomNos)
        if (const int row = m_model->rowOf(roomNo); row >= 0)
            selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    // NoUpdate moves the keyboard row without touching the selection, which is set in one step
    // just after.
    if (const int row = m_model->rowOf(cursorRoom); row >= 0)
        m_grid->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
    // ClearAndSelect replaces whatever is selected with exactly the saved rooms; an empty list
    // leaves nothing selected.
    m_grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void Housekeeping::reportRefusal(const QString& error)
{
    Messages::show(QStringLiteral("The rooms were not changed; nothing was saved.\n%1").arg(error), windowTitle(),
        QMessageBox::Warning);
}

void Housekeeping::setChosenState(State state)
{
    const QStringList rooms = chosenRooms();
    if (rooms.isEmpty()) {
        Messages::inform(QStringLiteral("Choose one or more rooms in the list."), windowTitle());
        return;
    }
    QString error;
    // The list is reread below whether or not the store refused, so it shows what the database
    // holds.
    if (!HousekeepingStore::setState(rooms, state, &error))
        reportRefusal(error);
    showRooms();
    m_grid->setFocus(); // the clerk goes on down the list from the row just changed
}

// Rooms a guest holds or has booked on those nights are set out of order only when the clerk says so.
bool Housekeeping::occupiedNightsAccepted(const QStringList& roomNos)
{
    // Gathers the occupancy notice of each chosen room for the picked nights. Rooms with no notice
    // add nothing, and when no room has one, no question is asked.
    QStringList claims;
    for (const QString& roomNo : roomNos)
        if (const QString notice = Occupancy::roomNotice(roomNo, m_from->date(), m_to->date()); !notice.isEmpty())
            claims << notice + QLatin1Char('.');
    return claims.isEmpty()
        || Messages::askYesNoDefaultNo(
            claims.join(QLatin1Char('\n')) + QStringLiteral("\nSet out of order anyway?"), windowTitle());
}

void Housekeeping::setChosenOutOfOrder()
{
    const QStringList rooms = chosenRooms();
    if (rooms.isEmpty()) {
        Messages::inform(QStringLiteral("Choose one or more rooms in the list."), windowTitle());
        return;
    }
    // The reason is passed untrimmed; the store trims it before saving and makes its own
    // empty-reason check.
    const HousekeepingStore::OutOfOrder nights { m_reason->text(), m_from->date(), m_to->date() };
    if (nights.reason.trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("Enter the reason the room is out of order."), windowTitle());
        m_reason->setFocus();
        return;
    }
    // The reason is checked against the store's own field rules before any database read; when
    // they refuse it, nothing more is done.
    if (TypedText::refused(m_reason, HousekeepingStore::outOfOrderReasonField(nights.reason), windowTitle()))
        return;
    // Asked only after the reason passes, so the clerk is not asked about guests for a change that
    // would be refused anyway.
    if (!occupiedNightsAccepted(rooms))
        return;
    QString error;
    // The reason is cleared only on success, so a refused change keeps the typed text for another
    // try.
    if (HousekeepingStore::setOutOfOrder(rooms, nights, &error))
        m_reason->clear();
    else
        reportRefusal(error);
    showRooms();
}

void Housekeeping::markOccupiedRoomsDirty()
{
    // The count is reported only when the store succeeds; it is 0 when no room counts as occupied
    // today.
    int marked = 0;
    QString error;
    if (!HousekeepingStore::markOccupiedRoomsDirty(&marked, &error))
        reportRefusal(error);
    else
        Messages::inform(QStringLiteral("Occupied rooms marked dirty: %1.").arg(marked), windowTitle());
    showRooms();
}

// The rooms shown, floor by floor, for the housekeeper to tick off.
void Housekeeping::printList()
{
    // rowCount is the filtered list, so printing is also refused when the filters hide every room.
    if (m_model->rowCount() == 0) {
        Messages::inform(QStringLiteral("There is no room in the list to print."), windowTitle());
        return;
    }
    Printing::Table table;
    table.titleLines << Database::CompanyName()
                     << QStringLiteral("Housekeeping list for %1").arg(Formats::date(Clock::today()));
    // A Floor column goes in front of the model's six headings, giving seven columns to match the
    // seven widths below.
    table.headings = QStringList { QStringLiteral("Floor") } + HousekeepingModel::headings();
    table.columnWidths = { 700, 900, 1600, 1400, 1900, 2200, 6000 };
    QString floor;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString rowFloor = m_model->rowAt(row).floor;
        // The floor is printed only on the first row of each floor, so a floor reads as one block.
        // This works because the board sorts by floor and filtering keeps that order. Example:
        // rooms 101, 102 and 201 print as "1", "" and "2".
        table.rows << (QStringList { rowFloor != floor || row == 0 ? rowFloor : QString() } + m_model->cellsAt(row));
        floor = rowFloor;
    }
    Printing::printTable(table, windowTitle());
}
