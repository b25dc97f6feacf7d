/*
 * The day-close dialog: a date picker, a status line and three read-only grids show DayBook's
 * figures for the chosen day. The Close and Reopen buttons call DayBook::close and
 * DayBook::reopen. Each change of date and each reopen attempt reads the figures and the standing
 * close again. The buttons are enabled from m_closed, so only one of them is on at a time. Closing
 * reads the figures afresh, asks before closing over open shifts, stores them, and prints the
 * report built from those same figures.
 */
#include "closing/dayclose.h"

#include "closing/closereport.h"
#include "closing/closingscreens.h"
#include "data/clock.h"
#include "data/formats.h"
#include "data/session.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/tablecells.h"
#include "toolkit/widgets.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using Widgets::named;

namespace
{

// Title of the dialog and of every message it shows.
const QString kTitle = QStringLiteral("Close Day");

// A read-only grid with one column per heading, no row numbers, and columns stretched to share the
// width.
QTableWidget* table(const QStringList& headings, const char* name, QWidget* parent)
{
    auto* grid = named(new QTableWidget(0, int(headings.size()), parent), name);
    grid->setHorizontalHeaderLabels(headings);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return grid;
}

// Every grid of the screen names its row in the first column and gives figures in the others.
void addRow(QTableWidget* grid, const QStringList& cells)
{
    // Appends at the end; every column from 1 on is passed to TableCells::setRow as a figure
    // column, so {"Total", "3", "150.00"} marks columns 1 and 2.
    const int row = grid->rowCount();
    grid->insertRow(row);
    QList<int> figures;
    for (int column = 1; column < cells.size(); ++column)
        figures << column;
    TableCells::setRow(grid, row, cells, figures);
}

// A shift whose login was never found has an invalid start and shows "-".
QString timeText(const QDateTime& moment) { return moment.isValid() ? Formats::moment(moment) : QStringLiteral("-"); }

// One line per open shift, for the question asked before closing over them.
QString openShiftsText(const QVector<ShiftBook::Shift>& shifts)
{
    QStringList lines;
    for (const ShiftBook::Shift& shift : shifts)
        lines << QStringLiteral("%1, from %2").arg(shift.user, timeText(shift.from));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// A tool window with only a title and a close button, no minimise or maximise.
DayClose::DayClose(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(ClosingScreens::kDayClose);
    setWindowTitle(kTitle);

    m_day = named(new QDateEdit(Clock::today(), this), "dtpCloseDay");
    m_day->setDisplayFormat(QString::fromLatin1(Formats::kDate));
    m_day->setCalendarPopup(true);
    m_status = named(new QLabel(this), "lblDayStatus");
    m_shifts = table(
        { QStringLiteral("Clerk"), QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Difference (RM)") },
        "grdDayShifts", this);
    m_takings = table(
        { QStringLiteral("Method"), QStringLiteral("Count"), QStringLiteral("Amount (RM)") }, "grdDayTakings", this);
    m_figures = table({ QStringLiteral("Figure"), QStringLiteral("Value") }, "grdDayFigures", this);

    m_closeDay = Widgets::button(QStringLiteral("Close &Day"), "cmdCloseDay", this);
    m_reopenDay = Widgets::button(QStringLiteral("&Reopen Day"), "cmdReopenDay", this);
    auto* exit = Widgets::button(QStringLiteral("E&xit"), "cmdClose", this);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Day :"), m_day);
    top->addRow(QString(), m_status);
    auto* grids = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Shifts"), this));
    left->addWidget(m_shifts, 1);
    left->addWidget(new QLabel(QStringLiteral("Takings by method"), this));
    left->addWidget(m_takings, 1);
    grids->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("The day"), this));
    right->addWidget(m_figures, 1);
    grids->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : { m_closeDay, m_reopenDay, exit })
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);
    resize(860, 560);

    connect(m_day, &QDateEdit::dateChanged, this, &DayClose::showDay);
    connect(m_closeDay, &QPushButton::clicked, this, &DayClose::closeDay);
    connect(m_reopenDay, &QPushButton::clicked, this, &DayClose::reopenDay);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);

    // When the database cannot be opened, nothing is read and the grids stay empty.
    if (!openDatabaseForScreen(this))
        return;
    showDay();
}

// Both reads share `error`. A failure of either shows one message and leaves the grids and the
// status line as they were, even though the date picker already shows the new day.
void DayClose::showDay()
{
    QString error;
    const std::optional<DayBook::Figures> figures = DayBook::figuresOf(m_day->date(), Clock::now(), &error);
    m_closed = DayBook::closeOf(m_day->date(), &error);
    if (!figures || !m_closed) {
        Messages::show(QStringLiteral("The day cannot be read: %1").arg(error), kTitle, QMessageBox::Critical);
        return;
    }
    showFigures(*figures);
    showStatus();
}

// Clears all three grids before filling them, so showing a day twice never doubles its rows. Open
// shifts get "open" in the To column and no difference, since no cash was counted.
void DayClose::showFigures(const DayBook::Figures& f)
{
    for (QTableWidget* grid : { m_shifts, m_takings, m_figures })
        grid->setRowCount(0);
    for (const ShiftBook::Shift& shift : f.closedShifts)
        addRow(m_shifts, { shift.user, timeText(shift.from), timeText(shift.to), shift.difference().text() });
    for (const ShiftBook::Shift& shift : f.openShifts)
        addRow(m_shifts, { shift.user, timeText(shift.from), QStringLiteral("open"), QString() });
    for (const Takings::ByMethod& m : f.takings.methods)
        addRow(m_takings, { m.method, QString::number(m.count()), m.net().text() });
    addRow(m_takings, { QStringLiteral("Total"), QString::number(f.takings.count()), f.takings.net().text() });
    addRow(m_figures, { QStringLiteral("Room charges"), f.roomCharges.text() });
    addRow(m_figures, { QStringLiteral("Extras"), f.extras.text() });
    for (const auto& [name, amount] : f.taxes)
        addRow(m_figures, { name, amount.text() });
    addRow(
        m_figures, { QStringLiteral("Rooms occupied"), QStringLiteral("%1 of %2").arg(f.occupiedRooms).arg(f.rooms) });
    addRow(m_figures,
        { QStringLiteral("Occupancy"), QString::number(f.occupancyPercent(), 'f', 1) + QStringLiteral(" %") });
    addRow(
        m_figures, { QStringLiteral("ADR"), f.occupiedRooms > 0 ? f.averageDailyRate().text() : QStringLiteral("-") });
    addRow(m_figures, { QStringLiteral("RevPAR"), f.revenuePerAvailableRoom().text() });
    addRow(m_figures, { QStringLiteral("Arrivals"), QString::number(f.arrivals) });
    addRow(m_figures, { QStringLiteral("Departures"), QString::number(f.departures) });
    addRow(m_figures, { QStringLiteral("No-shows"), QString::number(f.noShows) });
}

void DayClose::showStatus()
{
    // A close that could not be read (empty m_closed) counts as not closed, which enables Close
    // Day; DayBook::close still checks the standing close itself.
    const bool closed = m_closed && m_closed->no > 0;
    m_status->setText(closed ? QStringLiteral("Closed by %1 on %2").arg(m_closed->by, timeText(m_closed->at))
                             : QStringLiteral("Not closed"));
    m_closeDay->setEnabled(!closed);
    m_reopenDay->setEnabled(closed);
}

void DayClose::closeDay()
{
    QString error;
    // The figures are read again rather than taken from the grids, so what is stored is what
    // stands at the moment of closing; they are shown as well, so the clerk sees them before the
    // question.
    const std::optional<DayBook::Figures> figures = DayBook::figuresOf(m_day->date(), Clock::now(), &error);
    if (!figures) {
        Messages::show(QStringLiteral("The day cannot be read: %1").arg(error), kTitle, QMessageBox::Critical);
        return;
    }
    showFigures(*figures);
    // Any answer but Yes leaves the day open.
    if (!figures->openShifts.isEmpty()
        && !Messages::askYesNoDefaultNo(QStringLiteral("These shifts are still open:\n%1\n\nClose the day anyway?")
                                            .arg(openShiftsText(figures->openShifts)),
            kTitle))
        return;
    // showDay refreshes the screen after a failure, since another desk may have closed the day
    // meanwhile.
    if (!DayBook::close(*figures, Clock::now(), &error)) {
        Messages::show(QStringLiteral("The day was not closed: %1").arg(error), kTitle, QMessageBox::Critical);
        showDay();
        return;
    }
    // The figures shown are the ones stored: only the status changes.
    m_closed = DayBook::closeOf(figures->day, &error);
    showStatus();
    // Printed only after the close is stored, from the same figures; the job name carries the day
    // as an ISO date.
    printCloseReport(DayBook::reportText(*figures), QStringLiteral("Day Close %1").arg(Formats::isoDate(figures->day)),
        QStringLiteral("The day is closed, but its report was not printed."), kTitle);
}

void DayClose::reopenDay()
{
    // Checked here too, so a clerk who is not CHIEF gets a notice before any question is asked;
    // DayBook::reopen refuses such a clerk as well.
    if (!Session::isChief()) {
        Messages::inform(QStringLiteral("Only CHIEF may reopen a closed day."), kTitle);
        return;
    }
    if (!Messages::askYesNoDefaultNo(
            QStringLiteral("Reopen the day %1? Its close is kept, and the day can be closed again.")
                .arg(Formats::date(m_day->date())),
            kTitle))
        return;
    QString error;
    if (!DayBook::reopen(m_day->date(), Clock::now(), &error))
        Messages::show(QStringLiteral("The day was not reopened: %1").arg(error), kTitle, QMessageBox::Critical);
    // Runs after a failure too, so the status and buttons show whatever stands now.
    showDay();
}
