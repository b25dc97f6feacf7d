#include "data/passwordcipher.h"

#include <QVector>

namespace
{

// Every code is one character of kLead followed by one of kTrail. Neither set holds a letter or
// a digit, so an encoding step never rewrites a code an earlier step wrote, and because the sets
// are disjoint the end of one code and the start of the next never spell a third.
constexpr char kLead[] = "<>[]{}|~";
constexpr char kTrail[] = "^`_=;:?@";

struct Entry {
    QChar character;
    QString code;
};

QString charactersInEncodingOrder()
{
    return QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

QVector<Entry> buildTable()
{
    const QString characters = charactersInEncodingOrder();
    QVector<Entry> table;
    for (int i = 0; i < characters.size(); ++i) {
        const int slot = (i * 29 + 11) % 64; // 29 is prime to 64: a shuffle without repeats
        const QString code = QString(QLatin1Char(kLead[slot / 8])) + QLatin1Char(kTrail[slot % 8]);
        table.append({ characters[i], code });
    }
    return table;
}

const QVector<Entry>& table()
{
    static const QVector<Entry> entries = buildTable();
    return entries;
}

const Entry& entryFor(QChar c)
{
    for (const Entry& e : table())
        if (e.character == c)
            return e;
    Q_UNREACHABLE();
}

} // namespace

QString EncodePassword(const QString& password)
{
    QString text = password;
    for (const Entry& e : table())
        text.replace(e.character, e.code, Qt::CaseSensitive);
    return text;
}

QString DecodePassword(const QString& stored)
{
    static const QString decodingOrder
        = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString text = stored;
    for (QChar c : decodingOrder) {
        const Entry& e = entryFor(c);
        text.replace(e.code, QString(e.character), Qt::CaseSensitive);
    }
    return text;
}
