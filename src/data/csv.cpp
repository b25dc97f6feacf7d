#include "data/csv.h"

#include "data/privatefiles.h"

#include <QRegularExpression>
#include <QSaveFile>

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

// Guest names, purposes and user names are typed by anyone; none of them may reach a
// spreadsheet as a formula (=HYPERLINK(...), +1+1, -2+3, @SUM(A1)).
QString defused(const QString& value)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (value.isEmpty() || !formulaStarts.contains(value.front()) || isPlainNumber(value))
        return value;
    return QLatin1Char('\'') + value;
}

} // namespace

QString field(const QString& text)
{
    const QString value = defused(text);
    const bool quoted = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))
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
