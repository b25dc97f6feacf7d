#pragma once

#include "data/money.h"

#include <QString>
#include <QStringList>

// The printed form of a close: plain lines in a fixed-width font, labels on the left and figures
// on the right, as the shift and day reports are printed and kept.
class ClosingText
{
public:
    explicit ClosingText(const QString& title);

    void blank();
    void heading(const QString& text);
    void figure(const QString& label, const QString& value);
    void money(const QString& label, Money amount);
    // A row of a small table: a label, a count and an amount.
    void countedMoney(const QString& label, int count, Money amount);
    void text(const QString& line);

    QString toString() const { return m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

private:
    QStringList m_lines;
};
