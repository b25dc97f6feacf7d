/*
 * Makes the widgets that the stay screens have in common and nests them into one dialog layout.
 * heading() and calculations() create labels and a frame parented to the screen. Heading::stamp()
 * later fills in the date and time. layOut() must run last, once the screen's own form layouts and
 * buttons exist, because it places them all under a new top-level layout on the dialog. The typed
 * readers turn a box's text into money or a count through the shared number readers.
 */
#include "frontdesk/stayscreenparts.h"

#include "data/amounts.h"

#include "data/clock.h"
#include "data/formats.h"
#include "toolkit/typedamount.h"
#include "toolkit/widgets.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Widgets::named;

namespace StayScreenParts
{

QLabel* title(const QString& text, const char* name, QWidget* parent)
{
    auto* label = named(new QLabel(text, parent), name);
    QFont titleFont = label->font();
    titleFont.setBold(true);
    // A 10-point font becomes 14 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    label->setFont(titleFont);
    return label;
}

Heading heading(const QString& titleText, QWidget* parent)
{
    Heading h;
    h.title = title(titleText, "lbltitle", parent);
    h.date = named(new QLabel(parent), "lbldate");
    h.time = named(new QLabel(parent), "lbltime");
    return h;
}

void Heading::stamp()
{
    const QDateTime now = Clock::now(); // one reading: a screen opened at midnight names one day
    // The moment is kept in the fields as well as shown in the labels.
    openedOn = now.date();
    openedAt = now.time();
    date->setText(Formats::date(openedOn));
    time->setText(Formats::time(openedAt));
}

QLabel* addCalculation(QGroupBox* frame, const QString& caption, const char* name)
{
    auto* label = named(new QLabel(frame), name);
    // The static_cast relies on the frame already having the QFormLayout that calculations()
    // installs, so call this only on such a frame.
    static_cast<QFormLayout*>(frame->layout())->addRow(caption, label);
    return label;
}

Calculations calculations(QWidget* parent)
{
    Calculations c;
    c.frame = named(new QGroupBox(QStringLiteral("Calculations"), parent), "fraCalculations");
    // The layout must be installed before the rows below, because addCalculation adds each row to
    // it.
    new QFormLayout(c.frame);
    c.totalDaysHours = addCalculation(c.frame, QStringLiteral("Total Days/Hours"), "Label8");
    c.extraHours = addCalculation(c.frame, QStringLiteral("Extra Hours"), "Label7");
    c.extraPersons = addCalculation(c.frame, QStringLiteral("Extra Persons"), "Label6");
    return c;
}

void Calculations::clear() const
{
    // Only the three shared rows are emptied; rows a screen adds through addCalculation keep their
    // text.
    for (QLabel* label : { totalDaysHours, extraHours, extraPersons })
        label->clear();
}

std::optional<Money> typedAmount(const QLineEdit* box) { return TypedAmount::readLeading(box->text()); }

double typedCount(const QLineEdit* box) { return Amounts::readLeading(box->text()).value; }

QLayout* besideEachOther(QWidget* first, QWidget* second)
{
    auto* row = new QHBoxLayout;
    // A stretch of 1 for the first widget and 0 for the second gives all spare width to the first.
    row->addWidget(first, 1);
    row->addWidget(second);
    return row;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    return Widgets::button(caption, name, parent);
}

void layOut(QDialog* screen, const Heading& heading, QFormLayout* guest, QFormLayout* stay, QGroupBox* calculations,
    const QList<QPushButton*>& buttons, QLabel* notice)
{
    auto* top = new QHBoxLayout;
    top->addWidget(heading.title);
    top->addStretch();
    // A null date or time label is skipped, as with a Heading whose title came from title() alone.
    for (QLabel* moment : { heading.date, heading.time })
        if (moment)
            top->addWidget(moment);
    auto* right = new QVBoxLayout;
    right->addLayout(stay);
    if (calculations)
        right->addWidget(calculations);
    auto* body = new QHBoxLayout;
    // guest is added before right, so the guest's form sits on the left.
    body->addLayout(guest);
    body->addLayout(right);
    auto* bottom = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right edge, in the list's order.
    bottom->addStretch();
    for (QPushButton* b : buttons)
        bottom->addWidget(b);
    // Giving screen as parent installs this as the dialog's top-level layout, so the screen must
    // not have a layout yet.
    auto* layout = new QVBoxLayout(screen);
    layout->addLayout(top);
    layout->addLayout(body);
    if (notice)
        layout->addWidget(notice);
    layout->addLayout(bottom);
}

} // namespace StayScreenParts
