#include "frontdesk/stayscreenparts.h"

#include "data/clock.h"
#include "data/formats.h"
#include "shell/toolkit/widgets.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using Widgets::named;

namespace StayScreenParts {

Heading heading(const QString& title, QWidget* parent)
{
    Heading h;
    h.title = named(new QLabel(title, parent), "lbltitle");
    QFont titleFont = h.title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    h.title->setFont(titleFont);
    h.date = named(new QLabel(parent), "lbldate");
    h.time = named(new QLabel(parent), "lbltime");
    return h;
}

void stampOpening(const Heading& heading, QDate* openedOn, QTime* openedAt)
{
    *openedOn = Clock::today();
    *openedAt = Clock::timeNow();
    heading.date->setText(Formats::shortDate(*openedOn));
    heading.time->setText(Formats::longTime(*openedAt));
}

QGroupBox* calculationsFrame(QWidget* parent)
{
    auto* frame = named(new QGroupBox(QStringLiteral("Calculations"), parent), "fraCalculations");
    new QFormLayout(frame);
    return frame;
}

QLabel* addCalculation(QGroupBox* frame, const QString& caption, const char* name)
{
    auto* label = named(new QLabel(frame), name);
    static_cast<QFormLayout*>(frame->layout())->addRow(caption, label);
    return label;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

void layOut(QDialog* screen, const Heading& heading, QFormLayout* guest, QFormLayout* stay, QGroupBox* calculations,
            const QList<QPushButton*>& buttons)
{
    auto* top = new QHBoxLayout;
    top->addWidget(heading.title);
    top->addStretch();
    top->addWidget(heading.date);
    top->addWidget(heading.time);
    auto* right = new QVBoxLayout;
    right->addLayout(stay);
    right->addWidget(calculations);
    auto* body = new QHBoxLayout;
    body->addLayout(guest);
    body->addLayout(right);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : buttons)
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(screen);
    layout->addLayout(top);
    layout->addLayout(body);
    layout->addLayout(bottom);
}

} // namespace StayScreenParts
