#pragma once
// Stored passwords: a salted slow hash (PBKDF2 with HMAC-SHA-256), kept as
// one text "pbkdf2-sha256$<iterations>$<salt>$<key>" (salt and key in
// base64), short enough for a 255-character column. The iteration count
// travels with the hash, so a stronger count later still reads old hashes.

#include <QByteArray>
#include <QString>

namespace passwords {

// Iterations given to new hashes.
inline constexpr int kIterations = 120000;

// A fresh salted hash of the password (its UTF-8 bytes).
QString Hash(const QString& password);

// True when the stored text is a hash made by Hash (whatever its count).
bool IsHash(const QString& stored);

// True when the stored hash is the hash of the password. A text that is
// not a well-formed hash never matches.
bool Verify(const QString& stored, const QString& password);

// The derivation itself (RFC 8018, Qt Network's), exposed for the
// known-answer tests. Empty for a count or length below 1.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

}  // namespace passwords
