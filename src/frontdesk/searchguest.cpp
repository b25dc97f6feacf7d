/*
 * Searches guests through GuestSearch::find, lists them in lstGuestName and keeps the results in
 * m_found in the same order, so a list row is also an index into m_found. Picking a row fills the
 * locked detail boxes from that result. Opening it goes to the stay editor, the folio or the
 * reservation change screen, by the guest's standing. Every path that lists starts by clearing the
 * list, the results and the details, so a failed or empty search leaves nothing stale.
 */
#include "frontdesk/searchguest.h"

#include "data/formats.h"
#include "folio/folioscreens.h"
#include "frontdesk/frontdeskscreens.h"
#include "frontdesk/stayscreenparts.h"
#include "rooms/reservationbook.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

using Widgets::lockedBox;
using Widgets::named;

namespace
{

// The boxes of "Other Details", in the order detailTexts() fills them.
struct DetailBox {
    // The widget's object name and the text of its label.
    const char* name;
    const char* caption;
};
// The array's size is kDetailCount, so a box added here needs kDetailCount and detailTexts() to
// grow with it, in the same order.
constexpr std::array<DetailBox, SearchGuest::kDetailCount> kDetailBoxes { {
    { "Text13", "Date Of CheckIn" },
    { "Text7", "Time" },
    { "Text1", "Guest ID" },
    { "Text2", "Address" },
    { "Text3", "City" },
    { "Text4", "State" },
    { "Text5", "Country" },
    { "Text6", "Company" },
    { "Text8", "Designation" },
    { "Text9", "Telephone/Mobile" },
    { "Text10", "Room Type" },
    { "Text11", "Room No." },
    { "Text12", "Advance(If Any)" },
} };

std::array<QString, SearchGuest::kDetailCount> detailTexts(const GuestSearch::Found& found)
{
    const StayStore::Guest& guest = found.guest;
    // Check-in day and time first, then the guest's and room's fields; the advance is empty text
    // when there is none.
    return { Formats::date(found.checkedInOn), Formats::time(found.checkedInAt), guest.id, guest.address, guest.city,
        guest.state, guest.country, guest.company, guest.designation, guest.phone, found.roomType, found.roomNo,
        found.advance ? found.advance->text() : QString() };
}

// "Abigail Tan  (880101-14-5566)  In house, room 101": the ID left out when there is none.
QString entryText(const GuestSearch::Found& found)
{
    const QString id = found.guest.id.isEmpty() ? QString() : QStringLiteral("  (%1)").arg(found.guest.id);
    // The name and ID pass through TextRules::printable before the standing is added.
    return TextRules::printable(found.guest.name + id) + QStringLiteral("  ") + found.standingText();
}

QString countText(const GuestSearch::Results& results)
{
    // Both %1 take the same count: 50 listed gives "More than 50 guests match; the latest 50 are
    // listed."
    if (!results.moreMatched)
        return QStringLiteral("Total Matches found %1").arg(results.guests.size());
    return QStringLiteral("More than %1 guests match; the latest %1 are listed. Type more of the name, IC number "
                          "or phone to find the others.")
        .arg(results.guests.size());
}

// What the desk works on for the guest: the stay in house, the booking, or the folio of the stay
// that ended.
void openFor(const GuestSearch::Found& found, QWidget* screen)
{
    switch (found.standing) {
    case GuestSearch::Standing::InHouse:
        FrontdeskScreens::editStay(found.guest.id, found.checkedInOn, found.checkedInAt);
        return;
    case GuestSearch::Standing::Departed:
        FolioScreens::openOnStay(found.guest.id, found.checkedInOn, found.checkedInAt);
        return;
    case GuestSearch::Standing::Booked:
        // A booking is reached by its confirmation number, read from the result's reservation row
        // only when it is opened.
        break;
    }
    QString error;
    const std::optional<qint64> confirmation = ReservationBook::confirmationOf(found.reservationRow, &error);
    if (!confirmation) {
        // No number and no error means the reservation is no longer open; an error means it could
        // not be read.
        Messages::inform(error.isEmpty() ? QStringLiteral("The reservation is no longer open.")
                                         : QStringLiteral("The reservation could not be read: %1").arg(error),
            screen->windowTitle());
        return;
    }
    FrontdeskScreens::changeReservation(*confirmation);
}

} // namespace

SearchGuest::SearchGuest(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSearchGuest"));
    setWindowTitle(QStringLiteral("Searching The Guest"));
    buildControls();

    // The details stay hidden until a guest is picked; when the database cannot be opened the
    // constructor stops, leaving the screen built and empty.
    m_details->hide();
    if (!openDatabaseForScreen(this))
        return;
    m_names->clear();
}

void SearchGuest::buildControls()
{
    auto* title = StayScreenParts::title(QStringLiteral("Searching The Guests"), "lblTitle", this);
    m_searchText = named(new QLineEdit(this), "txtName");
    auto* go = StayScreenParts::button(QStringLiteral("&Go"), "cmdGo", this);
    auto* viewAllButton = StayScreenParts::button(QStringLiteral("&View all"), "Command1", this);
    auto* open = StayScreenParts::button(QStringLiteral("&Open"), "cmdOpen", this);
    auto* cancel = StayScreenParts::button(QStringLiteral("&Cancel"), "cmdCancel", this);
    m_count = Widgets::plainText(named(new QLabel(this), "lblcount"));
    m_count->setWordWrap(true);
    m_names = named(new QListWidget(this), "lstGuestName");
    m_names->setAccessibleName(QStringLiteral("Guests found"));
    m_details = buildDetailsFrame();

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Enter Guest's Name, IC Number or Phone"), this));
    searchRow->addWidget(m_searchText, 1);
    searchRow->addWidget(go);
    searchRow->addWidget(viewAllButton);
    auto* body = new QHBoxLayout;
    auto* found = new QVBoxLayout;
    found->addWidget(m_count);
    found->addWidget(m_names);
    body->addLayout(found, 1);
    body->addWidget(m_details, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(open);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(searchRow);
    layout->addLayout(body);
    layout->addLayout(bottom);
    resize(860, 440);

    connect(go, &QPushButton::clicked, this, &SearchGuest::search);
    connect(viewAllButton, &QPushButton::clicked, this, &SearchGuest::viewAll);
    connect(open, &QPushButton::clicked, this, &SearchGuest::openChosen);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    // Moving through the list shows that guest's details; Enter or a double click opens the guest
    // as the Open button does.
    connect(m_names, &QListWidget::currentRowChanged, this, &SearchGuest::showDetails);
    connect(m_names, &QListWidget::itemActivated, this, &SearchGuest::openChosen);
}

QGroupBox* SearchGuest::buildDetailsFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Other Details"), this), "fraDetails");
    auto* grid = new QGridLayout(frame);
    // Boxes fill column pairs top to bottom, seven to a pair: box 9 lands on row 2, its label in
    // column 2 and the box in column 3, so the 13 boxes make pairs of seven and six.
    constexpr int kRows = 7;
    for (int i = 0; i < SearchGuest::kDetailCount; ++i) {
        const DetailBox& box = kDetailBoxes[i];
        m_detailBoxes[i] = lockedBox(box.name, frame);
        grid->addWidget(new QLabel(QString::fromLatin1(box.caption), frame), i % kRows, (i / kRows) * 2);
        grid->addWidget(m_detailBoxes[i], i % kRows, (i / kRows) * 2 + 1);
    }
    return frame;
}

void SearchGuest::listFound(const QString& typed)
{
    m_names->clear();
    m_found.clear();
    m_count->clear();
    m_details->hide();
    QString error;
    // viewAll passes empty text to list every guest; a null result is a failed read, with the
    // reason in error.
    const std::optional<GuestSearch::Results> results = GuestSearch::find(typed, &error);
    if (!results) {
        Messages::show(QStringLiteral("The guests could not be read: %1").arg(error), QStringLiteral("Error"),
            QMessageBox::Critical);
        return;
    }
    if (results->guests.isEmpty()) {
        Messages::show(QStringLiteral("No Match Found"), QStringLiteral("Information"), QMessageBox::Information);
        m_searchText->setFocus();
        return;
    }
    // Kept in the order the entries are added, so currentRow() indexes it.
    m_found = results->guests;
    for (const GuestSearch::Found& found : std::as_const(m_found))
        m_names->addItem(entryText(found));
    m_count->setText(countText(*results));
}

void SearchGuest::search()
{
    // Blank text is refused here rather than listing everyone, which is View all's job.
    if (m_searchText->text().trimmed().isEmpty()) {
        m_names->clear();
        m_found.clear();
        m_details->hide();
        Messages::show(
            QStringLiteral("Enter the name, IC Number or phone"), QStringLiteral("Error"), QMessageBox::Critical);
        m_searchText->setFocus();
        return;
    }
    listFound(m_searchText->text());
}

void SearchGuest::viewAll() { listFound(QString()); }

void SearchGuest::showDetails()
{
    const int row = m_names->currentRow();
    // The row is -1 when the list was cleared or nothing is current.
    if (row < 0 || row >= m_found.size()) {
        m_details->hide();
        return;
    }
    const std::array<QString, kDetailCount> texts = detailTexts(m_found[row]);
    for (int i = 0; i < kDetailCount; ++i)
        m_detailBoxes[i]->setText(texts[i]);
    m_details->show();
}

void SearchGuest::openChosen()
{
    const int row = m_names->currentRow();
    // Same bounds guard as showDetails, since Open can be clicked with nothing chosen.
    if (row < 0 || row >= m_found.size()) {
        Messages::inform(QStringLiteral("Choose a guest first."), windowTitle());
        return;
    }
    openFor(m_found[row], this);
}
