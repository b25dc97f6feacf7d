// The legacy password cipher: decoding undoes encoding for every text made without the characters
// the codes are written with (the description leaves other texts open); decoding any stored text,
// however made, never crashes.
#include "data/passwordcipher.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Every character that appears in the code of a character of the table, found through the cipher.
const QSet<QChar>& codeCharacters()
{
    static const QSet<QChar> characters = [] {
        QSet<QChar> found;
        for (const QChar c : QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"))
            for (const QChar coded : EncodePassword(QString(c)))
                found.insert(coded);
        return found;
    }();
    return characters;
}

bool holdsCodeCharacters(const QString& text)
{
    for (const QChar c : text)
        if (codeCharacters().contains(c))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Two bytes a character, so lone surrogates and every other UTF-16 unit are tried too.
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, static_cast<size_t>(text.size()) * sizeof(QChar));
    const QString stored = EncodePassword(text);
    (void)DecodePassword(text);
    if (!holdsCodeCharacters(text))
        check(DecodePassword(stored) == text);
    return 0;
}
