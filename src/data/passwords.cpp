/*
 * Hashes new passwords into libsodium's Argon2id string form and checks a typed password against
 * either kind of stored value: one with the Argon2id prefix goes to libsodium, any other is
 * decoded from the older cipher and compared as text. libsodium is initialised once, by whichever
 * call needs it first.
 */
#include "data/passwords.h"

#include "data/passwordcipher.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace Passwords
{
namespace
{

bool g_failHashing = false;

void ensureSodium()
{
    // A static local, so sodium_init runs once per process; if it failed, every later call throws
    // again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hash(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The output text carries the algorithm, limits and salt, which is what matches() and
    // needsRehash() read back.
    if (g_failHashing
        || crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
               crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
            != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored) { return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)); }

// An empty stored password (left by an old account) matches nothing, the empty text included.
bool matches(const QString& stored, const QString& typed)
{
    if (stored.isEmpty())
        return false;
    if (!isHash(stored))
        return DecodePassword(stored) == typed;
    ensureSodium();
    const QByteArray hashText = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(
               hashText.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
        == 0;
}

bool needsRehash(const QString& stored)
{
    if (!isHash(stored))
        return true;
    ensureSodium();
    return crypto_pwhash_str_needs_rehash(
               stored.toLatin1().constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0;
}

void failHashingForTests(bool fail) { g_failHashing = fail; }

} // namespace Passwords
