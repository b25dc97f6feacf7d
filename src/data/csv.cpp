#include "data/csv.h"

#include <QSaveFile>

namespace Csv
{

QString field(const QString& value)
{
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
    return writeFile(path, oneBatch(rows), error);
}

Batches oneBatch(const QVector<QStringList>& rows)
{
    return [&rows, handedOut = false](QVector<QStringList>* batch, QString*) mutable {
        if (!handedOut)
            *batch = rows;
        handedOut = true;
        return true;
    };
}

bool writeFile(const QString& path, const Batches& next, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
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
