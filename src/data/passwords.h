#pragma once

#include <QString>

// Stored passwords: salted Argon2id hashes. A stored value that is not such a hash is an older
// account's cipher form; it still verifies, and should be replaced by a hash once it has.
namespace Passwords
{

// Throws std::runtime_error when the hash cannot be made (libsodium unusable, or the memory the
// hash needs not to be had); a caller in a slot catches it and reports, storing nothing.
QString hash(const QString& password);
bool isHash(const QString& stored);
bool matches(const QString& stored, const QString& typed);
// True for the cipher form and for hashes made with weaker limits than today's.
bool needsRehash(const QString& stored);

// Tests: make hash() fail as it does when its memory cannot be had.
void failHashingForTests(bool fail);

} // namespace Passwords
