#include "closing/closingtext.h"

#include "data/database.h"
#include "data/textrules.h"

namespace
{

constexpr int kLabelWidth = 30;
constexpr int kCountWidth = 6;
constexpr int kAmountWidth = 16;

} // namespace

ClosingText::ClosingText(const QString& title)
{
    m_lines << TextRules::printable(Database::CompanyName()) << title << QString(title.size(), QLatin1Char('='));
}

void ClosingText::blank() { m_lines << QString(); }

// Labels and lines may hold stored text (a user's or a method's name): each is kept one printable
// line, so that its columns line up.
void ClosingText::heading(const QString& text)
{
    const QString line = TextRules::printable(text);
    m_lines << QString() << line << QString(line.size(), QLatin1Char('-'));
}

void ClosingText::figure(const QString& label, const QString& value)
{
    m_lines << TextRules::printable(label).leftJustified(kLabelWidth + kCountWidth)
            + TextRules::printable(value).rightJustified(kAmountWidth);
}

void ClosingText::money(const QString& label, Money amount) { figure(label, amount.text()); }

void ClosingText::countedMoney(const QString& label, int count, Money amount)
{
    m_lines << TextRules::printable(label).leftJustified(kLabelWidth)
            + QString::number(count).rightJustified(kCountWidth) + amount.text().rightJustified(kAmountWidth);
}

void ClosingText::text(const QString& line) { m_lines << TextRules::printable(line); }
