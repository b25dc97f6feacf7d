#include "frontdesk/checkin.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/formats.h"
#include "frontdesk/bill.h"
#include "frontdesk/chargerules.h"
#include "frontdesk/staystore.h"
#include "shell/toolkit/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Focus moving to a pop-up or another window (a message box, the calendar) is not the clerk
// leaving the box.
bool leftTheBox(QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

CheckIn::CheckIn(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmcheckIn"));
    setWindowTitle(QStringLiteral("Check Information"));
    buildControls();

    Database::OpenDatabase();
    m_openedOn = Clock::today();
    m_openedAt = Clock::timeNow();
    m_date->setText(Formats::shortDate(m_openedOn));
    m_time->setText(Formats::longTime(m_openedAt));
    fillRoomTypes();
    m_stayType->addItems({QString::fromLatin1(ChargeRules::kDay), QString::fromLatin1(ChargeRules::kHour)});
    m_stayType->setCurrentIndex(-1);
    {
        const QSignalBlocker quiet(m_checkOutDate);
        m_checkOutDate->setDate(Clock::today());
    }
    m_toAccounts->setChecked(true);
}

void CheckIn::buildControls()
{
    auto* title = named(new QLabel(QStringLiteral("Check In Information"), this), "lbltitle");
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    m_date = named(new QLabel(this), "lbldate");
    m_time = named(new QLabel(this), "lbltime");

    m_guestId = named(new QLineEdit(this), "lblGID");
    m_name = named(new QLineEdit(this), "txtname");
    m_address = named(new QLineEdit(this), "txtaddress");
    m_city = named(new QLineEdit(this), "txtcity");
    m_state = named(new QLineEdit(this), "txtState");
    m_country = named(new QLineEdit(this), "txtCountry");
    m_company = named(new QLineEdit(this), "txtcompany");
    m_designation = named(new QLineEdit(this), "txtdesignation");
    m_telephone = named(new QLineEdit(this), "txttelephone");
    m_roomType = named(new QComboBox(this), "cboRoomType");
    m_roomNo = named(new QComboBox(this), "cboRoomNo");
    m_stayType = named(new QComboBox(this), "cboStayType");
    m_hours = named(new QLineEdit(this), "txtHour");
    m_hours->setEnabled(false);
    m_extraPersons = named(new QLineEdit(this), "txtExtraPerson");
    m_checkOutDate = named(new QDateEdit(this), "DtpFrom");
    m_checkOutDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_checkOutDate->setCalendarPopup(true);
    m_discount = named(new QLineEdit(this), "txtDiscount");
    m_toAccounts = named(new QCheckBox(QStringLiteral("To Accounts"), this), "Check1");

    auto* guest = new QFormLayout;
    guest->addRow(QStringLiteral("Guest IC NO"), m_guestId);
    guest->addRow(QStringLiteral("Name of Guest"), m_name);
    guest->addRow(QStringLiteral("Address"), m_address);
    guest->addRow(QStringLiteral("City"), m_city);
    guest->addRow(QStringLiteral("State"), m_state);
    guest->addRow(QStringLiteral("Country"), m_country);
    guest->addRow(QStringLiteral("Company"), m_company);
    guest->addRow(QStringLiteral("Designation"), m_designation);
    guest->addRow(QStringLiteral("Telephone/Mobile"), m_telephone);

    auto* stay = new QFormLayout;
    stay->addRow(QStringLiteral("Select Room Type"), m_roomType);
    stay->addRow(QStringLiteral("Room No."), m_roomNo);
    stay->addRow(QStringLiteral("Stay Type"), m_stayType);
    stay->addRow(QStringLiteral("Hours"), m_hours);
    stay->addRow(QStringLiteral("Extra Persons"), m_extraPersons);
    stay->addRow(QStringLiteral("Check Out Date"), m_checkOutDate);
    stay->addRow(QStringLiteral("Discounts"), m_discount);
    stay->addRow(QString(), m_toAccounts);

    auto* calculations = named(new QGroupBox(QStringLiteral("Calculations"), this), "fraCalculations");
    auto* calc = new QFormLayout(calculations);
    m_totalDaysHours = named(new QLabel(calculations), "Label8");
    m_extraHours = named(new QLabel(calculations), "Label7");
    m_extraPersonsShown = named(new QLabel(calculations), "Label6");
    m_afterDeduction = named(new QLabel(calculations), "Label5");
    m_totalAmount = named(new QLabel(calculations), "Label12");
    calc->addRow(QStringLiteral("Total Days/Hours"), m_totalDaysHours);
    calc->addRow(QStringLiteral("Extra Hours"), m_extraHours);
    calc->addRow(QStringLiteral("Extra Persons"), m_extraPersonsShown);
    calc->addRow(QStringLiteral("Total After Deduction"), m_afterDeduction);
    calc->addRow(QStringLiteral("Total Amount"), m_totalAmount);

    m_add = named(new QPushButton(QStringLiteral("CheckIn"), this), "cmdAdd");
    auto* showBillButton = named(new QPushButton(QStringLiteral("Show Bill"), this), "Command1");
    auto* cancelButton = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    for (QPushButton* b : {m_add, showBillButton, cancelButton})
        b->setAutoDefault(false);

    auto* header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch();
    header->addWidget(m_date);
    header->addWidget(m_time);
    auto* right = new QVBoxLayout;
    right->addLayout(stay);
    right->addWidget(calculations);
    auto* body = new QHBoxLayout;
    body->addLayout(guest);
    body->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(showBillButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(body);
    layout->addLayout(buttons);

    m_guestId->installEventFilter(this);
    m_stayType->installEventFilter(this);
    m_checkOutDate->installEventFilter(this);
    connect(m_roomType, &QComboBox::currentIndexChanged, this, &CheckIn::listRooms);
    connect(m_checkOutDate, &QDateEdit::dateChanged, this, &CheckIn::priceStay);
    connect(m_discount, &QLineEdit::textChanged, this, &CheckIn::applyDiscount);
    connect(m_add, &QPushButton::clicked, this, &CheckIn::checkInGuest);
    connect(showBillButton, &QPushButton::clicked, this, &CheckIn::showBill);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

bool CheckIn::eventFilter(QObject* watched, QEvent* event)
{
    if (leftTheBox(event)) {
        if (watched == m_guestId)
            lookUpGuest();
        else if (watched == m_stayType)
            setHoursBox();
        else if (watched == m_checkOutDate)
            priceStay();
    }
    return QDialog::eventFilter(watched, event);
}

void CheckIn::fillRoomTypes()
{
    RecordSetPtr types = Database::rsRoomType();
    for (; !types->eof(); types->moveNext())
        m_roomType->addItem(types->text(1));
    m_roomType->setCurrentIndex(-1);
}

void CheckIn::Blank()
{
    for (QLineEdit* box : {m_name, m_address, m_city, m_state, m_country, m_company, m_designation, m_telephone})
        box->clear();
    m_roomType->setCurrentIndex(-1);
    m_roomNo->setCurrentIndex(-1);
}

void CheckIn::lookUpGuest()
{
    for (QLineEdit* box : {m_name, m_address, m_city, m_state, m_country, m_company, m_designation, m_telephone})
        box->clear();
    QString error;
    const auto customer = StayStore::findCustomer(m_guestId->text(), &error);
    if (!error.isEmpty()) {
        Messages::show(QStringLiteral("The guest's details could not be looked up: %1").arg(error));
        return;
    }
    if (!customer)
        return;
    m_name->setText(customer->name);
    m_address->setText(customer->address);
    m_city->setText(customer->city);
    m_state->setText(customer->state);
    m_country->setText(customer->country);
    m_company->setText(customer->company);
    m_designation->setText(customer->designation);
    m_telephone->setText(customer->phone);
    m_roomType->setFocus();
}

void CheckIn::listRooms()
{
    m_roomNo->clear();
    if (m_roomType->currentIndex() < 0)
        return;
    RecordSetPtr rooms = Database::rsRoom();
    rooms->setFilter(QStringLiteral("RoomType"), m_roomType->currentText());
    QStringList numbers;
    for (; !rooms->eof(); rooms->moveNext())
        numbers << rooms->text(2);
    rooms->clearFilter();
    rooms->requery();
    numbers.sort();
    m_roomNo->addItems(numbers);
    m_roomNo->setCurrentIndex(-1);
}

void CheckIn::setHoursBox()
{
    if (m_stayType->currentText() == QLatin1String(ChargeRules::kHour)) {
        m_hours->setEnabled(true);
        return;
    }
    m_hours->clear();
    m_hours->setEnabled(false);
}

bool CheckIn::refuse(const QString& message, QWidget* focus, bool withIcon)
{
    Messages::show(message, {}, withIcon ? QMessageBox::Information : QMessageBox::NoIcon);
    focus->setFocus();
    return false;
}

void CheckIn::clearCalculations()
{
    for (QLabel* label : {m_totalDaysHours, m_extraHours, m_extraPersonsShown, m_afterDeduction, m_totalAmount})
        label->clear();
}

void CheckIn::showPrice(const ChargeRules::CheckInPrice& price)
{
    m_storedTotal = price.storedTotal;
    m_totalDaysHours->setText(price.totalDaysHours);
    m_extraHours->setText(price.extraHours);
    m_extraPersonsShown->setText(price.extraPersons);
    m_afterDeduction->setText(price.afterDeduction);
    m_totalAmount->setText(price.totalAmount);
}

void CheckIn::priceStay()
{
    if (m_pricing) // a message box or a focus move of this very pricing
        return;
    m_pricing = true;
    clearCalculations();
    {
        // The old total is not shown again while the stay is priced anew.
        const QSignalBlocker quiet(m_discount);
        m_discount->clear();
    }
    const QString stayType = m_stayType->currentText();
    if (m_stayType->currentIndex() >= 0 && stayType == QLatin1String(ChargeRules::kHour)) {
        if (m_hours->text().isEmpty())
            refuse(QStringLiteral("Enter The Hours to Stay.."), m_hours, true);
        else
            showPrice(ChargeRules::priceCheckInHour(m_hours->text()));
    } else if (m_stayType->currentIndex() >= 0 && stayType == QLatin1String(ChargeRules::kDay)) {
        if (m_roomType->currentIndex() < 0)
            refuse(QStringLiteral("Select Room type.."), m_roomType, true);
        else if (m_roomNo->currentIndex() < 0)
            refuse(QStringLiteral("Select Room No.."), m_roomNo, true);
        else
            showPrice(ChargeRules::priceCheckInDay(ChargeRules::roomPrice(m_roomType->currentText()),
                                                   m_checkOutDate->date(), m_extraPersons->text()));
    } else {
        refuse(QStringLiteral("Select The Stay Type.."), m_stayType, true);
    }
    m_pricing = false;
}

void CheckIn::applyDiscount()
{
    m_afterDeduction->setText(ChargeRules::afterDiscount(m_storedTotal, m_discount->text()));
}

void CheckIn::showBill()
{
    ReceiptValues values;
    values.checkIn = Formats::shortDate(Clock::today()) + QLatin1Char(' ') + Formats::longTime(Clock::timeNow());
    values.checkOut = m_checkOutDate->date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + m_time->text();
    values.guestName = m_name->text();
    values.totalBill = ChargeRules::moneyText(m_totalAmount->text());
    values.discount = ChargeRules::moneyText(ChargeRules::TextNumber(m_discount->text()));
    values.total = ChargeRules::moneyText(m_afterDeduction->text());
    values.receiptNo = ChargeRules::receiptNumber(m_guestId->text());
    values.guestId = m_guestId->text();
    hide();
    Bill::open(values);
}

void CheckIn::checkInGuest()
{
    if (m_name->text().isEmpty() || m_guestId->text().isEmpty()) {
        refuse(QStringLiteral("Fill The Complete Information"), m_name);
        return;
    }
    if (m_roomType->currentIndex() < 0) {
        refuse(QStringLiteral("Select Room Type"), m_roomType);
        return;
    }
    if (m_roomNo->currentIndex() < 0) {
        refuse(QStringLiteral("Select Room No."), m_roomNo);
        return;
    }
    StayStore::CheckInRequest request;
    request.date = m_openedOn;
    request.time = m_openedAt;
    request.guest = {m_guestId->text(), m_name->text(),    m_address->text(),     m_city->text(),     m_state->text(),
                     m_country->text(), m_company->text(), m_designation->text(), m_telephone->text()};
    request.roomType = m_roomType->currentText();
    request.roomNo = m_roomNo->currentText();
    request.advance = m_afterDeduction->text();
    request.extraPersons = m_extraPersons->text();
    request.stayType = m_stayType->currentIndex() >= 0 ? m_stayType->currentText() : QString();
    request.checkOutDate = m_checkOutDate->date();
    request.hours = m_hours->text();
    request.toAccounts = m_toAccounts->isChecked();
    QString error;
    if (!StayStore::checkIn(request, &error)) {
        Messages::show(QStringLiteral("The guest was not checked in; nothing was saved.\n%1").arg(error));
        return;
    }
    m_guestId->clear();
    m_extraPersons->clear();
    m_guestId->setFocus();
    Blank();
    clearCalculations();
    m_discount->clear();
    Messages::show(QStringLiteral("Record Successfully Checked In.."));
    close();
}
