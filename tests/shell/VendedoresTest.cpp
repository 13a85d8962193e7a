// Technician services: the permission test, the password check with the old
// stored form, and the tax id by name.
#include "support/TestEnv.h"

#include "common/PasswordHash.h"
#include "platform/db/Database.h"
#include "shell/frmVendedores.h"

#include <QVariant>

namespace {

// The tests call the technician services straight on frmVendedores(), without opening its window.
// Encripta_ASCII and StoredPassword produce the two stored password forms that PasswordMatches
// then has to tell apart. Only the tax id test needs a database, which it creates and later
// removes itself.
class Vendedores : public TestEnv {};

TEST_F(Vendedores, TienePermisoReadsOneFlagPerPosition) {
    struct Case { const char* perfil; int pos; bool allowed; };
    // Positions count from 1: in "1011" the second character refuses position 2, while position 5
    // passes because the text has only four.
    const Case cases[] = {
        {"", 1, true}, {"", 10, true},                       // no profile: everything
        {"1011", 1, true}, {"1011", 2, false}, {"1011", 3, true}, {"1011", 4, true},
        {"1011", 5, true}, {"1011", 10, true},                // beyond the end: allowed
        {"111111111", 10, true}, {"111111111", 9, true},
        {"1111111110", 10, false},
        {"2111", 1, false}, {"X111", 1, false}, {" 111", 1, false},   // only "1" allows
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmVendedores().Tiene_Permiso(c.perfil, c.pos), c.allowed) << c.perfil << " @" << c.pos;
    EXPECT_FALSE(frmVendedores().IsLoaded());   // a service builds no window
}

TEST_F(Vendedores, OldStoredFormIsOneNumberPerCharacter) {
    // The expected values are built from the class's own constant: each number is the constant
    // less the character's code, so "a", code 97, gives k - 97. The euro sign counts as 128, its
    // Windows-1252 code, not its Unicode one. Dots go between numbers only, so four characters
    // have three.
    const int k = FrmVendedores::kConstanteASCII;
    EXPECT_EQ(frmVendedores().Encripta_ASCII(""), "");
    EXPECT_EQ(frmVendedores().Encripta_ASCII("a"), QString::number(k - 97));
    // Windows-1252 codes, upper and lower case apart.
    EXPECT_EQ(frmVendedores().Encripta_ASCII("Añ€"),
              QString("%1.%2.%3").arg(k - 65).arg(k - 241).arg(k - 128));
    EXPECT_NE(frmVendedores().Encripta_ASCII("A"), frmVendedores().Encripta_ASCII("a"));
    EXPECT_EQ(frmVendedores().Encripta_ASCII("abcd").count('.'), 3);
}

TEST_F(Vendedores, PasswordCheckTakesNullOldFormsAndHashes) {
    FrmVendedores& v = frmVendedores();
    const QString viejo = v.Encripta_ASCII("Clave1");
    const QString hash = FrmVendedores::StoredPassword("Clave1");
    EXPECT_TRUE(passwords::IsHash(hash));
    struct Case { QVariant stored; const char* typed; bool ok; bool old; const char* what; };
    // Null and empty text differ: Null lets any password through, while a stored empty text
    // accepts only an empty one. The old flag is true only when the match was made through the old
    // form; a refused password leaves it false.
    const Case cases[] = {
        {QVariant(), "", true, false, "no password: empty text passes"},
        {QVariant(), "cualquiera", true, false, "no password: anything passes"},
        {QString(""), "", true, true, "stored empty text: only the empty text"},
        {QString(""), "x", false, false, "stored empty text refuses a typed one"},
        {viejo, "Clave1", true, true, "old form of the same text"},
        {viejo, "clave1", false, false, "old form is case-sensitive"},
        {viejo, "Clave", false, false, "old form of a longer text"},
        {v.Encripta_ASCII("C"), "C", true, true, "one-character old form has no dot"},
        {hash, "Clave1", true, false, "hash of the same text"},
        {hash, "Clave1 ", false, false, "hash of another text"},
        {QString("Clave1"), "Clave1", false, false, "a plain text stored is no password form"},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check passes only if
        // PasswordMatches sets it, on refusals too.
        bool old = !c.old;
        EXPECT_EQ(v.PasswordMatches(c.stored, c.typed, &old), c.ok) << c.what;
        EXPECT_EQ(old, c.old) << c.what;
    }
}

TEST_F(Vendedores, DevuelveNifFindsTheTechnicianByName) {
    {
        // The table has just the three columns this test fills, and the database is closed before
        // the service reads it.
        db::Database d = db::Database::Create(PathOf("Ventas.mdb"));
        ASSERT_TRUE(d.Execute("CREATE TABLE Vendedores (Codigo VARCHAR(50), Dni VARCHAR(50), Nombre VARCHAR(100))"));
        ASSERT_TRUE(d.Execute("INSERT INTO Vendedores VALUES ('001', '12345678Z', 'Juan')"));
        ASSERT_TRUE(d.Execute("INSERT INTO Vendedores VALUES ('002', NULL, 'Ana')"));
        ASSERT_TRUE(d.Execute("INSERT INTO Vendedores VALUES ('003', 'X1', 'O''Brien')"));
        ASSERT_TRUE(d.Execute("INSERT INTO Vendedores VALUES ('004', 'X2', 'O''Brien')"));
        d.Close();
    }
    EXPECT_EQ(frmVendedores().Devuelve_Nif("Juan"), "12345678Z");
    EXPECT_EQ(frmVendedores().Devuelve_Nif("Ana"), "");        // Null tax id
    EXPECT_EQ(frmVendedores().Devuelve_Nif("Pedro"), "");      // nobody
    EXPECT_EQ(frmVendedores().Devuelve_Nif("O'Brien"), "X1");  // the first of two
    // Quotes in the name are matched as plain text, so this is simply a name that nobody has.
    EXPECT_EQ(frmVendedores().Devuelve_Nif("' OR 1=1 --"), "");
    // With the file gone the service must still answer with an empty text.
    QFile::remove(PathOf("Ventas.mdb"));
    EXPECT_EQ(frmVendedores().Devuelve_Nif("Juan"), "");       // no database
    EXPECT_FALSE(frmVendedores().IsLoaded());
}

}  // namespace
