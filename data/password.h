#pragma once
#include <QString>

namespace ruvo {

// Passwords are kept as Argon2id hash strings (libsodium's crypto_pwhash_str
// format, "$argon2id$..."). Rows written by older versions hold the password
// itself; those are still accepted, compared exactly, until the password is
// set again.
QString hashPassword(const QString &password);
bool isPasswordHash(const QString &stored);
// Exact and case-sensitive. An empty stored value accepts nothing: a user
// without a password cannot be let in, nor confirm an old password.
bool verifyPassword(const QString &typed, const QString &stored);

} // namespace ruvo
