#include "data/csv.h"

#include "data/privatefiles.h"
#include "data/textrules.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QStringView>

#include <algorithm>

namespace Csv
{
namespace
{

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

bool isPlainNumber(const QString& value)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return number.match(value).hasMatch();
}

bool startsFormula(QStringView part, const QString& starts)
{
    return !part.isEmpty() && starts.contains(part.front()) && !isPlainNumber(part.toString());
}

// Where a spreadsheet may end a cell inside a field: one that splits on `;` or tabs reads
// "Ali;=1+1" as two cells, whatever the quotes say.
bool isSeparator(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

// Guest names, purposes and user names are typed by anyone; none of them may reach a
// spreadsheet as a formula (=HYPERLINK(...), +1+1, -2+3, @SUM(A1)), at the field's start nor
// after a separator inside it.
QString defused(const QString& value)
{
    static const QString fieldStarts = QStringLiteral("=+-@\t\r");
    static const QString partStarts = QStringLiteral("=+-@");
    QString written;
    written.reserve(value.size() + 1);
    if (startsFormula(value, fieldStarts))
        written += QLatin1Char('\'');
    qsizetype partStart = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (!isSeparator(value[i]))
            continue;
        written += QStringView(value).mid(partStart, i + 1 - partStart);
        partStart = i + 1;
        qsizetype partEnd = partStart;
        while (partEnd < value.size() && !isSeparator(value[partEnd]))
            ++partEnd;
        if (startsFormula(QStringView(value).mid(partStart, partEnd - partStart), partStarts))
            written += QLatin1Char('\'');
    }
    written += QStringView(value).mid(partStart);
    return written;
}

} // namespace

QString field(const QString& text)
{
    // Text stored before the program refused line breaks and direction marks is written without
    // them, as it is printed. Defused before that, so the part after a line break keeps its
    // apostrophe, and again after, as a control character left out may uncover a formula's start.
    const QString value = defused(TextRules::printable(defused(text)));
    const bool quoted = std::any_of(value.begin(), value.end(), isSeparator) || value.contains(QLatin1Char('"'))
        || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!quoted)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString row(const QStringList& fields)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString& value : fields)
        written << field(value);
    return written.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

QString document(const QVector<QStringList>& rows)
{
    QString text;
    for (const QStringList& fields : rows)
        text += row(fields);
    return text;
}

bool writeFile(const QString& path, const QVector<QStringList>& rows, QString* error)
{
    return writeFile(path, RowBatches::of(rows), error);
}

bool writeFile(const QString& path, const Batches& next, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.setPermissions(PrivateFiles::kOwnerOnly); // guest names and amounts
    file.write(kByteOrderMark);
    while (true) {
        QVector<QStringList> batch;
        QString readError;
        if (!next(&batch, &readError)) {
            file.cancelWriting();
            if (error)
                *error = readError;
            return false;
        }
        if (batch.isEmpty())
            break;
        if (file.write(document(batch).toUtf8()) < 0)
            break; // the reason is the file's; commit() fails with it below
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Csv
