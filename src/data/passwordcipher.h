#pragma once

#include <QString>

// The reversible, keyless form in which older account rows keep their passwords. New passwords
// are stored as hashes (see passwords.h); this form is only read, and replaced at the next login.
QString EncodePassword(const QString& password);
QString DecodePassword(const QString& stored);
