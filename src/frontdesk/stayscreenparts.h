#pragma once

#include "data/money.h"

#include <QDate>
#include <QList>
#include <QTime>

#include <optional>

class QDialog;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

// Pieces the check-in and check-out screens share: the same heading, calculations frame and
// arrangement around their own boxes.
namespace StayScreenParts
{

// The bold title (lbltitle) with the date (lbldate) and time (lbltime) the screen opened.
struct Heading {
    QLabel* title = nullptr;
    QLabel* date = nullptr;
    QLabel* time = nullptr;
    QDate openedOn;
    QTime openedAt;

    // Reads the clock once and shows that moment as the screen's opening.
    void stamp();
};
Heading heading(const QString& title, QWidget* parent);
// The bold title alone, for a screen that shows no date or time.
QLabel* title(const QString& text, const char* name, QWidget* parent);

// The calculations frame (fraCalculations) with the rows both screens show; a screen adds its own
// totals below them.
struct Calculations {
    QGroupBox* frame = nullptr;
    QLabel* totalDaysHours = nullptr; // Label8
    QLabel* extraHours = nullptr; // Label7
    QLabel* extraPersons = nullptr; // Label6

    void clear() const;
};
Calculations calculations(QWidget* parent);
QLabel* addCalculation(QGroupBox* frame, const QString& caption, const char* name);

// What a clerk typed in a box, read once where a screen takes it: an amount, or a count (hours,
// extra persons) that may carry a fraction. The number at the start of the text counts ("12abc" is
// 12, "" is 0); an amount past the program's limit has no value (the screen refuses it on saving).
std::optional<Money> typedAmount(const QLineEdit* box);
double typedCount(const QLineEdit* box);

// Two controls in one row of a form, the first taking the width.
QLayout* besideEachOther(QWidget* first, QWidget* second);

// A screen button that Enter in a box does not press.
QPushButton* button(const QString& caption, const char* name, QWidget* parent);

// Heading on top; the guest's details to the left of the stay's boxes and calculations; a notice
// on a line of its own across the screen; the buttons at the bottom right. A heading without date
// and time, no calculations frame or no notice leaves them out.
void layOut(QDialog* screen, const Heading& heading, QFormLayout* guest, QFormLayout* stay, QGroupBox* calculations,
    const QList<QPushButton*>& buttons, QLabel* notice = nullptr);

} // namespace StayScreenParts
