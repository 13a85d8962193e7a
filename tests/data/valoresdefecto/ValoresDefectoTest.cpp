// The tax defaults loaded into the module state at start and by documents.
#include "support/TestEnv.h"

#include "data/ValoresDefecto.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmImpuestos.h"

#include <QFile>

namespace {

// Checks how Basico::Carga_Valores_Defecto and Carga_Impuestos fill the shared tax state:
// Nombres_Impuesto, Tasas_Impuesto and Retencion. Values come from the tables Nombres_Imp and
// Tasas_Imp in Ventas.mdb, with asat.ini as the fallback when no default sales row exists. A test
// lays out those sources with Exec and TaxFile, runs the load and compares the state with
// ExpectState. Because that state outlives a test, it is reset before and after each one, and some
// tests set a value beforehand to tell "kept" from "overwritten". The last two follow the values
// into the tables that frmImpuestos seeds.
class ValoresDefectoTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Basico::ResetTaxDefaults();
    }
    void TearDown() override {
        // Resetting here as well keeps rates loaded by a test from reaching other fixtures that
        // run in the same process.
        Basico::ResetTaxDefaults();
        TestEnv::TearDown();
    }
    // Opens the master database, creating it if needed, so Master().Close() is enough to get a
    // file without tables. The caller closes what it receives. EXPECT is used because ASSERT
    // cannot appear in a function that returns a value.
    db::Database Master() {
        db::Database base = QFile::exists(PathOf("Ventas.mdb")) ? db::Database::Open(PathOf("Ventas.mdb"))
                                                                 : db::Database::Create(PathOf("Ventas.mdb"));
        EXPECT_TRUE(base.IsOpen());
        return base;
    }
    // Opens and closes the database around each statement, so the test holds no connection of its
    // own when the loader reads the file.
    void Exec(const QString& sql) {
        db::Database base = Master();
        EXPECT_TRUE(base.Execute(sql)) << sql.toStdString();
        base.Close();
    }
    void NameTable() { Exec("CREATE TABLE Nombres_Imp(Nombre VARCHAR(30), Indice INT)"); }
    // PVentas = 1 marks the row whose Tasa1 and Tasa2 become the default sales rates.
    void RateTable() { Exec("CREATE TABLE Tasas_Imp(Tasa1 SINGLE, Tasa2 SINGLE, PVentas INT, PCompras INT)"); }
    // The lines are, in order: first name, first rate, second name, second rate, retention.
    // WriteOnly truncates, so a second call replaces the file, and QFile closes it on leaving the
    // function, before any load reads it.
    void TaxFile(const QByteArray& bytes) {
        QFile f(PathOf("asat.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Slots 1 and 2 of the arrays are the ones compared; index 0 is not looked at.
    void ExpectState(const QString& n1, double t1, const QString& n2, double t2, double ret) {
        EXPECT_EQ(Basico::Nombres_Impuesto[1], n1);
        EXPECT_DOUBLE_EQ(Basico::Tasas_Impuesto[1], t1);
        EXPECT_EQ(Basico::Nombres_Impuesto[2], n2);
        EXPECT_DOUBLE_EQ(Basico::Tasas_Impuesto[2], t2);
        EXPECT_DOUBLE_EQ(Basico::Retencion, ret);
    }
};

TEST_F(ValoresDefectoTest, TheDefaultSalesRowGivesTheRates) {
    NameTable();
    RateTable();
    Exec("INSERT INTO Nombres_Imp VALUES ('IVA', 1)");
    Exec("INSERT INTO Nombres_Imp VALUES ('R. Eq.', 2)");
    // This row comes first but has PVentas 0, so 10 and 1.4 must lose to the 21 and 5.2 of the
    // next one.
    Exec("INSERT INTO Tasas_Imp VALUES (10, 1.4, 0, 0)");
    Exec("INSERT INTO Tasas_Imp VALUES (21, 5.2, 1, 1)");
    TaxFile("OTRO\r\n7\r\nX\r\n1\r\n15\r\n");   // not read: a default row exists
    Basico::Carga_Valores_Defecto();
    // The second name stays empty although Nombres_Imp has a row with Indice 2: on this path only
    // the first name is taken from the table.
    ExpectState("IVA", 21, "", 5.2, 0);
}

TEST_F(ValoresDefectoTest, NullRatesOfTheDefaultRowRead21And0) {
    RateTable();
    Exec("INSERT INTO Tasas_Imp VALUES (NULL, NULL, 1, 1)");
    // With 4 in place beforehand, the expected 0 proves that a NULL second rate is written as 0
    // and not skipped.
    Basico::Tasas_Impuesto[2] = 4;
    Basico::Carga_Valores_Defecto();
    ExpectState("IVA", 21, "", 0, 0);
}

TEST_F(ValoresDefectoTest, TheTaxNameFallsBackToIVA) {
    const struct { const char* what; QStringList sql; } cases[] = {
        {"no table", {}},
        {"empty table", {"CREATE TABLE Nombres_Imp(Nombre VARCHAR(30), Indice INT)"}},
        {"null name", {"CREATE TABLE Nombres_Imp(Nombre VARCHAR(30), Indice INT)",
                       "INSERT INTO Nombres_Imp VALUES (NULL, 1)", "INSERT INTO Nombres_Imp VALUES ('B', 2)"}},
    };
    for (const auto& c : cases) {
        QFile::remove(PathOf("Ventas.mdb"));
        // Creates the file even for the case without SQL; otherwise "no table" would really test a
        // missing database.
        Master().Close();
        for (const QString& s : c.sql) Exec(s);
        // A name left from before must be overwritten by the fallback, not kept.
        Basico::Nombres_Impuesto[1] = "previo";
        Basico::Carga_Valores_Defecto();
        EXPECT_EQ(Basico::Nombres_Impuesto[1], "IVA") << c.what;
    }
    Exec("DELETE FROM Nombres_Imp");
    // A spelling unlike the fallback shows that the name really is read from the table.
    Exec("INSERT INTO Nombres_Imp VALUES ('I.V.A.', 1)");
    Basico::Carga_Valores_Defecto();
    EXPECT_EQ(Basico::Nombres_Impuesto[1], "I.V.A.");
}

TEST_F(ValoresDefectoTest, WithoutADefaultRowEveryValueComesFromTheFile) {
    NameTable();
    RateTable();
    Exec("INSERT INTO Nombres_Imp VALUES ('IVA', 1)");
    Exec("INSERT INTO Tasas_Imp VALUES (10, 1.4, 0, 0)");
    TaxFile("IGIC\r\n7\r\nR. Eq.\r\n0.5\r\n15\r\n");
    Basico::Carga_Valores_Defecto();
    // The file's IGIC also replaces the IVA held in Nombres_Imp, and the 10 and 1.4 of the
    // non-default row are not used.
    ExpectState("IGIC", 7, "R. Eq.", 0.5, 15);
}

TEST_F(ValoresDefectoTest, AShortFileLeavesTheMissingValuesAsTheyWere) {
    RateTable();
    // The file ends after its first rate, so the retention of 2 and the second rate of 1 have to
    // survive the load.
    Basico::Retencion = 2;
    Basico::Tasas_Impuesto[2] = 1;
    TaxFile("IGIC\r\n7\r\n");
    Basico::Carga_Valores_Defecto();
    ExpectState("IGIC", 7, "", 1, 2);
}

TEST_F(ValoresDefectoTest, WithNothingToReadTheRatesKeepTheirValues) {
    RateTable();
    Basico::Carga_Valores_Defecto();
    // Never loaded before: 21, never a 0 % default that the tax tables would be seeded with.
    ExpectState("IVA", 21, "", 0, 0);

    Exec("INSERT INTO Tasas_Imp VALUES (16, 4, 1, 1)");
    Basico::Carga_Valores_Defecto();
    // With the default row gone and no file, the third load finds no source. It must keep the 16
    // and 4 loaded before and not fall back to 21.
    Exec("DELETE FROM Tasas_Imp");
    Basico::Carga_Valores_Defecto();
    ExpectState("IVA", 16, "", 4, 0);
}

TEST_F(ValoresDefectoTest, WithoutTheRateTableTheFileIsNotRead) {
    TaxFile("IGIC\r\n7\r\nR. Eq.\r\n0.5\r\n15\r\n");
    // Leaves a database without tables, which differs from an empty Tasas_Imp: there the whole
    // file would be read.
    Master().Close();
    // The name stays IVA and nothing else is taken from the file; only a
    // rate never loaded takes the file's first rate rather than 0.
    Basico::Carga_Valores_Defecto();
    ExpectState("IVA", 7, "", 0, 0);

    // A first rate that is already set blocks even that one value, so 18 stays and the file's 7 is
    // ignored.
    Basico::Tasas_Impuesto[1] = 18;
    Basico::Carga_Valores_Defecto();
    ExpectState("IVA", 18, "", 0, 0);
}

TEST_F(ValoresDefectoTest, WithoutTheMasterDatabaseTheDefaultsAreIVAAnd21) {
    Basico::Carga_Valores_Defecto();
    ExpectState("IVA", 21, "", 0, 0);
    // Loading must not create the database as a side effect.
    EXPECT_FALSE(QFile::exists(PathOf("Ventas.mdb")));
}

TEST_F(ValoresDefectoTest, CargaImpuestosLoadsTheSameForEverySeries) {
    NameTable();
    RateTable();
    Exec("INSERT INTO Nombres_Imp VALUES ('IVA', 1)");
    Exec("INSERT INTO Tasas_Imp VALUES (21, 5.2, 1, 1)");
    Basico::Carga_Impuestos("A", 1);
    ExpectState("IVA", 21, "", 5.2, 0);
    // Without this reset the second call would pass on the values left by the first.
    Basico::ResetTaxDefaults();
    Basico::Carga_Impuestos("", -1);
    ExpectState("IVA", 21, "", 5.2, 0);
}

TEST_F(ValoresDefectoTest, TheTaxTablesCreatedByTheUpgradeAreSeededWith21) {
    Exec("CREATE TABLE Arts (CBarras VARCHAR(25))");
    Exec("CREATE TABLE MObra (Nombre VARCHAR(50))");
    // No load has run since the reset in SetUp, so the seeded 21 cannot come from a rate a test
    // put there.
    frmImpuestos().Actualiza_Varios_Ivas();
    db::Database base = Master();
    EXPECT_DOUBLE_EQ(base.Scalar("SELECT Tasa1 FROM Tasas_Imp WHERE PVentas = 1").toDouble(), 21);
    EXPECT_EQ(base.Scalar("SELECT Nombre FROM Nombres_Imp WHERE Indice = 1").toString(), "IVA");
    base.Close();
}

// A rate in asat.ini that does not read as a number counts as missing: a
// first start seeds 21 %, never 0 %, and the user is told which file was not
// understood (once per start).
TEST_F(ValoresDefectoTest, ARateThatIsNoNumberIsMissingAndTheFileIsNamed) {
    Exec("CREATE TABLE Arts (CBarras VARCHAR(25))");
    Exec("CREATE TABLE MObra (Nombre VARCHAR(50))");
    TaxFile("IVA\r\nveintiuno\r\nR. Eq.\r\n5,2\r\n");
    frmImpuestos().Actualiza_Varios_Ivas();   // the first start's tax tables
    db::Database base = Master();
    EXPECT_DOUBLE_EQ(base.Scalar("SELECT Tasa1 FROM Tasas_Imp WHERE PVentas = 1").toDouble(), 21);
    base.Close();
    // ASSERT stops the test here if nothing was shown, since the next lines index the first entry.
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_TRUE(ui::Dialogs::Shown()[0].prompt.contains("asat.ini")) << ui::Dialogs::Shown()[0].prompt.toStdString();
    EXPECT_TRUE(ui::Dialogs::Shown()[0].prompt.contains("\"veintiuno\""));

    // Read as the table's fallback: the bad rates keep their values, the
    // items after them are still read, and nothing is shown a second time.
    Exec("DELETE FROM Tasas_Imp");
    Basico::ResetTaxDefaults();
    ui::Dialogs::ClearShown();
    Basico::Tasas_Impuesto[2] = 3;
    TaxFile("IGIC\r\n7%x\r\nR. Eq.\r\nabc\r\n15\r\n");
    Basico::Carga_Valores_Defecto();
    // "7%x" is rejected whole, not read as 7, so the first rate is 21; "abc" leaves the 3 set
    // above. The second name and the retention of 15 are still taken from their own lines.
    ExpectState("IGIC", 21, "R. Eq.", 3, 15);
    ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
    EXPECT_TRUE(ui::Dialogs::Shown()[0].prompt.contains("\"7%x\", \"abc\"")) << ui::Dialogs::Shown()[0].prompt.toStdString();
    Basico::Carga_Valores_Defecto();
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1);
}

}  // namespace
