#include "closing/closingtext.h"

#include "data/database.h"

namespace
{

constexpr int kLabelWidth = 30;
constexpr int kCountWidth = 6;
constexpr int kAmountWidth = 16;

} // namespace

ClosingText::ClosingText(const QString& title)
{
    m_lines << Database::CompanyName() << title << QString(title.size(), QLatin1Char('='));
}

void ClosingText::blank() { m_lines << QString(); }

void ClosingText::heading(const QString& text)
{
    m_lines << QString() << text << QString(text.size(), QLatin1Char('-'));
}

void ClosingText::figure(const QString& label, const QString& value)
{
    m_lines << label.leftJustified(kLabelWidth + kCountWidth) + value.rightJustified(kAmountWidth);
}

void ClosingText::money(const QString& label, Money amount) { figure(label, amount.receiptText()); }

void ClosingText::countedMoney(const QString& label, int count, Money amount)
{
    m_lines << label.leftJustified(kLabelWidth) + QString::number(count).rightJustified(kCountWidth)
            + amount.receiptText().rightJustified(kAmountWidth);
}

void ClosingText::text(const QString& line) { m_lines << line; }
