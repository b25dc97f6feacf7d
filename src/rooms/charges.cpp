/*
 * Builds a read-only dialog of four rate lines, each a caption beside an empty value label, then
 * opens the database and fills the values from the stored standard rates. If the database cannot
 * be opened, the labels stay empty. If no rates are stored, the clerk is told so and the labels
 * also stay empty.
 */
#include "rooms/charges.h"

#include "rooms/roomcatalogue.h"
#include "rooms/roomscreenparts.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Charges::Charges(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCharges"));
    setWindowTitle(QStringLiteral("Charges Of Rooms"));

    auto* frame = new QGroupBox(QStringLiteral("List Of Rates"), this);
    auto* rates = new QGridLayout(frame);
    const struct {
        const char* caption;
        const char* valueName;
    } lines[] = { { "1. Single Room", "lblRtSingleRoom" }, { "2. Double Room", "lblRtDoubleRoom" },
        { "3. 3 Bed Room", "lblRt3BedRoom" }, { "4. 4 Bed Room", "lblRt4BedRoom" } };
    // Kept so the values can be set after the database check; values[i] belongs to lines[i].
    QLabel* values[4] = {};
    for (int i = 0; i < 4; ++i) {
        rates->addWidget(new QLabel(QString::fromLatin1(lines[i].caption), frame), i, 0);
        values[i] = new QLabel(frame);
        values[i]->setObjectName(QString::fromLatin1(lines[i].valueName));
        rates->addWidget(values[i], i, 1);
    }
    auto* close = Widgets::named(new QPushButton(QStringLiteral("&Close"), this), "cmdClose");
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Widgets::heading(QStringLiteral("List of Rates of Rooms"), this));
    layout->addWidget(new QLabel(QStringLiteral("All Charges are for Min. 24 Hours Stay"), this));
    layout->addWidget(frame);
    layout->addWidget(close, 0, Qt::AlignRight);

    // The dialog is already laid out, so returning here still leaves a window with empty rates and
    // a working Close button.
    if (!openDatabaseForScreen(this))
        return;
    const std::optional<RoomCatalogue::StandardRates> stored = RoomCatalogue::standardRates();
    if (!stored) {
        Messages::show(QStringLiteral("No rates have been recorded for the hotel."));
        return;
    }
    // A rate that is absent shows as an empty label, not as zero.
    const auto shown = [](const std::optional<Money>& rate) { return rate ? rate->text() : QString(); };
    values[0]->setText(shown(stored->singleRoom));
    values[1]->setText(shown(stored->doubleRoom));
    values[2]->setText(shown(stored->threeBedRoom));
    values[3]->setText(shown(stored->fourBedRoom));
}
