#include "frontdesk/searchguest.h"

#include "data/formats.h"
#include "frontdesk/inhouseguests.h"
#include "frontdesk/stayscreenparts.h"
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
    const char* name;
    const char* caption;
};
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

std::array<QString, SearchGuest::kDetailCount> detailTexts(const InHouseGuests::StayDetails& stay)
{
    const StayStore::Guest& guest = stay.guest;
    return { Formats::shortDate(stay.checkedInOn), Formats::longTime(stay.checkedInAt), guest.id, guest.address,
        guest.city, guest.state, guest.country, guest.company, guest.designation, guest.phone, stay.roomType,
        stay.roomNo, stay.advance ? stay.advance->plainText() : QString() };
}

} // namespace

SearchGuest::SearchGuest(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSearchGuest"));
    setWindowTitle(QStringLiteral("Searching The Guest"));
    buildControls();

    m_details->hide();
    if (!openDatabaseForScreen(this))
        return;
    m_names->clear();
}

void SearchGuest::buildControls()
{
    auto* title = StayScreenParts::title(QStringLiteral("Searching The Guests"), "lblTitle", this);
    m_searchText = named(new QLineEdit(this), "txtName");
    auto* go = StayScreenParts::button(QStringLiteral("Go"), "cmdGo", this);
    auto* viewAllButton = StayScreenParts::button(QStringLiteral("View all"), "Command1", this);
    auto* cancel = StayScreenParts::button(QStringLiteral("Cancel"), "cmdCancel", this);
    m_count = named(new QLabel(this), "lblcount");
    m_names = named(new QListWidget(this), "lstGuestName");
    m_details = buildDetailsFrame();

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Enter Guest's Name/IC Number"), this));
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
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(searchRow);
    layout->addLayout(body);
    layout->addLayout(bottom);
    resize(760, 420);

    connect(go, &QPushButton::clicked, this, &SearchGuest::search);
    connect(viewAllButton, &QPushButton::clicked, this, &SearchGuest::viewAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_names, &QListWidget::currentRowChanged, this, &SearchGuest::showDetails);
}

QGroupBox* SearchGuest::buildDetailsFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Other Details"), this), "fraDetails");
    auto* grid = new QGridLayout(frame);
    constexpr int kRows = 7;
    for (int i = 0; i < SearchGuest::kDetailCount; ++i) {
        const DetailBox& box = kDetailBoxes[i];
        m_detailBoxes[i] = lockedBox(box.name, frame);
        grid->addWidget(new QLabel(QString::fromLatin1(box.caption), frame), i % kRows, (i / kRows) * 2);
        grid->addWidget(m_detailBoxes[i], i % kRows, (i / kRows) * 2 + 1);
    }
    return frame;
}

void SearchGuest::listNames(const std::optional<QStringList>& names, const QString& error)
{
    if (!names) {
        Messages::show(QStringLiteral("The guests in house could not be read: %1").arg(error), QStringLiteral("Error"),
            QMessageBox::Critical);
        return;
    }
    m_names->addItems(*names);
    if (!names->isEmpty()) {
        m_count->setText(QStringLiteral("Total Matches found %1").arg(names->size()));
        return;
    }
    Messages::show(QStringLiteral("No Match Found"), QStringLiteral("Information"), QMessageBox::Information);
    m_searchText->setFocus();
}

void SearchGuest::search()
{
    m_names->clear();
    m_details->hide();
    if (m_searchText->text().isEmpty()) {
        Messages::show(QStringLiteral("Enter the name or IC Number"), QStringLiteral("Error"), QMessageBox::Critical);
        m_searchText->setFocus();
        return;
    }
    m_count->clear();
    QString error;
    const auto names = InHouseGuests::namesStartingWith(m_searchText->text(), &error);
    listNames(names, error);
}

void SearchGuest::viewAll()
{
    m_names->clear();
    m_count->clear();
    QString error;
    const auto names = InHouseGuests::allNames(&error);
    listNames(names, error);
}

void SearchGuest::showDetails()
{
    const QListWidgetItem* picked = m_names->currentItem();
    if (!picked)
        return;
    // Read now, so a guest checked in since the search is shown as stored. When stays share the
    // name, the last of them in table order is shown.
    QString error;
    const std::optional<InHouseGuests::StayDetails> stay = InHouseGuests::lastStayNamed(picked->text(), &error);
    if (!error.isEmpty()) { // no empty details stand for the guest's
        m_details->hide();
        Messages::show(QStringLiteral("The guests in house could not be read: %1").arg(error), QStringLiteral("Error"),
            QMessageBox::Critical);
        return;
    }
    // Checked out since the search: no other guest's details under this name.
    const std::array<QString, kDetailCount> texts = stay ? detailTexts(*stay) : std::array<QString, kDetailCount> {};
    for (int i = 0; i < kDetailCount; ++i)
        m_detailBoxes[i]->setText(texts[i]);
    m_details->show();
}
