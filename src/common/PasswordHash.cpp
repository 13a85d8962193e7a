/*
 * Turns a password into a text record that carries its own parameters, and checks a password
 * against such a record. Hash draws a random salt, derives a key with Pbkdf2Sha256 and joins the
 * four fields. IsHash and Verify read a record through PasswordSplit, so they agree on what is
 * well formed; Verify then derives again with the salt, count and key length found in the record.
 */
#include "common/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace passwords {

namespace {

const QString kPasswordHashTag = QStringLiteral("pbkdf2-sha256");
constexpr int kPasswordSaltBytes = 16;
constexpr int kPasswordKeyBytes = 32;
// Upper limit for a count read from stored text, as Verify takes time in proportion to it.
// kIterations has to stay at or below it, or PasswordSplit would refuse new hashes.
constexpr int kPasswordMaxIterations = 10000000;

// Compares without stopping at the first difference.
bool PasswordSameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct PasswordParts {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool PasswordSplit(const QString& stored, PasswordParts& out) {
    const QStringList parts = stored.split(u'$');
    // Base64 has no '$', so a record from Hash splits into exactly four parts.
    if (parts.size() != 4 || parts[0] != kPasswordHashTag) return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > kPasswordMaxIterations) return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.isEmpty()) return false;
    out.salt = salt.decoded;
    out.key = key.decoded;
    return true;
}

}  // namespace

QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length) {
    if (iterations < 1 || length < 1) return {};
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations, quint64(length));
}

QString Hash(const QString& password) {
    QByteArray salt(kPasswordSaltBytes, '\0');
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < salt.size(); ++i) salt[i] = static_cast<char>(random->bounded(256));
    const QByteArray key = Pbkdf2Sha256(password.toUtf8(), salt, kIterations, kPasswordKeyBytes);
    return kPasswordHashTag + u'$' + QString::number(kIterations) + u'$' + QString::fromLatin1(salt.toBase64()) +
           u'$' + QString::fromLatin1(key.toBase64());
}

bool IsHash(const QString& stored) {
    PasswordParts parts;
    return PasswordSplit(stored, parts);
}

bool Verify(const QString& stored, const QString& password) {
    PasswordParts parts;
    if (!PasswordSplit(stored, parts)) return false;
    // The record's own key length is asked for, so the sizes match when the bytes are compared.
    const QByteArray key = Pbkdf2Sha256(password.toUtf8(), parts.salt, parts.iterations, parts.key.size());
    return PasswordSameBytes(key, parts.key);
}

}  // namespace passwords
