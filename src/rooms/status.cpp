/*
 * Builds the hotel status dialog: it reads one RoomStatus summary for today, then lays out three
 * side-by-side boxes (total, available and occupied), each listing its class counts and their sum.
 * The dialog stops building and cancels its loading when the summary cannot be read.
 */
#include "rooms/status.h"

#include "data/clock.h"
#include "rooms/roomscreenparts.h"
#include "rooms/roomstatus.h"
#include "toolkit/forms.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

struct Block {
    QString totalCaption;
    QString totalName;
    int index = 0; // of the class value labels
    RoomStatus::RoomClassCounts counts;
};

QGroupBox* blockBox(const Block& block, QWidget* parent)
{
    auto* box = new QGroupBox(parent);
    auto* grid = new QGridLayout(box);
    const auto line = [&](int row, const QString& caption, const QString& name, int value) {
        grid->addWidget(new QLabel(caption, box), row, 0);
        auto* label = new QLabel(QString::number(value), box);
        label->setObjectName(name);
        grid->addWidget(label, row, 1);
    };
    // The index suffix keeps label names apart across the three boxes: the available box names its
    // double count lblDoubleRoomValue(1).
    const QString index = QStringLiteral("(%1)").arg(block.index);
    // The first row shows the sum of the three class counts, so it always agrees with the rows
    // below.
    line(0, block.totalCaption, block.totalName, block.counts.total());
    line(1, QStringLiteral("Single Rooms"), QStringLiteral("lblSingleRoomValue") + index, block.counts.single);
    line(2, QStringLiteral("Double Rooms"), QStringLiteral("lblDoubleRoomValue") + index, block.counts.doubles);
    line(3, QStringLiteral("Suite Rooms"), QStringLiteral("lblSuiteRoomValue") + index, block.counts.suite);
    return box;
}

} // namespace

Status::Status(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("Status Of Hotel"));

    if (!openDatabaseForScreen(this))
        return;
    QString error;
    const std::optional<RoomStatus::HotelSummary> summary = RoomStatus::hotelSummary(Clock::today(), &error);
    // Zeros from a failed read would pass for an empty hotel, so the error is reported and the
    // screen's loading is cancelled instead.
    if (!summary) { // no occupancy worked out from a count that failed
        reportUnreadableDatabase(error);
        Forms::cancelLoading(this);
        return;
    }
    // The total labels' names follow a pattern of their own for each box, so they are given here
    // rather than built from the index.
    const Block blocks[] = {
        { QStringLiteral("Total Rooms"), QStringLiteral("lbltotalroomvalue(0)"), 0, summary->rooms },
        { QStringLiteral("Available Rooms"), QStringLiteral("lbltotalroomvalue1"), 1, summary->available },
        { QStringLiteral("Occupied Rooms"), QStringLiteral("lbloccupiedRoomvalue1"), 2, summary->occupied },
    };
    auto* row = new QHBoxLayout;
    for (const Block& block : blocks)
        row->addWidget(blockBox(block, this));

    auto* close = Widgets::named(new QPushButton(QStringLiteral("&Close"), this), "cmdcloase");
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Widgets::heading(QStringLiteral("Status Of The Hotel"), this));
    layout->addLayout(row);
    layout->addWidget(close, 0, Qt::AlignRight);
}
