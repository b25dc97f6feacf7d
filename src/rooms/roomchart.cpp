/*
 * Shows rooms down the side and the nights of a span across the top, drawn by RoomChartModel, with
 * a pane describing the current cell. The from-date and the days combo both lead to showSpan.
 * showSpan reloads the model, redraws the merged cells, restores the current cell and refreshes
 * the pane. The Earlier, Later and Today buttons, PageUp, PageDown, Home and LiveView all end in
 * that same reload. Double-click, Enter and the context menu turn a cell into an action through
 * cellAt and cellAction. openChosen hands that action to the callbacks stored by setCellScreens,
 * which every chart shares, and then reloads.
 */
#include "rooms/roomchart.h"

#include "data/clock.h"
#include "data/formats.h"
#include "rooms/reservationbook.h"
#include "rooms/roomchartmodel.h"
#include "rooms/roomscreenparts.h"
#include "settings/appsettings.h"
#include "toolkit/csvexport.h"
#include "toolkit/forms.h"
#include "toolkit/liveview.h"
#include "toolkit/messages.h"
#include "toolkit/modalloops.h"
#include "toolkit/opendatabase.h"
#include "toolkit/screen.h"
#include "toolkit/widgets.h"
#include "toolkit/windowplace.h"

#include <algorithm>

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

using Widgets::named;

namespace
{

// The last chosen number of days, stored as text and read back as an int.
const QString kDaysSetting = QStringLiteral("RoomChartDays");

QLabel* legendChip(const QString& text, const QString& kind, QWidget* parent)
{
    // The same look the chart gives a claim of that kind, so the legend's colours and mark match
    // the cells.
    const RoomChartModel::Look look = RoomChartModel::lookOf(kind);
    auto* chip = new QLabel(look.mark + QLatin1Char(' ') + text, parent);
    chip->setStyleSheet(
        QStringLiteral("background: %1; color: %2; padding: 2px 8px;").arg(look.background.name(), look.text.name()));
    return chip;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = named(new QPushButton(caption, parent), name);
    // Off, so no button becomes the dialog's default and takes Return; the event filter sends
    // Return on the chart to openCell.
    b->setAutoDefault(false);
    return b;
}

} // namespace

RoomChart::RoomChart(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRoomChart"));
    setWindowTitle(QStringLiteral("Room Chart"));
    buildControls();
    // Left open beside the other screens, Today to its right where the screen is wide enough.
    setGeometry(WindowPlace::besideTheDesk(Screen::available(), WindowPlace::Half::Left, minimumSizeHint()));

    // Unlike the status screen, the chart goes on loading even when the database cannot be opened.
    openDatabaseForScreen();
    // A booking whose arrival day is over without a check-in no longer holds its room.
    ReservationBook::markNoShows(Clock::now());
    showSpan();
    // Each time LiveView runs its callback the chart reloads, exactly as a date change does.
    new LiveView(this, [this] { showSpan(); });
    m_view->setFocus();
    // Row 0 may be a room type's row, so the cursor starts on the first room below it.
    m_view->setCurrentIndex(m_model->index(m_model->isGroupRow(0) ? 1 : 0, 0));
}

void RoomChart::buildControls()
{
    m_from = named(new QDateEdit(Clock::today(), this), "dtpChartFrom");
    m_from->setDisplayFormat(QString::fromLatin1(Formats::kDate));
    m_from->setCalendarPopup(true);
    m_days = named(new QComboBox(this), "cboChartDays");
    for (int days : { 7, kDefaultDays, 21, 28, 31, 42, kMostDays })
        m_days->addItem(QString::number(days), days);
    // The chart opens on the number of days last chosen.
    const int lastDays = m_days->findData(AppSettings::value(kDaysSetting).toInt());
    m_days->setCurrentIndex(lastDays >= 0 ? lastDays : m_days->findData(kDefaultDays));

    auto* earlier = button(QStringLiteral("< &Earlier"), "cmdChartEarlier", this);
    auto* today = button(QStringLiteral("&Today"), "cmdChartToday", this);
    auto* later = button(QStringLiteral("&Later >"), "cmdChartLater", this);
    auto* controls = new QHBoxLayout;
    auto* fromLabel = new QLabel(QStringLiteral("&From"), this);
    fromLabel->setBuddy(m_from);
    auto* daysLabel = new QLabel(QStringLiteral("Da&ys"), this);
    daysLabel->setBuddy(m_days);
    m_from->setAccessibleName(QStringLiteral("Chart from date"));
    m_days->setAccessibleName(QStringLiteral("Days shown"));
    controls->addWidget(fromLabel);
    controls->addWidget(m_from);
    controls->addWidget(daysLabel);
    controls->addWidget(m_days);
    controls->addWidget(earlier);
    controls->addWidget(today);
    controls->addWidget(later);
    controls->addStretch(1);

    m_model = new RoomChartModel(this);
    m_view = named(new QTableView(this), "tblRoomChart");
    m_view->setAccessibleName(QStringLiteral("Room chart"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Wide enough for a day written out (00/00/0000).
    m_view->horizontalHeader()->setDefaultSectionSize(
        std::max(74, m_view->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12));
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->installEventFilter(this);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    m_details = Widgets::plainText(named(new QLabel(this), "lblChartDetails"));
    m_details->setWordWrap(true);
    m_details->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Reached with Tab and read with the keyboard as well as the mouse.
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_details->setFocusPolicy(Qt::StrongFocus);
    m_details->setAccessibleName(QStringLiteral("Details of the chosen night"));
    m_details->setFixedWidth(240);
    m_details->setFrameShape(QFrame::StyledPanel);
    m_details->setMargin(6);
    auto* body = new QHBoxLayout;
    body->addWidget(m_view, 1);
    body->addWidget(m_details);

    auto* exportButton = button(QStringLiteral("E&xport"), "cmdExport", this);
    auto* closeButton = button(QStringLiteral("&Close"), "cmdClose", this);
    // The legend below the chart, beside the buttons: the controls above stay narrow enough for a
    // 1024-wide screen with the main window's side bar in view.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(legendChip(QStringLiteral("In house"), QStringLiteral("stay"), this));
    buttons->addWidget(legendChip(QStringLiteral("Reserved"), QStringLiteral("reservation"), this));
    buttons->addWidget(legendChip(QStringLiteral("Conflict"), QStringLiteral("conflict"), this));
    buttons->addWidget(legendChip(QStringLiteral("Out of order"), QStringLiteral("outoforder"), this));
    buttons->addStretch(1);
    buttons->addWidget(exportButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Widgets::heading(QStringLiteral("Room Chart"), this));
    layout->addLayout(controls);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(m_from, &QDateEdit::dateChanged, this, &RoomChart::showSpan);
    connect(m_days, &QComboBox::currentIndexChanged, this, [this] {
        // Saved before the reload, so the next chart opens on this choice even if the read fails.
        AppSettings::setValue(kDaysSetting, QString::number(chosenDays()));
        showSpan();
    });
    connect(earlier, &QPushButton::clicked, this, [this] { moveBySpan(-1); });
    connect(today, &QPushButton::clicked, this, &RoomChart::goToToday);
    connect(later, &QPushButton::clicked, this, [this] { moveBySpan(1); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &RoomChart::showDetails);
    connect(exportButton, &QPushButton::clicked, this, &RoomChart::exportSpan);
    connect(m_view, &QTableView::doubleClicked, this, &RoomChart::openCell);
    connect(m_view, &QTableView::customContextMenuRequested, this, &RoomChart::showCellMenu);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

int RoomChart::chosenDays() const
{
    const int days = m_days->currentData().toInt();
    // Missing or zero data gives kDefaultDays, and larger values are capped at kMostDays.
    return days > 0 ? std::min(days, kMostDays) : kDefaultDays;
}

void RoomChart::showSpan()
{
    // The current cell is taken before load changes the model, then put back on the same row. Its
    // column is clamped to the new span: column 20 with 7 days becomes column 6.
    const QModelIndex current = m_view->currentIndex();
    QString error;
    const bool read = m_model->load(m_from->date(), chosenDays(), &error);
    drawBars();
    if (current.isValid())
        m_view->setCurrentIndex(m_model->index(current.row(), std::min(current.column(), m_model->days() - 1)));
    showDetails();
    // The warning comes after drawing, so whatever was read stays on screen behind it.
    if (!read)
        Messages::show(
            QStringLiteral("The room chart could not be read: %1").arg(error), windowTitle(), QMessageBox::Warning);
}

// A run of nights with the same claims is one cell across those days, its name written once;
// a room type's row is one cell across the chart.
void RoomChart::drawBars()
{
    // Painting is held off while the spans are cleared and set, and shown once at the end.
    m_view->setUpdatesEnabled(false);
    m_view->clearSpans();
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->isGroupRow(row) && m_model->days() > 1)
            m_view->setSpan(row, 0, 1, m_model->days());
    for (const RoomChartModel::Bar& bar : m_model->bars())
        if (bar.length > 1)
            m_view->setSpan(bar.row, bar.column, 1, bar.length);
    m_view->setUpdatesEnabled(true);
}

// Moves by whole spans: with 14 days, -1 moves 14 days earlier. setDate fires dateChanged, which
// reloads the chart.
void RoomChart::moveBySpan(int spans) { m_from->setDate(m_from->date().addDays(qint64(spans) * chosenDays())); }

void RoomChart::goToToday()
{
    m_from->setDate(Clock::today());
    // Keeps the current row on the first day, but never on the leading type row.
    const int row = std::max(m_view->currentIndex().row(), m_model->isGroupRow(0) ? 1 : 0);
    m_view->setCurrentIndex(m_model->index(row, 0));
}

void RoomChart::showDetails()
{
    const QString details = m_model->details(m_view->currentIndex());
    m_details->setText(details);
    // Said by a screen reader as the chosen cell changes, not only when the pane is reached.
    m_details->setAccessibleDescription(details);
    // Tells screen readers that the description changed, so the new details are announced.
    QAccessibleEvent changed(m_details, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void RoomChart::exportSpan()
{
    // Named from the model's first day in ISO form.
    const QString name = QStringLiteral("room-chart-%1.csv").arg(Formats::isoDate(m_model->first()));
    CsvExport::save(QStringLiteral("Export Room Chart"), name, m_model->csvRows());
}

bool RoomChart::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the chart are taken; all other events go to QDialog.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageDown:
            moveBySpan(1);
            return true;
        case Qt::Key_PageUp:
            moveBySpan(-1);
            return true;
        case Qt::Key_Home:
            goToToday();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openCell(m_view->currentIndex());
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

RoomChart::Cell RoomChart::cellAt(const QModelIndex& index) const
{
    Cell cell;
    if (!index.isValid())
        return cell;
    cell.roomNo = m_model->roomNoAt(index.row());
    cell.night = m_model->dateOf(index.column());
    // A free night has no claim, so cell.claim stays empty.
    if (const Occupancy::Occupant* claim = m_model->claimAt(index))
        cell.claim = *claim;
    return cell;
}

QString RoomChart::cellAction(const Cell& cell) const
{
    // No room number (an invalid index, or a row with none) gives no action.
    if (cell.roomNo.isEmpty())
        return {};
    if (cell.claim)
        return cell.claim->kind == Occupancy::Kind::Stay
            ? QStringLiteral("Edit the stay of %1").arg(cell.claim->name)
            : QStringLiteral("Change the reservation of %1").arg(cell.claim->name);
    // A free night tonight is offered for check-in, a later one for a reservation, and a past one
    // for nothing.
    if (cell.night == Clock::today())
        return QStringLiteral("Check in to room %1").arg(cell.roomNo);
    if (cell.night > Clock::today())
        return QStringLiteral("Reserve room %1 from %2").arg(cell.roomNo, Formats::date(cell.night));
    return {}; // a night gone by is not booked any more
}

namespace
{
RoomChart::CellScreens& cellScreens()
{
    // One set per program, held in a function-local static: every chart uses the screens set last.
    static RoomChart::CellScreens screens;
    return screens;
}

} // namespace

void RoomChart::setCellScreens(CellScreens screens) { cellScreens() = std::move(screens); }

void RoomChart::openCell(const QModelIndex& index) { openChosen(cellAt(index)); }

void RoomChart::openChosen(const Cell& cell)
{
    // The same test as the menu uses, so a double-click on a past free night does nothing and does
    // not reload.
    if (cellAction(cell).isEmpty())
        return;
    const CellScreens& screens = cellScreens();
    if (!cell.claim) {
        // cellAction only offers free nights from today on, so the checkIn branch is reached for
        // today alone. When a callback is not set, nothing opens, but the chart still reloads.
        if (cell.night > Clock::today() && screens.reserve)
            screens.reserve(cell.roomNo, cell.night);
        else if (cell.night <= Clock::today() && screens.checkIn)
            screens.checkIn(cell.roomNo);
    } else if (cell.claim->kind == Occupancy::Kind::Stay) {
        if (screens.editStay)
            screens.editStay(cell.claim->guestId);
    } else {
        QString error;
        // The claim holds the reservation's row; the callback takes its confirmation number, which
        // confirmationOf assigns first when the row has none.
        const std::optional<qint64> confirmation = ReservationBook::confirmationOf(cell.claim->reservationRow, &error);
        if (!confirmation)
            Messages::show(QStringLiteral("The reservation could not be read: %1").arg(error), windowTitle());
        else if (screens.changeReservation)
            screens.changeReservation(*confirmation);
    }
    // Reloaded after whatever screen returns, so its changes show on the chart.
    showSpan();
}

void RoomChart::showCellMenu(const QPoint& at)
{
    const QModelIndex index = m_view->indexAt(at);
    const Cell cell = cellAt(index);
    const QString action = cellAction(cell);
    if (action.isEmpty())
        return;
    // The clicked cell becomes current, so the details pane describes the cell the menu acts on.
    m_view->setCurrentIndex(index);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuChartCell"));
    QAction* openEntry = menu.addAction(action);
    const bool stay = cell.claim && cell.claim->kind == Occupancy::Kind::Stay;
    const RoomScreenParts::StayFolioOpener& openFolio = RoomScreenParts::stayFolioOpener();
    // Guest Folio is offered only for a stay, and only when a folio opener is registered.
    QAction* folio = stay && openFolio ? menu.addAction(QStringLiteral("Guest Folio")) : nullptr;
    QAction* chosen = ModalLoops::execMenu(menu, m_view->viewport()->mapToGlobal(at));
    // A dismissed menu returns null, and nothing happens.
    if (chosen && chosen == openEntry)
        openChosen(cell);
    else if (chosen && chosen == folio)
        openFolio(cell.claim->guestId, cell.claim->arrival);
}
