// Stored password hashes: the derivation against published answers, and the
// stored text: salted, checked exactly, and never matched when malformed.
#include "common/PasswordHash.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace passwords;

TEST(PasswordHash, DerivationGivesThePublishedAnswers) {
    struct Case { QByteArray password, salt; int iterations, length; const char* hex; };
    const Case cases[] = {
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        // A key longer than a hash block is hashed first; a length that is
        // not a whole number of blocks is cut.
        {QByteArray(100, 'a'), "sal", 3, 40, "8cb77bfa2ba29c48b85c1a3aa1a0489721b241778df621c3d3b4a293bdad75a15d29d1ab0547fb09"},
        // The PBKDF2-HMAC-SHA256 answers published for the RFC 6070 inputs.
        {"password", "salt", 1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, 32, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, 16, "89b69d0516f829893c696226650a8687"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pbkdf2Sha256(c.password, c.salt, c.iterations, c.length).toHex(), QByteArray(c.hex))
            << c.password.left(10).constData();
}

// Hashes stored by earlier versions of the program keep verifying.
TEST(PasswordHash, StoredHashesStillVerify) {
    struct Case { const char* stored; const char* password; };
    const Case cases[] = {
        {"pbkdf2-sha256$120000$AAECAwQFBgcICQoLDA0ODw==$q30UDXLM7pUfAtrSTruXdqXUpMH8K9fs/sFapsvOObc=", "Señor Ñu 1"},
        {"pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$fBq9+4Prb7/ic5/ZEqz5fnKymg/0CkQK5PSTcWJBFn0=", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Verify(QString::fromUtf8(c.stored), QString::fromUtf8(c.password))) << c.password;
        EXPECT_FALSE(Verify(QString::fromUtf8(c.stored), QString::fromUtf8(c.password) + "x")) << c.password;
    }
}

TEST(PasswordHash, AHashAcceptsExactlyItsPassword) {
    const QString stored = Hash(QStringLiteral("Señor Ñu 1"));
    EXPECT_TRUE(IsHash(stored));
    EXPECT_LE(stored.size(), 255);
    EXPECT_FALSE(stored.contains(QStringLiteral("Ñu")));
    EXPECT_TRUE(Verify(stored, QStringLiteral("Señor Ñu 1")));
    for (const char* wrong : {"señor ñu 1", "Señor Ñu 1 ", "Señor Ñu", ""})
        EXPECT_FALSE(Verify(stored, QString::fromUtf8(wrong))) << wrong;

    // Salted: the same password never gives the same text twice.
    EXPECT_NE(Hash(QStringLiteral("Señor Ñu 1")), stored);
    // The empty password is a password like any other.
    const QString empty = Hash(QString());
    EXPECT_TRUE(Verify(empty, QString()));
    EXPECT_FALSE(Verify(empty, QStringLiteral(" ")));
}

TEST(PasswordHash, MalformedStoredTextsNeverMatch) {
    const QString good = Hash(QStringLiteral("x"));
    const QStringList parts = good.split('$');
    ASSERT_EQ(parts.size(), 4);
    const QString cases[] = {
        QString(),
        QStringLiteral("x"),
        QStringLiteral("5563"),                                         // an old scrambled form
        QStringLiteral("pbkdf2-sha256$$$"),
        "pbkdf2-sha1$" + parts[1] + "$" + parts[2] + "$" + parts[3],    // another tag
        "pbkdf2-sha256$0$" + parts[2] + "$" + parts[3],                 // no iterations
        "pbkdf2-sha256$-5$" + parts[2] + "$" + parts[3],
        "pbkdf2-sha256$999999999$" + parts[2] + "$" + parts[3],         // would hang the login
        "pbkdf2-sha256$" + parts[1] + "$**$" + parts[3],                // not base64
        "pbkdf2-sha256$" + parts[1] + "$" + parts[2] + "$",             // no key
        good + "$",
    };
    for (const QString& stored : cases) {
        EXPECT_FALSE(IsHash(stored)) << stored.toStdString();
        EXPECT_FALSE(Verify(stored, QStringLiteral("x"))) << stored.toStdString();
    }
    // A changed key does not match.
    QString tampered = parts[3];
    tampered[0] = tampered[0] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(Verify(parts[0] + "$" + parts[1] + "$" + parts[2] + "$" + tampered, QStringLiteral("x")));
}
