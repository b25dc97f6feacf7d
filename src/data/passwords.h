#pragma once

#include <QString>

// Stored passwords: salted Argon2id hashes. A stored value that is not such a hash is an older
// account's cipher form; it still verifies, and should be replaced by a hash once it has.
namespace Passwords
{

QString hash(const QString& password);
bool isHash(const QString& stored);
bool matches(const QString& stored, const QString& typed);
// True for the cipher form and for hashes made with weaker limits than today's.
bool needsRehash(const QString& stored);

} // namespace Passwords
