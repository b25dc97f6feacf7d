// The CSV writer: what it writes, read back by a strict RFC 4180 reader, gives the same rows and
// fields, printable, with an apostrophe before any part a spreadsheet would run as a formula. The input is cut into
// rows at byte 0x1E and into fields at byte 0x1F; a row has at least one field (a row of no fields cannot be told from
// a row of one empty field).
#include "data/csv.h"
#include "data/textrules.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// RFC 4180 as written: records end with CRLF, fields are separated by commas, a field holding a
// comma, a quote, CR or LF is quoted and its quotes doubled; nothing else is allowed.
std::optional<QVector<QStringList>> readStrictly(const QString& text)
{
    QVector<QStringList> rows;
    QStringList fields;
    QString field;
    qsizetype i = 0;
    const auto at = [&text](qsizetype p) { return p < text.size() ? text[p] : QChar(); };
    while (i < text.size()) {
        if (at(i) == u'"') {
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt; // an open quote
                if (at(i) == u'"') {
                    if (at(i + 1) != u'"')
                        break;
                    ++i;
                }
                field += at(i);
            }
            ++i; // the closing quote
        } else {
            for (; i < text.size() && at(i) != u',' && at(i) != u'\r'; ++i) {
                if (at(i) == u'"' || at(i) == u'\n')
                    return std::nullopt; // a quote or a line break in an unquoted field
                field += at(i);
            }
        }
        fields << field;
        field.clear();
        if (at(i) == u',') {
            ++i;
            continue;
        }
        if (at(i) != u'\r' || at(i + 1) != u'\n')
            return std::nullopt; // a field ends with a comma or a CRLF, nothing else
        i += 2;
        rows << fields;
        fields.clear();
    }
    if (!fields.isEmpty())
        return std::nullopt; // the last record has no CRLF
    return rows;
}

bool startsFormula(const QString& part)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return !part.isEmpty() && QStringLiteral("=+-@").contains(part.front()) && !number.match(part).hasMatch();
}

// A field as written: printable, no part of it (the whole, or what follows a comma or semicolon)
// starts a formula, and nothing but apostrophes added to the printable text.
void checkField(const QString& original, const QString& written)
{
    check(TextRules::unprintable(written).isEmpty());
    check(!startsFormula(written));
    static const QRegularExpression separator(QStringLiteral("[,;]"));
    for (const QString& part : written.split(separator))
        check(!startsFormula(part));
    QString kept = TextRules::printable(original);
    QString shown = written;
    check(kept.remove(QLatin1Char('\'')) == shown.remove(QLatin1Char('\'')));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QVector<QStringList> rows;
    if (!input.isEmpty())
        for (const QString& row : input.split(QChar(0x1E)))
            rows << row.split(QChar(0x1F));
    const std::optional<QVector<QStringList>> read = readStrictly(Csv::document(rows));
    check(read.has_value());
    check(read->size() == rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        check(read->at(r).size() == rows[r].size());
        for (qsizetype f = 0; f < rows[r].size(); ++f)
            checkField(rows[r][f], read->at(r)[f]);
    }
    return 0;
}
