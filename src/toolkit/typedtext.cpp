/*
 * Checks typed box texts with TextRules::check. On a fault it shows the message and puts the focus
 * on the box at the fault's field index; the single-box and list forms both end in the fault form.
 */
#include "toolkit/typedtext.h"

#include "toolkit/messages.h"

#include <QLineEdit>
#include <QWidget>

namespace TypedText
{

bool refused(const std::optional<TextRules::Fault>& fault, const QVector<QWidget*>& boxes, const QString& title)
{
    if (!fault)
        return false;
    Messages::show(fault->message, title, QMessageBox::Information);
    // value() gives nullptr for an index outside the list, and then the focus does not move.
    if (QWidget* box = boxes.value(fault->field))
        box->setFocus();
    return true;
}

bool refused(const QVector<Box>& boxes, const QString& title)
{
    QVector<TextRules::Field> fields;
    QVector<QWidget*> widgets;
    for (const Box& each : boxes) {
        fields << TextRules::Field { each.what, each.box->text(), each.maxLength };
        widgets << each.box;
    }
    return refused(TextRules::check(fields), widgets, title);
}

bool refused(QLineEdit* box, const TextRules::Field& field, const QString& title)
{
    return refused({ { box, field.what, field.maxLength } }, title);
}

} // namespace TypedText
