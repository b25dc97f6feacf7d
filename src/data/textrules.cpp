/*
 * Decides which characters of typed text are refused, and how stored text is cleaned for printing
 * and display. nameOf is the single classifier: unprintable, refusal, check and printable all ask
 * it, so a character it names is both refused when typed and dropped when printed. check stops at
 * the first refused field of a list. cut shortens text for a screen.
 */
#include "data/textrules.h"

#include <QStringList>

namespace TextRules
{
namespace
{

bool isLineBreak(char32_t c)
{
    return c == 0x0A || c == 0x0D || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isDirectionMark(char32_t c)
{
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// What the clerk is told the character is; empty for one that prints.
QString nameOf(char32_t c)
{
    if (isLineBreak(c))
        return QStringLiteral("a line break");
    if (c == 0x09)
        return QStringLiteral("a tab");
    if (c == 0x200F || c == 0x061C)
        return QStringLiteral("a right-to-left mark");
    if (c == 0x200E)
        return QStringLiteral("a left-to-right mark");
    if (isDirectionMark(c))
        return QStringLiteral("a mark that turns the direction of the text");
    if (isControl(c))
        return QStringLiteral("a control character");
    return {};
}

QString capitalised(const QString& what) { return what.isEmpty() ? what : what.front().toUpper() + what.mid(1); }

} // namespace

QString unprintable(const QString& text)
{
    // toUcs4 walks whole code points, so a character beyond the basic plane is judged as one
    // character rather than as two surrogate halves.
    for (const char32_t c : text.toUcs4()) {
        const QString name = nameOf(c);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString refusal(const Field& field)
{
    const QString character = unprintable(field.text);
    if (!character.isEmpty())
        return QStringLiteral("%1 holds a character that cannot be printed (%2): type it again.")
            .arg(capitalised(field.what), character);
    // Checked after printability, so text that has both faults gets the character message. size()
    // counts UTF-16 units, so a character beyond the basic plane counts as two.
    if (field.text.size() > field.maxLength)
        return QStringLiteral("%1 is longer than %2 characters: shorten it.")
            .arg(capitalised(field.what))
            .arg(field.maxLength);
    return {};
}

std::optional<Fault> check(const QVector<Field>& fields)
{
    for (int i = 0; i < fields.size(); ++i) {
        const QString message = refusal(fields[i]);
        if (!message.isEmpty())
            return Fault { i, message };
    }
    return std::nullopt;
}

QString printable(const QString& text)
{
    if (unprintable(text).isEmpty())
        return text;
    QString kept;
    kept.reserve(text.size());
    char32_t previous = 0;
    for (const char32_t c : text.toUcs4()) {
        // A CR followed by an LF gives one space, so "a\r\nb" becomes "a b" and not "a  b".
        // previous is updated for every character, including dropped ones.
        if (c == 0x0A && previous == 0x0D)
            ; // one break, one space
        else if (isLineBreak(c) || c == 0x09)
            kept += QLatin1Char(' ');
        else if (nameOf(c).isEmpty())
            kept += QString::fromUcs4(&c, 1);
        previous = c;
    }
    return kept;
}

QString printableLines(const QString& text)
{
    if (unprintable(text).isEmpty())
        return text;
    // Splitting on LF keeps those breaks as they are. A CR just before one becomes a space at the
    // end of its line, so "a\r\nb" gives "a \nb".
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = printable(line);
    return lines.join(QLatin1Char('\n'));
}

QString cut(const QString& text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    // Example: 12 characters cut to 10 give the first 9 plus the ellipsis. If the 9th is a high
    // surrogate it is dropped as well, so no half pair remains and the result is 9 characters.
    QString kept = text.left(std::max(0, maxLength - 1));
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    return kept + QChar(0x2026);
}

} // namespace TextRules
