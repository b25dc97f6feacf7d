#pragma once

#include "data/textrules.h"

#include <QString>
#include <QVector>

#include <optional>

class QLineEdit;
class QWidget;

// A screen's side of the text rules: the clerk is told which box holds a text the program does
// not take, and the focus goes to that box.
namespace TypedText
{

// The fault's message shown, and the focus put on its box (the fault's field in `boxes`). True
// when there was a fault: the screen then saves nothing.
bool refused(const std::optional<TextRules::Fault>& fault, const QVector<QWidget*>& boxes, const QString& title = {});

struct Box {
    QLineEdit* box = nullptr;
    QString what; // "the guest's name"
    int maxLength = TextRules::kName;
};
// The boxes' texts checked in order.
bool refused(const QVector<Box>& boxes, const QString& title = {});
// One box, checked as its store checks the field typed in it (the store's own Field).
bool refused(QLineEdit* box, const TextRules::Field& field, const QString& title = {});

} // namespace TypedText
