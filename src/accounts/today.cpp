/*
 * Shows the desk's picture of one chosen day: counts for the day, figures for its month, a stacked
 * bar chart of daily occupancy, and four tabbed lists. showDay is the only refresh path. The
 * constructor, a change of date and the LiveView callback all run it. It reads DayFigures for the
 * day and for the month, then refills m_lists, the figure labels and the chart. m_lists keeps each
 * list in two forms: shown, with display dates, and exported, with ISO dates. Export reads the
 * exported form and printing reads the shown form, so neither goes back to the table models.
 * m_inHouseGuests keeps the in-house occupants in row order so a double-click can open that
 * guest's folio.
 */
#include "accounts/today.h"

#include "accounts/dayfigures.h"
#include "data/clock.h"
#include "data/formats.h"
#include "data/textrules.h"
#include "rooms/reservationbook.h"
#include "rooms/roomscreenparts.h"
#include "toolkit/csvexport.h"
#include "toolkit/liveview.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/printing.h"
#include "toolkit/screen.h"
#include "toolkit/widgets.h"
#include "toolkit/windowplace.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QValueAxis>

using Widgets::named;

namespace
{

// Shared by the arrivals, departures and in-house lists; departures appends a Status column.
const QStringList kGuestHeadings { QStringLiteral("Room No"), QStringLiteral("Room Type"), QStringLiteral("Name"),
    QStringLiteral("IC Number"), QStringLiteral("Phone Number"), QStringLiteral("From"), QStringLiteral("To") };

// An invalid date gives an empty cell rather than an invalid date's text.
QString dateText(const QDate& date, bool iso)
{
    if (!date.isValid())
        return {};
    return iso ? Formats::isoDate(date) : Formats::date(date);
}

// Seven cells in kGuestHeadings order; iso picks the export form of the two dates.
QStringList guestCells(const Occupancy::Occupant& o, bool iso)
{
    return { o.roomNo, o.roomType, o.name, o.guestId, o.phone, dateText(o.arrival, iso), dateText(o.departure, iso) };
}

// Any kind other than CheckedOut reads as still in house.
QString departureStatus(const Occupancy::Occupant& o)
{
    return o.kind == Occupancy::Kind::CheckedOut ? QStringLiteral("Checked out") : QStringLiteral("In house");
}

// Each cell goes through TextRules::printable and is then HTML-escaped, so a typed < or & prints
// as text inside the table instead of as markup.
QString html(const QString& text) { return TextRules::printable(text).toHtmlEscaped(); }

} // namespace

Today::Today(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmToday"));
    setWindowTitle(QStringLiteral("Today"));
    // The controls are built before the geometry is set, so minimumSizeHint reflects the finished
    // layout.
    buildControls();
    // Left open beside the other screens, the room chart to its left where the screen is wide enough.
    setGeometry(WindowPlace::besideTheDesk(Screen::available(), WindowPlace::Half::Right, minimumSizeHint()));

    openDatabaseForScreen();
    ReservationBook::markNoShows(Clock::now()); // before the arrivals are listed
    showDay();
    // Parented to the dialog, so it lives exactly as long as the screen; its callback runs the
    // same refresh as a change of date.
    new LiveView(this, [this] { showDay(); });
}

// Each call adds one caption and value row at the grid's current row count, so figures stack in
// call order. The definition becomes the tooltip of both labels, and the value label is returned
// for showFigures to fill.
QLabel* Today::addFigure(QGridLayout* grid, const QString& caption, const char* name, const QString& definition)
{
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, this);
    auto* value = named(new QLabel(this), name);
    for (QLabel* l : { label, value })
        l->setToolTip(definition);
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

void Today::buildControls()
{
    // Starts on today; changing it is what drives showDay.
    m_day = named(new QDateEdit(Clock::today(), this), "dtpTodayDay");
    m_day->setDisplayFormat(QString::fromLatin1(Formats::kDate));
    m_day->setCalendarPopup(true);
    auto* pick = new QHBoxLayout;
    pick->addWidget(new QLabel(QStringLiteral("Day"), this));
    pick->addWidget(m_day);
    pick->addStretch(1);

    auto* dayBox = new QGroupBox(QStringLiteral("The day"), this);
    auto* dayGrid = new QGridLayout(dayBox);
    m_arrivals = addFigure(dayGrid, QStringLiteral("Arrivals"), "lblArrivals",
        QStringLiteral("Reservations whose arrival date is this day."));
    m_departures = addFigure(dayGrid, QStringLiteral("Departures"), "lblDepartures",
        QStringLiteral("Stays whose check-out date is this day: guests still in house and guests already checked "
                       "out."));
    m_inHouse = addFigure(dayGrid, QStringLiteral("Guests in house"), "lblInHouse",
        QStringLiteral("Stays that occupy a room on the night of this day. A stay occupies the nights from its "
                       "check-in date up to but not including its check-out date; an hour stay its one day; a guest "
                       "not yet checked out occupies the room up to today."));
    m_roomsFree = addFigure(dayGrid, QStringLiteral("Rooms free"), "lblRoomsFree",
        QStringLiteral("Rooms of the hotel that no stay and no reservation occupies on the night of this day."));
    m_occupancy = addFigure(dayGrid, QStringLiteral("Occupancy"), "lblOccupancy",
        QStringLiteral("Rooms occupied by a stay on the night of this day, divided by the rooms of the hotel, in "
                       "percent."));

    // Given no title here. showFigures finds this box by its object name and titles it with the
    // month shown, so the name must stay.
    auto* monthBox = named(new QGroupBox(this), "fraMonth");
    auto* monthGrid = new QGridLayout(monthBox);
    m_nightsSold = addFigure(monthGrid, QStringLiteral("Room-nights sold"), "lblRoomNightsSold",
        QStringLiteral("The nights a stay occupies a room, summed over every day of the month."));
    m_roomIncome = addFigure(monthGrid, QStringLiteral("Room income"), "lblRoomIncome",
        QStringLiteral("The ledger's income rows of stays (Checked In, Check Out Over Heads, Pay at Checkout, "
                       "Extended CheckOut) dated in the month."));
    m_adr = addFigure(monthGrid, QStringLiteral("ADR"), "lblADR",
        QStringLiteral("Average daily rate: room income divided by room-nights sold."));
    m_revpar = addFigure(monthGrid, QStringLiteral("RevPAR"), "lblRevPAR",
        QStringLiteral("Revenue per available room: room income divided by room-nights available (the rooms of the "
                       "hotel times the days of the month)."));

    m_chart = named(new QChartView(this), "chtOccupancy");
    m_chart->setToolTip(QStringLiteral("Per day of the month, in percent of the rooms of the hotel: rooms occupied "
                                       "by a stay, and rooms only a reservation holds."));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setMinimumSize(560, 300); // beside the figures on a 1024-wide screen, the side bar in view
    m_chart->setAccessibleName(QStringLiteral("Occupancy of the month by day"));

    auto* figures = new QVBoxLayout;
    figures->addWidget(dayBox);
    figures->addWidget(monthBox);
    figures->addStretch(1);
    auto* overview = new QHBoxLayout;
    overview->addLayout(figures);
    overview->addWidget(m_chart, 1);

    m_tabs = named(new QTabWidget(this), "tabLists");
    // Indexed by the list enum. This order must match Arrivals, Departures, InHouse, RoomsFree,
    // because m_models, m_views, m_lists and the tab positions all share these indices.
    const char* names[ListCount] = { "tblArrivals", "tblDepartures", "tblInHouse", "tblRoomsFree" };
    const char* spoken[ListCount] = { "Arrivals", "Departures", "Guests in house", "Rooms free" };
    for (int i = 0; i < ListCount; ++i) {
        m_models[i] = new QStandardItemModel(this);
        m_views[i] = named(new QTableView(this), names[i]);
        m_views[i]->setAccessibleName(QString::fromLatin1(spoken[i]));
        m_views[i]->setModel(m_models[i]);
        m_views[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_views[i]->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_views[i]->verticalHeader()->hide();
        m_views[i]->horizontalHeader()->setStretchLastSection(true);
        // Tabs start without text; showLists names each one with its count.
        m_tabs->addTab(m_views[i], QString());
    }

    auto* exportButton = named(new QPushButton(QStringLiteral("&Export"), this), "cmdExportList");
    auto* printButton = named(new QPushButton(QStringLiteral("&Print"), this), "cmdPrintList");
    auto* closeButton = named(new QPushButton(QStringLiteral("&Close"), this), "cmdClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : { exportButton, printButton, closeButton }) {
        // Without auto-default none of these buttons becomes the dialog's default, so Enter in the
        // date box does not export, print or close.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pick);
    layout->addLayout(overview);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_day, &QDateEdit::dateChanged, this, &Today::showDay);
    // The row index maps into m_inHouseGuests because the in-house model rows are appended in the
    // same order from day.inHouse. The size check and the empty-opener check skip the double-click
    // when either fails.
    connect(m_views[InHouse], &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const RoomScreenParts::StayFolioOpener& openFolio = RoomScreenParts::stayFolioOpener();
        if (index.row() < m_inHouseGuests.size() && openFolio) {
            const Occupancy::Occupant& guest = m_inHouseGuests[index.row()];
            openFolio(guest.guestId, guest.arrival);
        }
    });
    connect(exportButton, &QPushButton::clicked, this, &Today::exportList);
    connect(printButton, &QPushButton::clicked, this, &Today::printList);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

// Any index outside the four lists gives nullptr.
QStandardItemModel* Today::listModel(int list) const
{
    return list >= 0 && list < ListCount ? m_models[list] : nullptr;
}

void Today::showDay()
{
    QString error;
    // Both reads share one error string. The screen is filled with whatever each read returned,
    // and a single warning follows if either read reported a failure.
    const DayFigures::Day day = DayFigures::dayAt(m_day->date(), &error);
    const DayFigures::Month month = DayFigures::monthOf(m_day->date(), &error);
    showLists(day);
    showFigures(day, month);
    drawMonth(month);
    if (!error.isEmpty())
        Messages::show(
            QStringLiteral("The figures could not all be read: %1").arg(error), windowTitle(), QMessageBox::Warning);
}

void Today::showLists(const DayFigures::Day& day)
{
    const QString on = Formats::date(day.day);
    // Each list is rebuilt from scratch, so a new day leaves nothing of the previous one.
    m_lists[Arrivals] = { QStringLiteral("Arrivals"), kGuestHeadings, {}, {} };
    for (const Occupancy::Occupant& o : day.arrivals) {
        m_lists[Arrivals].shown << guestCells(o, false);
        m_lists[Arrivals].exported << guestCells(o, true);
    }
    m_lists[Departures]
        = { QStringLiteral("Departures"), kGuestHeadings + QStringList { QStringLiteral("Status") }, {}, {} };
    for (const Occupancy::Occupant& o : day.departures) {
        m_lists[Departures].shown << guestCells(o, false) + QStringList { departureStatus(o) };
        m_lists[Departures].exported << guestCells(o, true) + QStringList { departureStatus(o) };
    }
    m_lists[InHouse] = { QStringLiteral("In house"), kGuestHeadings, {}, {} };
    // Copied before the rows are built, keeping the double-click lookup in step with the table.
    m_inHouseGuests = day.inHouse;
    for (const Occupancy::Occupant& o : day.inHouse) {
        m_lists[InHouse].shown << guestCells(o, false);
        m_lists[InHouse].exported << guestCells(o, true);
    }
    m_lists[RoomsFree]
        = { QStringLiteral("Rooms free"), { QStringLiteral("Room No"), QStringLiteral("Room Type") }, {}, {} };
    for (const Occupancy::Room& room : day.freeRooms)
        m_lists[RoomsFree].shown << QStringList { room.roomNo, room.group };
    // Room rows carry no dates, so the shown form serves as the export form too.
    m_lists[RoomsFree].exported = m_lists[RoomsFree].shown;

    for (int i = 0; i < ListCount; ++i) {
        const List& list = m_lists[i];
        // clear() also drops the header labels, so they are set again before the rows are added.
        m_models[i]->clear();
        m_models[i]->setHorizontalHeaderLabels(list.headings);
        for (const QStringList& cells : list.shown) {
            QList<QStandardItem*> items;
            for (const QString& cell : cells)
                items << new QStandardItem(cell);
            m_models[i]->appendRow(items);
        }
        // For example, three arrivals give the tab text "Arrivals (3)".
        m_tabs->setTabText(i, QStringLiteral("%1 (%2)").arg(list.title).arg(list.shown.size()));
        m_tabs->setTabToolTip(i, QStringLiteral("%1 on %2").arg(list.title, on));
    }
}

void Today::showFigures(const DayFigures::Day& day, const DayFigures::Month& month)
{
    m_arrivals->setText(QString::number(day.arrivals.size()));
    m_departures->setText(QString::number(day.departures.size()));
    m_inHouse->setText(QString::number(day.inHouse.size()));
    m_roomsFree->setText(QString::number(day.freeRooms.size()));
    // One decimal place, for example "87.5 %".
    m_occupancy->setText(QString::number(day.occupancyPercent(), 'f', 1) + QStringLiteral(" %"));

    // Titled by the month's first day, for example "March 2025" style text from the MMMM yyyy
    // pattern.
    findChild<QGroupBox*>(QStringLiteral("fraMonth"))->setTitle(month.first.toString(QStringLiteral("MMMM yyyy")));
    m_nightsSold->setText(QString::number(month.roomNightsSold));
    m_roomIncome->setText(month.roomIncome.text());
    // With no room-nights sold there is no rate to show, so a dash stands in; RevPAR is always
    // shown.
    m_adr->setText(month.roomNightsSold > 0 ? month.averageDailyRate().text() : QStringLiteral("-"));
    m_revpar->setText(month.revenuePerAvailableRoom().text());
}

void Today::drawMonth(const DayFigures::Month& month)
{
    auto* occupied = new QBarSet(QStringLiteral("Occupied"));
    occupied->setColor(QColor(0x15, 0x65, 0xc0));
    auto* reserved = new QBarSet(QStringLiteral("Reserved"));
    reserved->setColor(QColor(0xff, 0xb3, 0x00));
    QStringList days;
    // One stacked bar per day of the month. The reserved share is guarded against a hotel of zero
    // rooms: 20 rooms with 5 reserved gives 25.0, and 0 rooms gives 0.
    for (int d = 0; d < month.days(); ++d) {
        *occupied << month.occupancyPercent(d);
        *reserved << (month.rooms > 0 ? 100.0 * month.reserved[d] / month.rooms : 0);
        days << QString::number(d + 1);
    }
    auto* series = new QStackedBarSeries;
    series->append(occupied);
    series->append(reserved);

    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("Occupancy per day, %1").arg(month.first.toString(QStringLiteral("MMMM yyyy"))));
    auto* axisX = new QBarCategoryAxis;
    axisX->append(days);
    QFont small = axisX->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    axisX->setLabelsFont(small);
    axisX->setLabelsAngle(-90); // upright, 31 day numbers do not fit side by side
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    axisY->setRange(0, 100);
    axisY->setLabelFormat(QStringLiteral("%d %%"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    chart->legend()->setAlignment(Qt::AlignBottom);

    // setChart hands over the new chart and releases the old one without deleting it, so the old
    // chart is deleted here once it is out of the view; otherwise every refresh would leave a
    // chart behind.
    QChart* old = m_chart->chart();
    m_chart->setChart(chart);
    delete old;
}

void Today::exportList()
{
    // The current tab's index selects the list, since tabs and m_lists share indices.
    const List& list = m_lists[m_tabs->currentIndex()];
    QVector<QStringList> rows { list.headings };
    rows += list.exported;
    // The title is lower-cased with spaces turned to hyphens, so "Rooms free" gives a name of the
    // form rooms-free-<ISO day>.csv.
    const QString name
        = QStringLiteral("%1-%2.csv")
              .arg(list.title.toLower().replace(QLatin1Char(' '), QLatin1Char('-')), Formats::isoDate(m_day->date()));
    CsvExport::save(QStringLiteral("Export %1").arg(list.title), name, rows);
}

void Today::printList()
{
    const List& list = m_lists[m_tabs->currentIndex()];
    const QString title = QStringLiteral("%1 on %2").arg(list.title, Formats::date(m_day->date()));
    // Built from the shown form, so the paper matches the screen's dates and amounts.
    QString text
        = QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>").arg(html(title));
    for (const QString& heading : list.headings)
        text += QStringLiteral("<th>%1</th>").arg(html(heading));
    text += QStringLiteral("</tr>");
    for (const QStringList& cells : list.shown) {
        text += QStringLiteral("<tr>");
        for (const QString& cell : cells)
            text += QStringLiteral("<td>%1</td>").arg(html(cell));
        text += QStringLiteral("</tr>");
    }
    text += QStringLiteral("</table>");
    QTextDocument document;
    document.setHtml(text);
    Printing::printDocument(document, title); // false only when the clerk named no file to print to
}
